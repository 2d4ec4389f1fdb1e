/*
 * Checks Format, which writes a number through a mask of '0' (always a digit), '#' (a digit only
 * when needed) and a single '.'. It rounds the held binary value half away from zero to the mask's
 * decimal places, and any other mask character throws std::invalid_argument.
 */
#include "platform/runtime/format_mask.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvane {
namespace {

TEST(FormatMask, ReportColumns) {
    const struct {
        double value;
        const char* mask;
        const char* text;
    } cases[] = {
        {1234.5, "#####0.#0", "1234.50"},
        {0, "#####0.#0", "0.00"},
        {0.07, "#####0.#0", "0.07"},
        {0.125, "0.00", "0.13"},  // an exact half goes away from zero
        {-0.125, "0.00", "-0.13"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-12.345, "#####0.#0", "-12.35"},  // held as -12.34500000000000064
        {2.675, "0.00", "2.67"},  // held as 2.67499999999999982
        {0.075, "#.##", ".07"},
        {9.999, "0.00", "10.00"},
        {99.96, "####0.0", "100.0"},
        {0.25, "#####0.0", "0.3"},
        {-0.25, "#####0.0", "-0.3"},
        {-0.001, "0.00", "-0.00"},  // the sign is the value's
        {1.2345, "###0.###0", "1.2345"},
        {1.23456, "###0.###0", "1.2346"},
        {0.5, "###0.###0", "0.5000"},
        {1.5, "#######0.0###", "1.5"},
        {2, "0.0###", "2.0"},
        {1.23456789, "0.0###", "1.2346"},
        {12345.6, "########0", "12346"},
        {0.4, "########0", "0"},
        {-0.4, "0", "-0"},
        {123456789012.0, "###########0", "123456789012"},
        {1e20, "0", "100000000000000000000"},
        {1e-20, "0.00", "0.00"},
        {1, "###", "1"},
        {0, "###", ""},
        {2011, "####", "2011"},
        {5, "00", "05"},
        {5, "0", "5"},
        {0.996, "#.##", "1."},
        {0.4, "#.##", ".4"},
    };
    // Fraction zeros are dropped back to the last '0' placeholder, so ###0.###0 keeps four places
    // for 0.5 and 0.0### keeps one for 2. Through #.##, 0.996 becomes 1.00, drops both zeros and
    // leaves '1.'. A zero integer part under only '#' prints nothing, and integer digits beyond
    // the mask still appear.
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.value, c.mask), c.text) << c.value << " \"" << c.mask << '"';
    }
}

TEST(FormatMask, OtherMaskCharactersAreAProgramError) {
    EXPECT_THROW(Format(1, "#,##0.00"), std::invalid_argument);
    EXPECT_THROW(Format(1, "0.0.0"), std::invalid_argument);
}

}  // namespace
}  // namespace corvane
