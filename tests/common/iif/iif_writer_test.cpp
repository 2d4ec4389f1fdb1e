// The IIF writer: the three files' headers, transaction groups, amounts and field cleaning, read
// back with the strict reader.
#include "common/iif/iif_writer.h"

#include <gtest/gtest.h>

#include "common/ledger_fixture.h"
#include "support/iif_reader.h"
#include "support/temp_folder.h"

namespace corvane::testing {
namespace {

// Each case pairs whole cents with the print form: a blank stands for the plus sign, trailing
// zeros of the cents and a zero whole part are dropped, and one blank always follows, so 15025
// gives " 150.25 ", 50 gives " .5 " and -5 gives "-.05 ".
TEST(IifAmount, PrintFormOfWholeCentsWithItsTrailingBlank) {
    const std::pair<int64_t, const char*> cases[] = {
        {15025, " 150.25 "}, {-15025, "-150.25 "}, {100, " 1 "},      {-100, "-1 "},
        {50, " .5 "},        {-5, "-.05 "},        {0, " 0 "},        {123450, " 1234.5 "},
        {99999999999, " 999999999.99 "},
    };
    // The cents value is streamed on failure so the failing case is named.
    for (const auto& [cents, text] : cases) EXPECT_EQ(iif::Amount(cents), text) << cents;
}

TEST(IifFields, NulsBecomeBlanksAndTabsAndLineBreaksGo) {
    // The length 9 keeps the NUL inside the string; the NUL turns into a blank while the tab, CR
    // and LF are removed, leaving "AB CDE".
    EXPECT_EQ(iif::CleanField(std::string("AB\0C\tD\r\nE", 9)), "AB CDE");
    // Each field is cleaned and the fields are joined by tabs; the line then ends with a tab and
    // CR LF, so an empty last field still leaves two tabs before the line break.
    EXPECT_EQ(iif::Line({"TRNS", std::string("X\tY", 3), ""}), "TRNS\tXY\t\t\r\n");
}

TEST(IifHeaders, TheThreeFilesHeaders) {
    // The headers are parsed back with the strict reader, so they are compared field by field
    // rather than byte by byte.
    const std::vector<IifLine> check = ReadIif(iif::CheckExportHeader());
    EXPECT_EQ(check, (std::vector<IifLine>{
                         {"!TRNS", "TRNSTYPE", "DATE", "ACCNT", "NAME", "AMOUNT", "DOCNUM", "MEMO", "CLEAR",
                          "TOPRINT", "ADDR1", "ADDR2"},
                         {"!SPL", "TRNSTYPE", "DATE", "ACCNT", "NAME", "AMOUNT", "DOCNUM", "MEMO", "CLEAR", "QNTY",
                          "INVITEM"},
                         {"!ENDTRNS"}}));
    EXPECT_EQ(ReadIif(iif::PaymentExportHeader()),
              (std::vector<IifLine>{{"!TRNS", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME", "TRNSID"},
                                    {"!SPL", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME"},
                                    {"!ENDTRNS"}}));
    EXPECT_EQ(ReadIif(iif::JournalExportHeader()),
              (std::vector<IifLine>{{"!TRNS", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME", "CLASS", "TRNSID", "MEMO"},
                                    {"!SPL", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME", "CLASS", "MEMO"},
                                    {"!ENDTRNS"}}));
}

TEST(IifFile, TheHeaderGoesIntoAMissingOrEmptyFileOnly) {
    TempFolder dir;
    const std::string path = dir.path() + "QCOMVPAY.IIF";
    // A group is its TRNS line, its SPL lines in order and a closing ENDTRNS line, each ended by a
    // tab and CR LF.
    const std::string group = iif::TransactionLines({{"TRNS", "CHECK"}, {{"SPL", "CHECK"}, {"SPL", "CHECK"}}});
    EXPECT_EQ(group, "TRNS\tCHECK\t\r\nSPL\tCHECK\t\r\nSPL\tCHECK\t\r\nENDTRNS\t\r\n");
    iif::AppendWithHeader(path, "HEAD\t\r\n", group);
    // The file now has bytes, so this append adds the group without a second header.
    iif::AppendWithHeader(path, "HEAD\t\r\n", group);
    EXPECT_EQ(ReadBytes(path), "HEAD\t\r\n" + group + group);
    // An emptied file is treated like a missing one: the next append writes the header again.
    WriteBytes(path, "");
    iif::AppendWithHeader(path, "HEAD\t\r\n", group);
    EXPECT_EQ(ReadBytes(path), "HEAD\t\r\n" + group);
}

}  // namespace
}  // namespace corvane::testing
