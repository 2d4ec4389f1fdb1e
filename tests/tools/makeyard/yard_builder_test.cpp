/*
 * Checks that YardBuilder writes each record at the file, record number and byte position the
 * programs read it from. Each test builds a yard in a fresh TempFolder through the builder's
 * calls, several of which chain. It then reads the bytes back with ReadRecordBytes(file, record
 * length, record number) and picks fields out with the Raw helpers, or reads them through the
 * ledger library's own readers. The positions passed to the Raw helpers are the field offsets that
 * the test expects.
 */
#include "support/yard_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings/company_name.h"
#include "common/ledger/journal_files.h"
#include "common/ledger/ledger_accounts.h"
#include "common/text/day_numbers.h"
#include "support/raw_bytes.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

TEST(YardBuilder, SettingsRecordsLieWhereTheProgramsReadThem) {
    TempFolder dir;
    YardBuilder yard(dir.path());
    // StandardSettings writes the base records. DATEMAST, COMLOCK, PCODES, MASTER and NXTICK are
    // checked below without any other call setting them.
    yard.StandardSettings();
    SystemSettings system;
    system.LotIdFlag = 'N';
    system.ListOrderFlag = 'D';
    system.WindowsPrinterFlag = 'Y';
    system.VoucherCode = "KS01";
    system.CheckQueueFlag = 'Y';
    system.BankLetter = 'C';
    system.InterfaceFlag = 'Y';
    system.SummaryCommodities = "CORNSBM HAY ";
    yard.System(system).ReportOption(199, 2, "1").DefaultPrinter("office-laser", 3);

    std::string s1 = yard.ReadRecordBytes("SYSTEM.DAT", 256, 1);
    const std::pair<size_t, std::string> flags[] = {{1, "N"}, {3, "D"}, {17, "Y"}, {54, "KS01"}, {251, "Y"},
                                                    {252, "C"}, {255, "Y"}};
    // The position is streamed into a failure message, so a misplaced flag names its offset.
    for (const auto& [pos, text] : flags) EXPECT_EQ(RawText(s1, pos, text.size()), text) << pos;
    // SummaryCommodities lies in record 3 of SYSTEM.DAT, not in record 1 with the flags.
    EXPECT_EQ(RawText(yard.ReadRecordBytes("SYSTEM.DAT", 256, 3), 37, 12), "CORNSBM HAY ");

    EXPECT_EQ(yard.ReadRecordBytes("DATEMAST.DAT", 8, 3), "03-31-11");
    EXPECT_EQ(yard.ReadRecordBytes("COMLOCK.DAT", 128, 1), "Y" + std::string(127, ' '));
    // ReportOption(199, 2, "1") lands in record 6338 of the 32-byte WRPTDFLT.DAT. The record is
    // the value blank-padded to 32 bytes.
    EXPECT_EQ(yard.ReadRecordBytes("WRPTDFLT.DAT", 32, 6338), "1" + std::string(31, ' '));
    // DefaultPrinter writes its name to record 1 and its number to record 2. Each is blank-padded
    // to 32 bytes.
    EXPECT_EQ(yard.ReadRecordBytes("PRINTERS.DAT", 32, 1), "office-laser" + std::string(20, ' '));
    EXPECT_EQ(yard.ReadRecordBytes("PRINTERS.DAT", 32, 2), "3" + std::string(31, ' '));
    EXPECT_EQ(yard.ReadRecordBytes("PCODES.DAT", 32, 3), "\x0f" + std::string(31, '\0'));
    // MASTER.DAT record 1 is compared only after passing through ScrambleCompanyName. Record 3 is
    // compared as it lies on disk. Both are blank-padded to 30 bytes.
    EXPECT_EQ(ScrambleCompanyName(yard.ReadRecordBytes("MASTER.DAT", 30, 1)), "HIGH PLAINS CATTLE FEEDERS    ");
    EXPECT_EQ(yard.ReadRecordBytes("MASTER.DAT", 30, 3), "GARDEN CITY, KS 67846         ");
    EXPECT_EQ(RawLong(yard.ReadRecordBytes("NXTICK.DAT", 128, 1), 1), 1);
}

