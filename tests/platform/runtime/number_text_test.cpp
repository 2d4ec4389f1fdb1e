/*
 * Checks the text-number conversions. Val reads whatever number leads a text and ignores the rest.
 * Str and PrintForm write the print form with a sign column. CDbl accepts only a text that is
 * wholly one number, raising err::TypeMismatch otherwise and err::Overflow when the number is too
 * large.
 */
#include "platform/runtime/number_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/runtime_error.h"
#include "support/raised_error.h"

namespace corvane {
using namespace std::string_literals;
namespace {

using testing::RaisedError;

TEST(NumberText, ValReadsTheLeadingNumber) {
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"", 0},          {"abc", 0},       {"3-", 3},         {"15-", 15},
        {"  42", 42},     {"-2.12", -2.12}, {"+7", 7},         {".5", 0.5},
        {"-.25x", -0.25}, {"12.5.3", 12.5}, {"1 2 3", 123},    {" - 5", -5},
        {"\t8\n", 8},     {"1E3", 1000},    {"2.5e-1", 0.25},  {"1D2", 100},
        {"12E", 12},      {"12E+", 12},     {"7E-x", 7},       {"-", 0},
        {"2\0\0 "s, 2},   {"0012", 12},     {"1,234", 1},      {"$5", 0},
    };
    // Val skips blanks, tabs and newlines even between digits, so '1 2 3' is 123 and ' - 5' is -5.
    // It stops at the first other character, including a comma or '$', and takes E or D as the
    // exponent mark. It drops an exponent that has no digits, so '12E+' is 12.
    for (const auto& c : cases) {
        EXPECT_EQ(Val(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(NumberText, ValOfAHugeNumberIsOverflowAndOfATinyOneZero) {
    EXPECT_EQ(RaisedError([] { Val("1E400"); }), err::Overflow);
    EXPECT_EQ(RaisedError([] { Val("-1E400"); }), err::Overflow);
    EXPECT_EQ(Val("1E-400"), 0.0);
}

TEST(NumberText, StrIsThePrintForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, " 0"},
        {-0.0, " 0"},
        {60, " 60"},
        {-60, "-60"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {12.5, " 12.5"},
        {1234.5, " 1234.5"},
        {123.45, " 123.45"},
        {0.1 + 0.2, " .3"},  // 15 significant digits
        {999999999999999, " 999999999999999"},
        {1e15, " 1E+15"},
        {-1.5e20, "-1.5E+20"},
        {0.0001, " .0001"},
        {0.00001, " 1E-05"},
        {2455636, " 2455636"},
    };
    // A non-negative value gets a leading blank in place of the sign, and no value gets a zero
    // before the point. From 1E+15 up and below .0001 the text switches to an exponent with at
    // least two digits.
    for (const auto& c : cases) {
        EXPECT_EQ(Str(c.value), c.text) << c.value;
    }
    EXPECT_EQ(Str(0.1f), " .1");          // a Single shows 7 digits
    EXPECT_EQ(Str(1234567.8f), " 1234568");
    EXPECT_EQ(Str(static_cast<int16_t>(-7)), "-7");
    EXPECT_EQ(Str(1000), " 1000");
    // PrintForm adds the trailing blank that follows a printed number.
    EXPECT_EQ(PrintForm(-12.5), "-12.5 ");
    EXPECT_EQ(PrintForm(0), " 0 ");
}

TEST(NumberText, CDblTakesOnlyAWholeNumber) {
    const struct {
        const char* text;
        double value;
    } good[] = {
        {"12.5", 12.5}, {"  -3 ", -3}, {"+.5", 0.5}, {"1,234.50", 1234.5}, {"5.", 5}, {"2E2", 200},
    };
    // Blanks around the number, thousands commas and a bare trailing point are accepted, so
    // 1,234.50 reads as 1234.5.
    for (const auto& c : good) {
        EXPECT_EQ(CDbl(c.text), c.value) << c.text;
    }
    EXPECT_EQ(RaisedError([] { CDbl("1E999"); }), err::Overflow);
    // An exponent with no digits, which Val would simply drop, or a leading comma makes the whole
    // text a type mismatch.
    for (const char* bad : {"", "   ", "abc", "12x", "1 2", ".", "-", "1E", ",5", "$5"}) {
        EXPECT_EQ(RaisedError([&] { CDbl(bad); }), err::TypeMismatch) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace corvane
