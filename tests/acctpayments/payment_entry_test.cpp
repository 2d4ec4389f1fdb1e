// The payment entry screen: its start-up, the saved options of block 200, the account check on
// Enter, the account pop-up and its order, and Exit without a payment.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "acctpayments/account_sort.h"
#include "acctpayments_fixture.h"
#include "common/settings/report_options.h"
#include "platform/files/record_file.h"

namespace corvane::testing {
namespace {

// Reads one raw 32-byte record of the report option file, opened read-only and shared.
std::string OptionRecord(const std::string& folder, int record) {
    RecordFile f(DataFile(folder, "WRPTDFLT.DAT"), 32, Access::Read, Share::Shared);
    return f.Get(record);
}

// Pads to a 32-character option field; the text must be at most 32 characters long, or the size
// arithmetic wraps.
std::string Field32(const std::string& text) { return text + std::string(32 - text.size(), ' '); }

// The first Run starts the program. Clicking SSCommand3 exits and stores the options and the
// printer name.
TEST_F(PaymentScreen, StartsWithTheDefaultsAndExitStoresThem) {
    ASSERT_TRUE(Run("expect Text3 ????????\n"
                    "expect CSDate 03-17-2011\n"
                    "expect txtPntr yard-office\n"
                    "expect-focus Text1\n"))
        << out.str();
    auto& a = program.PaymentMenuA;
    EXPECT_TRUE(a.optYpp.Value());
    EXPECT_TRUE(a.optDotm.Value());
    EXPECT_FALSE(a.optNpp.Value());
    EXPECT_FALSE(a.optLaser.Value());
    EXPECT_EQ(program.run.settings.dates.period_end, "03-31-11");
    ASSERT_TRUE(Run("click SSCommand3\nexpect-ended\n")) << out.str();
    // Block 200's items 1 and 2 land in records 6369 and 6370. Here "1" is the first button of
    // each pair, optYpp and optDotm.
    EXPECT_EQ(OptionRecord(folder(), 6369), Field32("1"));
    EXPECT_EQ(OptionRecord(folder(), 6370), Field32("1"));
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 1), Field32("yard-office"));
    EXPECT_TRUE(printers.raw_jobs().empty());  // no Save: nothing printed
    EXPECT_FALSE(std::filesystem::exists(DataFile(folder(), "ACCPLIST.RPT")));
}

TEST_F(PaymentScreen, StoredOptionsAreRestoredAndTheChangedOnesSaved) {
    {
        ReportOptionFile options(folder());
        // Storing "2" for both items should select the second button of each pair, optNpp and
        // optLaser, at start-up.
        options.Write(200, 1, "2");
        options.Write(200, 2, "2");
    }
    // An empty script only starts the program.
    ASSERT_TRUE(Run("")) << out.str();
    auto& a = program.PaymentMenuA;
    EXPECT_TRUE(a.optNpp.Value());
    EXPECT_TRUE(a.optLaser.Value());
    // Clicking optYpp changes item 1 back to "1", while item 2 keeps the stored "2".
    ASSERT_TRUE(Run("click optYpp\nclick SSCommand3\nexpect-ended\n")) << out.str();
    EXPECT_EQ(OptionRecord(folder(), 6369), Field32("1"));
    EXPECT_EQ(OptionRecord(folder(), 6370), Field32("2"));
}

TEST_F(PaymentScreen, EnterWalksTheFieldsAndRefusesAnAccountNotInTheIndex) {
    // Enter moves focus in the order Text1, Text2, txtAmnt, CSDate, Text3, txtLots, optYpp,
    // SSCommand2.
    ASSERT_TRUE(Run("type Text1 A1\nkey Enter\nexpect-focus Text2\n"
                    "type Text2 5678\nkey Enter\nexpect-focus txtAmnt\n"
                    "key Enter\nexpect-focus CSDate\nkey Enter\nexpect-focus Text3\n"
                    "key Enter\nexpect-focus txtLots\nkey Enter\nexpect-focus optYpp\n"
                    "key Enter\nexpect-focus SSCommand2\n"))
        << out.str();
    // Each answer is queued before the Enter that raises the box. An unknown ID and a blank ID are
    // both refused, leaving the text and the focus in Text1.
    ASSERT_TRUE(Run("type Text1 ZZ\nanswer OK\nkey Enter\nexpect-msg \"INVALID ACCOUNT ID\"\n"
                    "expect-focus Text1\nexpect Text1 ZZ\n"
                    "type Text1 \"  \"\nanswer OK\nkey Enter\nexpect-msg \"INVALID ACCOUNT ID\"\n"
                    "expect-focus Text1\nexpect Text1 \"  \"\n"))
        << out.str();
    const auto boxes = app.log().Only("msgbox ");
    ASSERT_EQ(boxes.size(), 2u);
    // rfind with position 0 is a starts-with test, so anything logged after the message text is
    // ignored.
    EXPECT_EQ(boxes.back().rfind("msgbox 272 \"PAYMENTS\" \"INVALID ACCOUNT ID\"", 0), 0u) << boxes.back();
}

