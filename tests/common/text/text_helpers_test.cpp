/*
 * Checks that PadRight and PadLeft fit text to a width by cutting or by padding with spaces, with
 * PadLeft keeping the right end. It also checks that TrimBoth strips only spaces and that
 * NulsToSpaces rewrites the caller's text in place and returns it.
 */
#include "common/text/text_helpers.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(TextHelpers, PadKeepsTheFieldWidth) {
    const std::string letters = "ABCDEFGHIJ";
    EXPECT_EQ(PadRight(letters, 8), "ABCDEFGH");
    EXPECT_EQ(PadLeft(letters, 8), "CDEFGHIJ");
    EXPECT_EQ(PadRight("AB", 5), "AB   ");
    EXPECT_EQ(PadLeft("AB", 5), "   AB");
    EXPECT_EQ(PadLeft("", 3), "   ");
    EXPECT_EQ(PadRight(std::string("A\0B", 3), 4), std::string("A\0B ", 4));
}

// A width of 0 or below is set to 1 in the caller's variable before padding, so 0 keeps the first
// letter and -4 the last.
TEST(TextHelpers, PadRepairsAWidthBelowOneInTheCallersVariable) {
    int n = 0;
    EXPECT_EQ(PadRight("ABC", n), "A");
    EXPECT_EQ(n, 1);
    n = -4;
    EXPECT_EQ(PadLeft("ABC", n), "C");
    EXPECT_EQ(n, 1);
    n = 6;
    PadRight("ABC", n);
    EXPECT_EQ(n, 6);
}

TEST(TextHelpers, TrimBothRemovesOnlyBlanks) {
    EXPECT_EQ(TrimBoth("  A B  "), "A B");
    EXPECT_EQ(TrimBoth("     "), "");
    EXPECT_EQ(TrimBoth(""), "");
    EXPECT_EQ(TrimBoth(std::string("\0A\0", 3)), std::string("\0A\0", 3));
    EXPECT_EQ(TrimBoth("\tA "), "\tA");
}

TEST(TextHelpers, NulsToSpacesChangesTheCallersText) {
    std::string text(5, '\0');
    EXPECT_EQ(NulsToSpaces(text), "     ");
    EXPECT_EQ(text, "     ");
    std::string name("AB\0\0C", 5);
    NulsToSpaces(name);
    EXPECT_EQ(name, "AB  C");
    EXPECT_EQ(NulsToSpaces(std::string("\0X", 2)), " X");
}

}  // namespace
}  // namespace corvane
