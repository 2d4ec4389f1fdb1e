#include "platform/runtime/external_sort.h"

#include <algorithm>

namespace corvane {

// std::string's ordering compares char_traits<char>, which orders bytes as unsigned char.
void ExternalSort::Sort(std::span<std::string> keys) const { std::sort(keys.begin(), keys.end()); }

}  // namespace corvane