TEST_F(PaymentScreen, ThePopUpListsAccountsByIdAndAChoiceFillsTheAccountField) {
    ASSERT_TRUE(Run("click SSCommand1\n")) << out.str();
    auto& pop = program.acctpop1;
    ASSERT_TRUE(pop.IsVisible());
    ASSERT_EQ(pop.SSDBGrid1.Rows(), 3);
    // The A1 row shows the account's second address line ahead of its name.
    const char* expected[][2] = {{"A", "ALPHA"}, {"A1", "C/O JONES ALPHA ONE"}, {"B", "BRAVO RANCH"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(pop.SSDBGrid1.CellText(r, 0), expected[r][0]);
        EXPECT_EQ(pop.SSDBGrid1.CellText(r, 1), expected[r][1]);
    }
    // SORT.TMP holds the index's accounts in index order; the pop-up's index orders them.
    EXPECT_EQ(Raw("SORT.TMP", 16, 1), SortKeyRecord("B", 1));
    EXPECT_EQ(pop.index, (std::vector<int16_t>{0, 3, 2, 1, 0}));
    // Choosing row 1 puts "A1" in Text1 and unloads the pop-up.
    ASSERT_TRUE(Run("choose acctpop1 1\nexpect Text1 A1\nexpect-focus Text1\n")) << out.str();
    EXPECT_FALSE(pop.IsLoaded());
    // Exit changes nothing; a choice with no row empties the field.
    ASSERT_TRUE(Run("click SSCommand1\nclick cmdExit\nexpect Text1 A1\n"
                    "click SSCommand1\nchoose acctpop1 -1\nexpect Text1 \"\"\n"))
        << out.str();
}

TEST_F(PaymentScreen, APopUpWhoseFileAnotherProgramHoldsIsReportedAndTheProgramGoesOn) {
    ASSERT_TRUE(Run("")) << out.str();
    // The holder keeps the file until it is killed, or until this process ends (its end of the
    // pipe `kept` closes).
    int ready[2], kept[2];
    // The `ready` pipe tells the parent the lock is held. The `kept` pipe blocks the child until
    // the parent's write end closes or the parent dies.
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(kept), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(kept[1]);
        // Opening with Share::LockReadWrite holds ACCOUNTS.DAT against this process's pop-up.
        RecordFile held(DataFile(folder(), "ACCOUNTS.DAT"), 320, Access::ReadWrite, Share::LockReadWrite);
        (void)!::write(ready[1], "x", 1);
        char end;
        (void)!::read(kept[0], &end, 1);
        ::_exit(0);
    }
    ::close(kept[0]);
    char c;
    // Waits until the child has the file locked before the pop-up is opened.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    // The result is kept rather than asserted at once, so the child is killed and reaped and the
    // pipes are closed even when the script fails.
    const bool ok = Run("answer No\nclick SSCommand1\nexpect-msg \"Permission Denied\"\n");
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(kept[1]);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(ok) << out.str();
    // After the refusal the pop-up lists no rows.
    EXPECT_EQ(program.acctpop1.SSDBGrid1.Rows(), 0);
    // After the holder is gone, the pop-up closes and account B is accepted again, so the program
    // went on after the error.
    ASSERT_TRUE(Run("click cmdExit\ntype Text1 B\nkey Enter\nexpect-focus Text2\n")) << out.str();
}

}  // namespace
}  // namespace corvane::testing
