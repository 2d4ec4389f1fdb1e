// SYSTEM.DAT: the settings laid out in records 1 to 3 and read back, at the places worked out
// by hand from the file's layout.
#include <gtest/gtest.h>

#include <string>

#include "common/settings/system_settings.h"

namespace corvane {
namespace {

// Every field set here differs from a blank, so a setting written at the wrong byte shows up as a
// mismatch.
SystemSettings Distinct() {
    SystemSettings s;
    s.LotIdFlag = 'N';
    s.RationOrderFlag = 'N';
    s.ListOrderFlag = 'D';
    s.FeeOrderFlag = 'D';
    s.WindowsPrinterFlag = 'Y';
    s.VoucherCode = "KS01";
    s.CheckQueueFlag = 'Y';
    s.BankLetter = 'C';
    s.InterfaceFlag = 'Y';
    s.SummaryCommodities = "CORNSBM HAY ";
    return s;
}

TEST(SystemSettings, RecordsHoldEachSettingAtItsPlaceAndBlanksElsewhere) {
    // The numbers in the comments are 1-based byte positions within the 256-byte record; each
    // index is that position minus one.
    std::string want1(256, ' ');
    want1[0] = 'N';     // 1
    want1[1] = 'N';     // 2
    want1[2] = 'D';     // 3
    want1[3] = 'D';     // 4
    want1[16] = 'Y';    // 17
    want1.replace(53, 4, "KS01");  // 54-57
    want1[250] = 'Y';   // 251
    want1[251] = 'C';   // 252
    want1[254] = 'Y';   // 255
    std::string want3(256, ' ');
    want3.replace(36, 12, "CORNSBM HAY ");  // 37-48

    const SystemSettings s = Distinct();
    EXPECT_EQ(SystemRecordBytes(s, 1), want1);
    // Record 2 holds none of these settings, so it is all blanks.
    EXPECT_EQ(SystemRecordBytes(s, 2), std::string(256, ' '));
    EXPECT_EQ(SystemRecordBytes(s, 3), want3);

    // Reading back takes records 1 and 3 only, since record 2 carries nothing.
    const SystemSettings back = SystemSettingsOf(want1, want3);
    EXPECT_EQ(back.LotIdFlag, 'N');
    EXPECT_EQ(back.RationOrderFlag, 'N');
    EXPECT_EQ(back.ListOrderFlag, 'D');
    EXPECT_EQ(back.FeeOrderFlag, 'D');
    EXPECT_EQ(back.WindowsPrinterFlag, 'Y');
    EXPECT_EQ(back.VoucherCode, "KS01");
    EXPECT_EQ(back.CheckQueueFlag, 'Y');
    EXPECT_EQ(back.BankLetter, 'C');
    EXPECT_EQ(back.InterfaceFlag, 'Y');
    EXPECT_EQ(back.SummaryCommodities, "CORNSBM HAY ");
}

// VoucherCode takes 4 bytes and SummaryCommodities 12; each substring reaches one byte past its
// field to show that the byte after it stays blank.
TEST(SystemSettings, ShortTextsArePaddedAndLongOnesCut) {
    SystemSettings s;
    s.VoucherCode = "K";
    s.SummaryCommodities = "CORNSBM HAY OATS";
    EXPECT_EQ(SystemRecordBytes(s, 1).substr(53, 5), "K    ");
    // "CORNSBM HAY OATS" is cut to its first 12 characters, "CORNSBM HAY ", so " OATS" is lost and
    // byte 49 stays blank.
    EXPECT_EQ(SystemRecordBytes(s, 3).substr(36, 13), "CORNSBM HAY  ");
}

TEST(SystemSettings, ARecordThatCouldNotBeReadGivesNoFlag) {
    // From empty records every flag reads as NUL and VoucherCode as four NULs, not blanks.
    const SystemSettings s = SystemSettingsOf("", "");
    EXPECT_EQ(s.InterfaceFlag, '\0');
    EXPECT_EQ(s.ListOrderFlag, '\0');
    EXPECT_EQ(s.VoucherCode, std::string(4, '\0'));
    // A record cut short after the list order: the flags past its end read as NUL.
    const SystemSettings cut = SystemSettingsOf("N D");
    // "N D" holds 3 bytes, so the list order flag at position 3 reads 'D', while the interface
    // flag at 255 lies past the end.
    EXPECT_EQ(cut.ListOrderFlag, 'D');
    EXPECT_EQ(cut.InterfaceFlag, '\0');
}

}  // namespace
}  // namespace corvane
