/*
 * Builds the fixed-decimal texts. FormatFixed scales and rounds the value, pads the digits and
 * places the point. FormatAmount chooses between the whole part, plain fixed text and fixed text
 * with commas from InsertThousands. WholeNumberText supplies the sign-led digits both of them use.
 */
#include "common/text/formatters.h"

#include <charconv>
#include <cmath>

#include "platform/runtime/conversions.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// The number text of a whole number v: a blank or "-", then the digits of Abs(v).
std::string WholeNumberText(double v) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v),
                                std::chars_format::fixed, 0);
    std::string text(1, v < 0 ? '-' : ' ');
    text.append(buffer, result.ptr);
    return text;
}

std::string InsertThousands(std::string r, int decimals) {
    // p counts from the end past the decimals, the point and three digits. "1234567.89" with 2
    // decimals gets a comma 6 characters from the end, then 10, giving "1,234,567.89".
    size_t p = static_cast<size_t>(decimals) + 4;
    while (r.size() > p) {
        r = r.substr(0, r.size() - p) + "," + r.substr(r.size() - p);
        p += 4;
    }
    return r;
}

}  // namespace

std::string FormatFixed(double& x, int n) {
    if (n < 0) Raise(err::IllegalFunctionCall);
    if (x < -1000000000.0 || x > 1000000000.0) x = 0.0;
    x = Int(x * std::pow(10.0, n) + 0.5);
    const std::string t = WholeNumberText(x);
    std::string d = t.substr(1);
    // Pads the digits to at least n+1 so that one whole digit always stays before the point: 5
    // with 2 decimals becomes "005", which gives " 0.05".
    if (d.size() < static_cast<size_t>(n) + 1) d.insert(0, n + 1 - d.size(), '0');
    return t.substr(0, 1) + d.substr(0, d.size() - n) + "." + d.substr(d.size() - n);
}

std::string FormatFixed(double&& x, int n) { return FormatFixed(x, n); }

std::string FormatAmount(double x, int n) {
    if (n == 0) return WholeNumberText(Int(x));
    const int k = n < 0 ? -n : n;
    const std::string fixed = FormatFixed(x, k);
    if (n > 0) return fixed;
    return fixed.substr(0, 1) + InsertThousands(fixed.substr(1), k);
}

std::string FormatAmountNoCommas(double x, int n) { return FormatAmount(x, n < 0 ? -n : n); }

double NonZero(double x) { return x == 0.0 ? 1.0 : x; }

}  // namespace corvane