TEST(YardBuilder, IndexesArePreparedWithFreeSlotsAndKeepWhatTheyHold) {
    TempFolder dir;
    YardBuilder yard(dir.path());
    yard.PutContractAt(27, MakeContract("K27", "CORN", "V1"));  // prepares the indexes first
    // Preparing the indexes again must leave contract K27 in its slot, not reset it to a free one.
    yard.PrepareIndexes();
    // A 256-byte CONTLIST record holds 25 slots of 10 bytes. Contract 27 therefore falls in record
    // 2 as its second slot, at offset (27 - 26) * 10 = 10.
    EXPECT_EQ(yard.ReadRecordBytes("CONTLIST.DAT", 256, 2).substr(10, 10), "K27      :");
    EXPECT_EQ(yard.ReadRecordBytes("CONTLIST.DAT", 256, 60),
              [] {
                  std::string r;
                  // A free record is 25 empty slots (250 bytes) plus 6 trailing blanks, making
                  // 256.
                  for (int s = 0; s < 25; ++s) r += "         :";
                  return r + "      ";
              }());
    // With 9-byte slots, a 256-byte record holds 28 slots. The last slot starts at 27 * 9 = 243,
    // and 4 blanks follow it.
    EXPECT_EQ(yard.ReadRecordBytes("TICKLIST.DAT", 256, 500).substr(243, 13), "        :    ");
    yard.PutVendorAt(150, MakeVendor("V150", "VENDOR"));
    // 1800 bytes is 200 slots of 9 bytes. Slot 151 after vendor 150 must still be free.
    EXPECT_EQ(std::filesystem::file_size(dir.path() + "VENDLIST.DAT"), 1800u);
    EXPECT_EQ(yard.ReadRecordBytes("VENDLIST.DAT", 9, 150), "V150    :");
    EXPECT_EQ(yard.ReadRecordBytes("VENDLIST.DAT", 9, 151), "        :");
    // SHIPLIST.DAT is sized even though no ship record was put.
    EXPECT_EQ(std::filesystem::file_size(dir.path() + "SHIPLIST.DAT"), 900u);
}

TEST(YardBuilder, LedgerFolderReadsBackThroughTheLedgerFiles) {
    TempFolder dir;
    YardBuilder yard(dir.path());
    LedgerSetup setup;
    setup.chart = {"510000", "101000", "201000", "102000"};
    setup.cash = {"101000", "102000"};
    setup.line_count = 41;
    yard.Ledger(setup);
    yard.LedgerAccounts({"101000", "", "", "510000"});
    yard.CommodityAccounts(2, {"140200", "500200", "410200"});

    const std::string ledger = LedgerFolder(dir.path());
    EXPECT_EQ(ledger, yard.ledger_folder());
    const std::string chart = ReadChartKeyList(ledger);
    const std::string cash = ReadCashAccountList(ledger);
    // The chart list is counted from 1: "201000" is the third account given.
    EXPECT_EQ(ChartIndex(chart, "201000"), 3);
    EXPECT_TRUE(IsCashAccount(cash, ChartIndex(chart, "102000")));
    EXPECT_TRUE(IsCashAccount(cash, ChartIndex(chart, "101000")));
    EXPECT_FALSE(IsCashAccount(cash, ChartIndex(chart, "510000")));
    // Record 1 of the 165-byte journal carries line_count as a single-precision float.
    EXPECT_EQ(RawSingle(yard.ReadRecordBytes("LEDGER/GENJRNL.DAT", 165, 1), 1), 41.0f);
    // The loaded list puts the fourth account given at index 4. The blank entries keep their
    // places.
    EXPECT_EQ(LoadLedgerAccounts(dir.path())[4], "510000");
    // The second argument picks the commodity, and the third picks which of its accounts: 1 gives
    // "140200", 3 gives "410200".
    EXPECT_EQ(CommodityLedgerAccount(dir.path(), 2, 1), "140200");
    EXPECT_EQ(CommodityLedgerAccount(dir.path(), 2, 3), "410200");
}

