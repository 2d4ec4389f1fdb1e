#include "platform/runtime/format_mask.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

struct Mask {
    bool point = false;
    size_t min_whole = 0;     // "0" places from the first one to the point
    size_t min_decimals = 0;  // up to the last "0" place after the point
    size_t max_decimals = 0;  // every place after the point
};

Mask ParseMask(std::string_view mask) {
    Mask m;
    const size_t point = mask.find('.');
    const std::string_view whole = mask.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view{} : mask.substr(point + 1);
    for (char c : whole) {
        if (c != '#' && c != '0') throw std::invalid_argument("format mask: " + std::string(mask));
    }
    for (char c : decimals) {
        if (c != '#' && c != '0') throw std::invalid_argument("format mask: " + std::string(mask));
    }
    m.point = point != std::string_view::npos;
    const size_t first_zero = whole.find('0');
    m.min_whole = first_zero == std::string_view::npos ? 0 : whole.size() - first_zero;
    const size_t last_zero = decimals.rfind('0');
    m.min_decimals = last_zero == std::string_view::npos ? 0 : last_zero + 1;
    m.max_decimals = decimals.size();
    if (m.max_decimals > 100) throw std::invalid_argument("format mask: " + std::string(mask));
    return m;
}

// Adds one unit in the last place of a digit string; returns false when it carried out of
// the first digit (all nines became zeros).
bool Increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

}  // namespace

std::string Format(double value, std::string_view mask_text) {
    const Mask mask = ParseMask(mask_text);
    if (!std::isfinite(value)) Raise(err::Overflow);
    std::string whole;
    std::string fraction;
    {
        // The value's decimal expansion, far enough beyond the mask's decimals that the digit
        // which decides the rounding is exact (a double's expansion never runs on in nines or
        // zeros that long short of its end).
        char buffer[512];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed,
                                    static_cast<int>(mask.max_decimals) + 30);
        const std::string text(buffer, result.ptr);
        const size_t point = text.find('.');
        whole = text.substr(0, point);
        fraction = text.substr(point + 1);
    }
    if (fraction.size() > mask.max_decimals) {
        const bool up = fraction[mask.max_decimals] >= '5';
        fraction.resize(mask.max_decimals);
        if (up) {
            std::string all = whole + fraction;
            if (!Increment(all)) all.insert(all.begin(), '1');
            whole = all.substr(0, all.size() - fraction.size());
            fraction = all.substr(all.size() - fraction.size());
        }
    }
    fraction.resize(std::max(fraction.size(), mask.min_decimals), '0');
    while (fraction.size() > mask.min_decimals && fraction.back() == '0') fraction.pop_back();
    const size_t significant = whole.find_first_not_of('0');
    whole = significant == std::string::npos ? "" : whole.substr(significant);
    if (whole.size() < mask.min_whole) whole.insert(0, mask.min_whole - whole.size(), '0');

    std::string out = value < 0 ? "-" : "";
    out += whole;
    if (mask.point) out += "." + fraction;
    return out;
}

}  // namespace corvane
