// WRPTDFLT.DAT report option blocks: record numbering, reading blank, NUL and odd records,
// writing, and the shared open.
#include <gtest/gtest.h>

#include "common/settings/report_options.h"
#include "platform/files/other_program.h"
#include "support/raised_error.h"
#include "common/yard_fixture.h"

namespace corvane {
namespace {

using corvane::testing::RaisedError;

class ReportOptionsTest : public YardTest {};

TEST_F(ReportOptionsTest, OptionKOfReportNIsRecord32nMinus32PlusK) {
    EXPECT_EQ(ReportOptionRecord(41, 1), 1281);
    EXPECT_EQ(ReportOptionRecord(41, 18), 1298);
    EXPECT_EQ(ReportOptionRecord(200, 2), 6370);
    EXPECT_EQ(ReportOptionRecord(204, 3), 6499);
    EXPECT_EQ(ReportOptionRecord(1023, 32), 32736);
    // 32 x 1024 no longer fits the Integer the forms compute it in.
    EXPECT_EQ(RaisedError([] { ReportOptionRecord(1024, 1); }), 6);
    ReportOptionFile file(folder());
    EXPECT_EQ(RaisedError([&] { file.Text(0, 1); }), 63);  // record -31
}

TEST_F(ReportOptionsTest, ARecordReadsAsItsTrimmedTextWithNulsAsBlanks) {
    struct Case {
        std::string stored;  // the record's bytes (a shorter text is padded with NULs)
        std::string text;
        double value;
        int of_two;    // the button a two-button option selects
        int of_three;  // and a three-button one
    };
    const std::vector<Case> cases = {
        {"", "", 0, 1, 1},                          // never written: 32 NULs
        {std::string("2") + '\0' + "  ", "2", 2, 2, 2},  // digit, NUL, blanks
        {"   3   ", "3", 3, 1, 3},
        {std::string("\0\0", 2) + "2", "2", 2, 2, 2},    // NULs in front read as blanks
        {"2abc", "2abc", 2, 2, 2},                  // the number the text begins with
        {"abc", "abc", 0, 1, 1},
        {"-2", "-2", -2, 1, 1},
        {"2.5", "2.5", 2.5, 1, 1},
        {"12", "12", 12, 1, 1},
        {"HP LaserJet 4", "HP LaserJet 4", 0, 1, 1},  // a text value keeps its inner blanks
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string bytes = cases[i].stored;
        bytes.resize(32, '\0');
        yard.WriteRecordBytes("WRPTDFLT.DAT", 32, ReportOptionRecord(41, static_cast<int>(i) + 1), bytes);
    }
    ReportOptionFile file(folder());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const int k = static_cast<int>(i) + 1;
        EXPECT_EQ(file.Text(41, k), cases[i].text);
        EXPECT_EQ(file.Value(41, k), cases[i].value);
        EXPECT_EQ(OptionChoice(file.Value(41, k), 2), cases[i].of_two);
        EXPECT_EQ(OptionChoice(file.Value(41, k), 3), cases[i].of_three);
    }
}

TEST_F(ReportOptionsTest, WritesAreLeftJustifiedBlankPaddedAndCutAndTouchOnlyTheirRecord) {
    yard.ReportOption(199, 3, "keep");
    {
        ReportOptionFile file(folder());  // a missing file is created
        file.Write(199, 1, "2");
        file.Write(199, 2, "Warehouse office dot-matrix printer");
        file.Close();
    }
    EXPECT_EQ(Raw("WRPTDFLT.DAT", 32, 6337), "2" + std::string(31, ' '));
    EXPECT_EQ(Raw("WRPTDFLT.DAT", 32, 6338), "Warehouse office dot-matrix prin");
    EXPECT_EQ(Raw("WRPTDFLT.DAT", 32, 6339), "keep" + std::string(28, ' '));
    ReportOptionFile file(folder());
    EXPECT_EQ(file.Text(199, 1), "2");
    EXPECT_EQ(file.Text(199, 4), "");  // never written, inside the file
    EXPECT_EQ(file.Text(300, 1), "");  // beyond its end
}

TEST_F(ReportOptionsTest, TheFileIsSharedWithOtherProgramsButNotWithOneThatLocksItOut) {
    const std::string path = folder() + "WRPTDFLT.DAT";
    {
        corvane::testing::OtherProgram other;
        ASSERT_EQ(other.Open(path, 32, Access::ReadWrite, Share::Shared), 0);
        ReportOptionFile file(folder());
        file.Write(41, 9, "3");
        EXPECT_EQ(file.Value(41, 9), 3);
    }
    corvane::testing::OtherProgram locker;
    ASSERT_EQ(locker.Open(path, 32, Access::ReadWrite, Share::LockReadWrite), 0);
    EXPECT_EQ(RaisedError([&] { ReportOptionFile file(folder()); }), 70);
}

}  // namespace
}  // namespace corvane
