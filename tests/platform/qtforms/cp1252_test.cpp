/*
 * Checks the Windows-1252 conversion both ways: all 256 byte values survive a round trip through
 * QString, and bytes from 0x80 up read as their Windows characters.
 */
#include <gtest/gtest.h>

#include "platform/qttext/cp1252.h"

namespace corvane {
namespace {

TEST(Cp1252, EveryByteComesBackUnchangedAndTheHighHalfReadsAsWindowsText) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
    EXPECT_EQ(FromCp1252("\x80 \x93OK\x94 caf\xe9"), QString::fromUtf8("\u20ac \u201cOK\u201d caf\u00e9"));
    EXPECT_EQ(ToCp1252(QString::fromUtf8("\u0141\u00f1")), "?\xf1");  // no byte for it: "?"
}

}  // namespace
}  // namespace corvane
