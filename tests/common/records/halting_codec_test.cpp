/*
 * Checks CVLHalting, which reads exactly four bytes as a 32-bit number and, for any other length,
 * shows an Illegal Function Call box and ends the program by throwing ProgramEnded.
 */
#include "common/records/halting_codec.h"

#include <gtest/gtest.h>

#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

TEST(HaltingCodec, ConvertsFourBytes) {
    // 0x01 + 0x02 × 256 = 513, so the first byte is the lowest.
    EXPECT_EQ(CVLHalting(std::string("\x01\x02\x00\x00", 4)), 513);
    EXPECT_EQ(CVLHalting(std::string(4, '\xff')), -1);
    EXPECT_EQ(CVLHalting(std::string(4, '\0')), 0);
}

TEST(HaltingCodec, AnotherLengthShowsIllegalFunctionCallAndEndsTheProgram) {
    // Three, five and zero bytes each count as a wrong length.
    for (const std::string& text : {std::string(3, '\x01'), std::string(5, '\x01'), std::string()}) {
        ScopedRecordingMessageBoxes boxes;
        boxes.Answer(mb::OK);
        // The streamed size names the failing case.
        EXPECT_THROW(CVLHalting(text), ProgramEnded) << text.size();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].prompt, "Illegal Function Call");
        EXPECT_EQ(boxes.shown()[0].style, mb::OKOnly);
        EXPECT_EQ(boxes.shown()[0].title, "");
    }
}

}  // namespace
}  // namespace corvane
