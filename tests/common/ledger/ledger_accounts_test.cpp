/*
 * Tests the account-table readers. LoadLedgerAccounts reads six-byte records into a table indexed
 * from 1, while the commodity, ration and fee readers each pick one record from their own file.
 * IsUsableLedgerAccount judges a code, and the Quicken readers return 40-byte name records.
 * Records past the end read as NULs; record 0 and a missing file raise run-time errors.
 */
#include "common/ledger/ledger_accounts.h"

#include <gtest/gtest.h>

#include "common/ledger_fixture.h"
#include "support/raised_error.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

using namespace corvane::testing;

TEST(LedgerAccounts, TablesAreReadByRecordNumber) {
    TempFolder folder;
    std::string fixed;
    // Twenty six-byte records, 100001 to 100020.
    for (int n = 1; n <= 20; ++n) fixed += std::to_string(100000 + n);  // records 21-25 missing
    WriteBytes(folder.path() + "ledgacct.dat", fixed);  // any letter case is found
    WriteBytes(folder.path() + "COMMACCT.DAT", "AAAAAA" "BBBBBB" "CCCCCC" "140001" "140002" "14X003");
    WriteBytes(folder.path() + "RATNACCT.DAT", "500001" "500002");
    WriteBytes(folder.path() + "FEEACCT.DAT", "600001");

    // table[n] is record n counted from 1; record 25 lies past the end and reads as six NULs.
    LedgerAccountTable table = LoadLedgerAccounts(folder.path());
    EXPECT_EQ(table[1], "100001");
    EXPECT_EQ(table[6], "100006");
    EXPECT_EQ(table[20], "100020");
    EXPECT_EQ(table[25], std::string(6, '\0'));

    // The expectations fit record 3 × first + second: (1, 1) is record 4, (1, 2) record 5 and (0,
    // 1) record 1.
    EXPECT_EQ(CommodityLedgerAccount(folder.path(), 1, 1), "140001");
    EXPECT_EQ(CommodityLedgerAccount(folder.path(), 1, 2), "140002");
    EXPECT_EQ(CommodityLedgerAccount(folder.path(), 0, 1), "AAAAAA");
    EXPECT_EQ(RationLedgerAccount(folder.path(), 2), "500002");
    EXPECT_EQ(FeeLedgerAccount(folder.path(), 9), std::string(6, '\0'));

    // The rejections here are a letter in 14X003, six NULs from a missing record, and only five
    // characters in 14000.
    EXPECT_TRUE(IsUsableLedgerAccount("140001"));
    EXPECT_FALSE(IsUsableLedgerAccount(CommodityLedgerAccount(folder.path(), 1, 3)));
    EXPECT_FALSE(IsUsableLedgerAccount(std::string(6, '\0')));
    EXPECT_FALSE(IsUsableLedgerAccount("14000"));
}

TEST(LedgerAccounts, QuickenTablesHoldNamesOfFortyCharactersAsStored) {
    TempFolder folder;
    // Pads each name with blanks to the 40 bytes of a record.
    auto name = [](const std::string& text) { return text + std::string(40 - text.size(), ' '); };
    WriteBytes(folder.path() + "QLEDGACT.DAT", name("Checking") + name("Feedyard Clearing"));
    WriteBytes(folder.path() + "QRTNACCT.DAT", name("Feed:Starter") + name("Feed:Finisher"));
    LedgerAccountTable table = LoadQuickenAccounts(folder.path());
    EXPECT_EQ(table[1], name("Checking"));
    EXPECT_EQ(table[2], name("Feedyard Clearing"));
    // Past the end a record is 40 NULs; names come back with their trailing blanks.
    EXPECT_EQ(table[3], std::string(40, '\0'));
    EXPECT_EQ(ReadQuickenAccount(folder.path(), "QRTNACCT.DAT", 2), name("Feed:Finisher"));
    // QFEEACCT.DAT was never written.
    EXPECT_EQ(RaisedError([&] { ReadQuickenAccount(folder.path(), "QFEEACCT.DAT", 1); }), err::FileNotFound);
}

TEST(LedgerAccounts, RecordZeroAndMissingTableAreRunTimeErrors) {
    TempFolder folder;
    WriteBytes(folder.path() + "FEEACCT.DAT", "600001");
    // Records count from 1, so 0 is a bad record number.
    EXPECT_EQ(RaisedError([&] { FeeLedgerAccount(folder.path(), 0); }), err::BadRecordNumber);
    EXPECT_EQ(RaisedError([&] { RationLedgerAccount(folder.path(), 1); }), err::FileNotFound);
    EXPECT_FALSE(Exists(folder.path() + "RATNACCT.DAT"));  // a read never creates the table
}

}  // namespace
}  // namespace corvane