TEST(YardBuilder, LotSideRecordsLieWhereTheProgramsReadThem) {
    TempFolder dir;
    YardBuilder yard(dir.path());
    // Accounts: the 51st takes slot 1 of the account list's second record.
    for (int a = 1; a <= 51; ++a) {
        AccountRecord account;
        account.AccountId = std::to_string(1000 + a);
        // Account 2 alone gets the partnership type, which ACCTTYPE.DAT then holds as byte 3 at
        // record 2.
        EXPECT_EQ(yard.AddAccount(account, a == 2 ? kPartnershipAccountType : 1), a);
    }
    const std::string list2 = yard.ReadRecordBytes("ACCTLIST.DAT", 250, 2);
    // A 250-byte list record holds 50 slots of 5 bytes. Account 51 is therefore slot 1 of record
    // 2, "1051:".
    EXPECT_EQ(list2.substr(0, 10), "1051:    :");
    EXPECT_EQ(yard.ReadRecordBytes("ACCTTYPE.DAT", 1, 2), "\x03");

    // A partnership: "P" in slot 1 of the owner's pointers, naming the agreement.
    const int32_t agreement = yard.AddPartnership(2, {{3, 6000}, {4, 4000}});
    // The pointers are kept at the owner's account number, here record 2.
    const std::string pointers = yard.ReadRecordBytes("AGREEPNT.DAT", 160, 2);
    EXPECT_EQ(pointers.substr(0, 2), "P ");
    EXPECT_EQ(RawLong(pointers, 33), agreement);
    const std::string partners = yard.ReadRecordBytes("AGREEMNT.DAT", 128, agreement);
    EXPECT_EQ(partners[0], 'P');
    // The partner numbers 3 and 4 lie as integers at positions 4 and 6. The first partner's share,
    // 6000, lies at 66.
    EXPECT_EQ(RawInteger(partners, 4), 3);
    EXPECT_EQ(RawInteger(partners, 66), 6000);
    EXPECT_EQ(RawInteger(partners, 6), 4);

    // Pen maps: each node at the head of both chains.
    yard.MapLotToPen(5, 9, 40).MapLotToPen(5, 10, 60);
    // The second node for lot 5 becomes the head of the lot chain, so record 5 of LMAPLINK points
    // to node 2.
    EXPECT_EQ(RawLong(yard.ReadRecordBytes("LMAPLINK.DAT", 4, 5), 1), 2);
    const std::string node = yard.ReadRecordBytes("LOTPMAP.DAT", 16, 2);
    EXPECT_EQ(RawInteger(node, 1), 5);
    EXPECT_EQ(RawInteger(node, 3), 10);
    EXPECT_EQ(RawInteger(node, 5), 60);
    // The node's link holds 1, the previous head for this lot.
    EXPECT_EQ(RawLong(node, 7), 1);
    // The same node heads pen 10's chain, read at PMAPLINK record 10.
    EXPECT_EQ(RawLong(yard.ReadRecordBytes("PMAPLINK.DAT", 4, 10), 1), 2);
    EXPECT_EQ(RawInteger(yard.ReadRecordBytes("PENMAP.DAT", 16, 2), 1), 10);

    // A chain record linked at the head: its link the old head, ChainSelf its own number.
    int32_t head = 0;
    yard.Link(kFeeChainFile, head, LotFeeRecord{});
    yard.Link(kFeeChainFile, head, LotFeeRecord{});
    // Head starts at 0. The first Link writes record 1 and the second writes record 2, leaving
    // head at 2.
    EXPECT_EQ(head, 2);
    const std::string fee = yard.ReadRecordBytes("LOTFEE.DAT", 40, 2);
    EXPECT_EQ(RawLong(fee, 29), 1);
    EXPECT_EQ(RawLong(fee, 37), 2);

    // The calendar: the day's date and "Y" at its day number.
    yard.CalendarDays("02-27-11", "03-01-11");
    // The range crosses the end of February 2011, so 02-28 and 03-01 are neighbouring day numbers.
    EXPECT_EQ(yard.ReadRecordBytes("CALENDAR.DAT", 9, DayNumber("02-28-11")), "02-28-11Y");
    EXPECT_EQ(yard.ReadRecordBytes("CALENDAR.DAT", 9, DayNumber("03-01-11")), "03-01-11Y");
}

}  // namespace
}  // namespace corvane
