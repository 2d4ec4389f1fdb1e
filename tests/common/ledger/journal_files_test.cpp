#include "common/ledger/journal_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/ledger_fixture.h"
#include "platform/files/ledger_folder.h"
#include "support/raised_error.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

using namespace corvane::testing;

TEST(LedgerFolder, StoredPathsAsLinuxPaths) {
    const std::string data = "/srv/yard/";
    struct Case {
        std::string stored;
        std::string folder;
    } cases[] = {
        {"C:\\LEDGER\\", "/LEDGER/"},
        {"  d:\\ACCT\\GL\\   ", "/ACCT/GL/"},
        {"LEDGER\\", "/srv/yard/LEDGER/"},
        {"", "/srv/yard/"},
        {"GL\\" + std::string(10, '\0') + "junk", "/srv/yard/GL/"},
        {"C:LEDGER\\", "/srv/yard/LEDGER/"},
        {"\\\\SERVER\\GL\\", "/SERVER/GL/"},
        {"C:\\GL", "/GL"},  // names are appended directly, as they always were
        // Empty and "." parts dropped, as Windows reads them: a doubled separator after a folder's name.
        {"C:\\srv\\yard\\\\LEDGER\\", "/srv/yard/LEDGER/"},
        {"/srv/yard//LEDGER/", "/srv/yard/LEDGER/"},
        {"/srv/yard///LEDGER//", "/srv/yard/LEDGER/"},
        {"LEDGER\\\\", "/srv/yard/LEDGER/"},
        {".\\LEDGER\\.\\", "/srv/yard/LEDGER/"},
    };
    for (const Case& c : cases) EXPECT_EQ(LedgerFolderFromText(c.stored, data), c.folder) << c.stored;
}

TEST(LedgerFolder, ReadFromLedgrposAndMatchedWithoutCase) {
    LedgerFolders folders;
    EXPECT_EQ(LedgerFolder(folders.data), folders.ledger);

    std::string record = "gl\\Sub\\";
    record.resize(128, ' ');
    WriteBytes(folders.data + "LEDGRPOS.DAT", record);
    std::filesystem::create_directories(folders.data + "GL/SUB");
    EXPECT_EQ(LedgerFolder(folders.data), folders.data + "GL/SUB/");

    std::filesystem::remove(folders.data + "LEDGRPOS.DAT");
    EXPECT_EQ(RaisedError([&] { LedgerFolder(folders.data); }), err::FileNotFound);
}

// A folder at the ledger's path is the ledger folder where it holds one of the ledger's files,
// named in any case; an empty one (the mount point of a share not mounted) or one that holds other
// files only is told as the ledger folder not there (error 76), as is nothing or a file at the path.
TEST(LedgerFolder, AFolderThatHoldsNoneOfTheLedgersFilesIsNotThere) {
    struct Case {
        std::string holds;  // a file in the ledger folder
        bool there;
    } cases[] = {
        {"", false},           {"README.TXT", false},         {"GENJRNL.DAT", true},
        {"mainacct.dat", true}, {"EntMastr.Dat", true},        {"CHECKFMT.DAT", true},
        {"BATCHC.DAT", true},  {"BATCH.DAT", false},          {"CORVANE.FID", true},
        {"CORVANE-812-4471.JNL", true}, {"CORVANE-X.JNL", false},
    };
    for (const Case& c : cases) {
        LedgerFolders folders;
        if (!c.holds.empty()) folders.Ledger(c.holds, "x");
        std::string told;
        const int error = RaisedError([&] {
            try {
                CheckLedgerFolderThere(folders.data);
            } catch (const LedgerFolderMissing& missing) {
                told = missing.account();
                throw;
            }
        });
        EXPECT_EQ(error, c.there ? 0 : err::PathNotFound) << c.holds;
        if (!c.there) {
            EXPECT_NE(told.find(folders.ledger + " that LEDGRPOS.DAT names is not there (the folder at that path "
                                                 "holds none of the ledger's files)"),
                      std::string::npos)
                << told;
        }
    }
    LedgerFolders folders;
    std::filesystem::remove(folders.ledger);
    EXPECT_EQ(RaisedError([&] { CheckLedgerFolderThere(folders.data); }), err::PathNotFound);
    WriteBytes(folders.data + "LEDGER", "a file");
    EXPECT_EQ(RaisedError([&] { CheckLedgerFolderThere(folders.data); }), err::PathNotFound);
}

TEST(ChartAndCashAccounts, IndexesAndOddPositions) {
    LedgerFolders folders;
    folders.Ledger("ENTMASTR.DAT", ChartFile());
    std::string chart = ReadChartKeyList(folders.ledger);
    ASSERT_EQ(chart.size(), 3780u);
    EXPECT_EQ(chart.find("TAIL"), std::string::npos);
    EXPECT_EQ(ChartIndex(chart, "100000"), 1);
    EXPECT_EQ(ChartIndex(chart, "410000"), 4);
    EXPECT_EQ(ChartIndex(chart, "620000"), 37);
    EXPECT_EQ(ChartIndex(chart, "999999"), 0);

    std::string cash = CashAccountList();
    folders.Ledger("MAINACCT.DAT", cash);
    std::string list = ReadCashAccountList(folders.ledger);
    EXPECT_EQ(list, cash);
    EXPECT_TRUE(IsCashAccount(list, 2));
    EXPECT_TRUE(IsCashAccount(list, 37));
    EXPECT_FALSE(IsCashAccount(list, 4));
    EXPECT_FALSE(IsCashAccount(list, 1));
    EXPECT_FALSE(IsCashAccount(list, 0));  // the empty places hold 0
}

// The table a long run looks accounts up in finds what the search of the list finds, also where
// a ":" stands inside an entry, an account appears twice, or an account is not 6 characters.
TEST(ChartAndCashAccounts, TheLookUpTableFindsWhatTheSearchFinds) {
    std::string chart = ":100000:2000:0:300000:100000:ABC:DE";
    chart += std::string(3780 - chart.size() - 7, ' ') + ":TAILXX";
    const ChartKeys keys(chart);
    for (const std::string account : {"100000", "2000:0", "000:30", "300000", "ABC:DE", "TAILXX", "999999", "",
                                      "1000", "1000000", ":10000", "AILXX", "0:3000"})
        EXPECT_EQ(keys.IndexOf(account), ChartIndex(chart, account)) << account;
    EXPECT_EQ(keys.IndexOf("TAILXX"), 540);
    EXPECT_EQ(keys.text(), chart);
}

TEST(JournalFiles, BankBalanceRecordsAndMonthRanges) {
    std::string record = Hex("00 00 00 00 00 00 f0 3f 00 00 00 00 00 30 67 40");  // 1.0, 185.5
    BankBalance b = DecodeBankBalance(record);
    EXPECT_EQ(b.kept, 1.0);
    EXPECT_EQ(b.balance, 185.5);
    EXPECT_EQ(EncodeBankBalance(b), record);
    EXPECT_EQ(MonthRangeRecord(2011, 3), 750);
    EXPECT_EQ(MonthRangeRecord(1980, 1), 2);
    EXPECT_EQ(MonthRangeRecord(2035, 1), 1322);
}

}  // namespace
}  // namespace corvane
