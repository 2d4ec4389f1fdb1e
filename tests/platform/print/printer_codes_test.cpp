// The dot-matrix control strings of PCODES.DAT and their choice by font size.
#include <gtest/gtest.h>

#include "platform/files/record_file.h"
#include "platform/print/printer_codes.h"
#include "platform/runtime/runtime_error.h"
#include "print_test_support.h"

namespace corvane {
namespace {

using print_test::ScratchFolder;
using print_test::WriteFile;

TEST(PitchLetter, ChosenFromTheFontSize) {
    struct Case {
        int size;
        std::string previous;
        std::string letter;
        int record;
    };
    const Case cases[] = {
        {6, "", "C", 3},   {8, "X", "C", 3},  {10, "", "T", 2}, {12, "C", "X", 1},
        {9, "", "X", 1},   // a size of no letter, nothing before: "X"
        {9, "T", "T", 2},  // ... or the letter chosen before
        {7, "L", "L", 4},  // "L" is a letter too
        {11, "Q", "X", 1}, // not one of X, T, C, L
        {11, " ", "X", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << " previous '" << c.previous << "'");
        const std::string letter = PitchLetter(c.size, c.previous);
        EXPECT_EQ(letter, c.letter);
        EXPECT_EQ(PitchRecord(letter), c.record);
    }
    EXPECT_EQ(PitchRecord(""), 0);
    EXPECT_EQ(PitchRecord("XT"), 0);
}

TEST(PrinterCodes, ReadUpToTheFirstNulAndChosenByLetter) {
    ScratchFolder folder;
    std::string file;
    auto record = [&](const std::string& text) { file += text + std::string(32 - text.size(), '\0'); };
    record("\x1b" "M");                              // 1 X: elite
    record("\x1b" "P" "\x12");                       // 2 T: pica
    record("");                                      // 3 C: NUL at position 1
    record(std::string(32, 'L'));                    // 4 L: no NUL, taken whole
    record(std::string("ab\0cd", 5));                // 5: cut at the NUL
    WriteFile(folder.File("pcodes.dat"), file);      // record 6 never written: NULs
    const PrinterCodes codes = ReadPrinterCodes(folder.Folder());
    EXPECT_EQ(codes[0], "\x1bM");
    EXPECT_EQ(codes[1], "\x1bP\x12");
    EXPECT_EQ(codes[2], "");
    EXPECT_EQ(codes[3], std::string(32, 'L'));
    EXPECT_EQ(codes[4], "ab");
    EXPECT_EQ(codes[5], "");
    EXPECT_EQ(ControlString(codes, PitchLetter(12)), "\x1bM");
    EXPECT_EQ(ControlString(codes, PitchLetter(10)), "\x1bP\x12");
    EXPECT_EQ(ControlString(codes, PitchLetter(8)), "");
    EXPECT_EQ(ControlString(codes, PitchLetter(9)), "\x1bM");
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST(PrinterCodes, MissingFileIsFileNotFound) {
    ScratchFolder folder;
    try {
        ReadPrinterCodes(folder.Folder());
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::FileNotFound);
    }
}

}  // namespace
}  // namespace corvane
