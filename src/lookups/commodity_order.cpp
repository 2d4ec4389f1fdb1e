/*
 * Builds the sort entry for one commodity record according to the list order letter. Sorting the
 * entries byte by byte gives the list order. Chars takes fixed-width slices and pads short
 * records. NumberOrderDigits writes the ID's leading number as five zero-padded digits, so numeric
 * IDs sort in number order.
 */
#include "lookups/commodity_order.h"

#include <cmath>

#include "common/records/codecs.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/number_text.h"

namespace corvane {
namespace {

// Characters from..from+count-1 (1-based) of text, blank-padded to count.
std::string Chars(const std::string& text, size_t from, int count) {
    // A start position past the end of the record gives count blanks.
    return PadRight(from - 1 < text.size() ? text.substr(from - 1) : std::string(), count);
}

}  // namespace

std::string NumberOrderDigits(const std::string& id) {
    // fabs drops any sign. For example, "12AB" reads as 12, which becomes "00012".
    std::string digits = TrimBoth(Str(std::fabs(Val(id))));
    std::string padded = "00000" + digits;
    // A number longer than five digits keeps its last five: 123456 gives "23456".
    return padded.substr(padded.size() - 5);
}

std::string CommoditySortEntry(char order, const std::string& record, int number) {
    switch (order) {
        // Each entry is 21 characters: 5 + 14 + 2 for 'N' and 'D', and 4 + 1 + 16 for the default.
        // Any letter other than 'N' or 'D' gives ID order.
        case 'N': return NumberOrderDigits(Chars(record, 1, 4)) + Chars(record, 1, 14) + MKI(CInt(number));
        case 'D': return std::string(5, ' ') + Chars(record, 5, 14) + MKI(CInt(number));
        default: return Chars(record, 1, 4) + " " + Chars(record, 5, 16);
    }
}

}  // namespace corvane
