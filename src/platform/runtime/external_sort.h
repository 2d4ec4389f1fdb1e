#pragma once
// The sorting component: arranges a whole array of text keys in ascending order, in place.
// Texts compare byte by byte as unsigned codes (NUL and codes above 127 included), a shorter
// text before a longer one it begins, so empty elements gather at the lowest indexes.
#include <span>
#include <string>

namespace corvane {

class ExternalSort {
public:
    // Sorts every element of the array, the empty ones included.
    void Sort(std::span<std::string> keys) const;
};

}  // namespace corvane
