/*
 * Checks the fixed-width number converters: each MK function packs a value into bytes, the
 * matching CV function reads them back, and a text of the wrong length shows a message box, except
 * with CVS.
 */
#include "common/records/codecs.h"
#include "platform/runtime/msgbox.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Codecs, RoundTripAtEveryWidth) {
    // -1 in two's complement has every bit set, so all four bytes are 0xFF.
    EXPECT_EQ(MKL(-1), std::string(4, '\xff'));
    EXPECT_EQ(CVI(std::string(2, '\0')), 0);
    EXPECT_EQ(CVL(MKL(123456789)), 123456789);
    EXPECT_EQ(CVI(MKI(-32768)), -32768);
    EXPECT_EQ(CVS(MKS(0.1f)), 0.1f);
    EXPECT_EQ(CVD(MKD(123.45)), 123.45);
    EXPECT_EQ(CVD(std::string(8, '\0')), 0.0);
    // 0x0102 comes out low byte first, so the bytes are little-endian.
    EXPECT_EQ(MKI(0x0102), std::string("\x02\x01", 2));
}

TEST(Codecs, WrongLengthShowsIllegalFunctionCallExceptCVS) {
    ScopedRecordingMessageBoxes boxes;
    EXPECT_EQ(CVS("abc"), 0.0f);
    EXPECT_TRUE(boxes.shown().empty());
    // The OK is given before the three-byte CVL call, which shows one box.
    boxes.Answer(mb::OK);
    CVL(std::string("\x01\x00\x00", 3));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].prompt, "Illegal Function Call");
    EXPECT_EQ(boxes.shown()[0].style, 0);
    boxes.Answer(mb::OK);
    EXPECT_EQ(CVI(std::string("\x05\x00\x07", 3)), 5);  // a longer text converts from its first bytes
}

}  // namespace
}  // namespace corvane
