// The Ok of the ledger edition end to end: a payment typed through the screen, applied, and
// every file it touches read back at positions worked out by hand.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>

#include "common/records/codecs.h"
#include "payment_fixture.h"
#include "platform/files/other_program.h"
#include "platform/runtime/mbf.h"
#include "support/folder_bytes.h"
#include "support/raw_bytes.h"

namespace corvane::testing {
namespace {

constexpr int32_t kMarch17of2011 = 2455638;

std::string Blanks(size_t n) { return std::string(n, ' '); }

class LedgerPaymentTest : public PaymentTest {};


// Two tickets paid 100.00 and 50.25 from a payment of 150.25 (the first underpaid: the payment
// could have paid its 119.00 in full).
TEST_F(LedgerPaymentTest, APaymentStampsTicketsPaysTheVendorPostsTheJournalAndQueuesTheCheck) {
    BuildYard();
    const std::string ticket3_before = Record("TICKET.DAT", 164, 3);
    Run(PaymentLines("150.25", {{"2001", "100", "UNDERPAID TICKET"}}) + "expect txtDtck 50.25\ntype txtTck 2002\nkey Enter\nexpect txtDtck \" 50.25\"\nkey Enter\n"
        "expect-focus cmdOk\nexpect lblRem \"$$REMAINING       0.00\"\nclick cmdOk\nexpect-focus txtVch\n"
        // The screen is ready for the next payment; a second Ok applies nothing again.
        "expect txtId \"\"\nanswer OK\nclick cmdOk\nexpect-msg \"NO TICKETS ENTERED\"\n");

    // Tickets: paid amount, date paid, check and voucher numbers; the third is untouched.
    const std::string t1 = Record("TICKET.DAT", 164, 1);
    EXPECT_EQ(RawLong(t1, 110), 10000);
    EXPECT_EQ(RawLong(t1, 114), kMarch17of2011);
    EXPECT_EQ(RawText(t1, 118, 6), "7001  ");
    EXPECT_EQ(RawText(t1, 132, 13), "V1" + Blanks(11));
    const std::string t2 = Record("TICKET.DAT", 164, 2);
    EXPECT_EQ(RawLong(t2, 110), 5025);
    EXPECT_EQ(RawText(t2, 118, 6), "7001  ");
    EXPECT_EQ(Record("TICKET.DAT", 164, 3), ticket3_before);

    // The vendor: paid totals up and the balance owed down by 150.25.
    const std::string v = Record("VENDOR.DAT", 157, 1);
    EXPECT_EQ(RawLong(v, 109), 1000 + 15025);
    EXPECT_EQ(RawLong(v, 117), 500 + 15025);
    EXPECT_EQ(RawLong(v, 121), 50000 - 15025);

    // The journal: CORN's debit on 131000 (chart 2), MILO's on the fallback 140000 (chart 3),
    // the credit on the cash account 101000 (chart 1) as the check line.
    EXPECT_EQ(LedgerRecords("GENJRNL.DAT", 165), 4);
    EXPECT_FLOAT_EQ(RawSingle(LedgerRecord("GENJRNL.DAT", 165, 1), 1), 4.0f);
    struct Expected {
        int chart;
        double amount;
        char side;
    };
    const Expected lines[] = {{2, 100.00, 'D'}, {3, 50.25, 'D'}, {1, 150.25, 'C'}};
    for (int i = 0; i < 3; ++i) {
        const std::string line = LedgerRecord("GENJRNL.DAT", 165, i + 2);
        SCOPED_TRACE(i);
        EXPECT_EQ(RawText(line, 1, 8), "A/P     ");
        EXPECT_EQ(RawLong(line, 9), kMarch17of2011);
        EXPECT_EQ(RawLong(line, 13), lines[i].chart);
        EXPECT_DOUBLE_EQ(RawDouble(line, 17), lines[i].amount);
        EXPECT_EQ(line[24], lines[i].side);
        EXPECT_EQ(RawText(line, 36, 11), "AGRI SUPPLY");
    }
    EXPECT_EQ(RawText(LedgerRecord("GENJRNL.DAT", 165, 4), 88, 4), "CHEK");

    // The check batch: header, then 12 check lines and 21 stub lines from record 2.
    const std::string header = LedgerRecord("BATCHA.DAT", 128, 1);
    EXPECT_EQ(RawInteger(header, 1), 1);
    EXPECT_EQ(RawInteger(header, 3), 33);
    EXPECT_EQ(RawInteger(header, 5), 3);
    EXPECT_EQ(RawInteger(header, 7), 76);
    EXPECT_EQ(RawText(header, 9, 120), Blanks(120));
    EXPECT_EQ(LedgerRecords("BATCHA.DAT", 128), 34);
    const std::string line_no = MKSToMBF(4.0f);  // the journal's check line
    auto check_line = [&](int line) { return LedgerRecord("BATCHA.DAT", 128, 1 + line); };
    EXPECT_EQ(RawText(check_line(1), 1, 4), line_no);
    EXPECT_EQ(RawText(check_line(1), 5, 124), Blanks(124));
    EXPECT_EQ(RawText(check_line(3), 5, 124), PadTo(Blanks(61) + "03-17-11" + Blanks(6) + "7001", 124));
    EXPECT_EQ(RawText(check_line(5), 5, 124),
              PadTo(std::string("\x1b" "E\0\0\0\0", 6) + Blanks(5) + "ONE HUNDRED FIFTY  & 25/100 DOLLARS" +
                        std::string("\x1b" "F\0\0\0\0", 6),
                    124));
    EXPECT_EQ(RawText(check_line(6), 5, 124), PadTo(Blanks(69) + " 150.25", 124));
    EXPECT_EQ(RawText(check_line(7), 5, 124), PadTo(Blanks(9) + PadTo("AGRI SUPPLY", 32), 124));
    const std::string stub1 = LedgerRecord("BATCHA.DAT", 128, 14);
    EXPECT_EQ(RawText(stub1, 1, 4), MKS(4.0f));
    EXPECT_EQ(RawText(stub1, 5, 124), PadTo(PadTo("  PAID TO :AGRI SUPPLY", 64) + "DATE: 03-17-2011", 124));
    EXPECT_EQ(RawText(LedgerRecord("BATCHA.DAT", 128, 15), 5, 30), "  GRAIN TICKETS         150.25");
    // Ticket cells from the open-ticket list the ticket field built: number, date, amount.
    EXPECT_EQ(RawText(LedgerRecord("BATCHA.DAT", 128, 16), 5, 30), "  2001     03/01/   100.00    ");
    EXPECT_EQ(RawText(LedgerRecord("BATCHA.DAT", 128, 17), 5, 30), "  2002     03/01/    50.25    ");

    // The voucher went to the default printer on one page, and its work file is gone.
    ASSERT_EQ(printers.page_documents().size(), 1u);
    EXPECT_EQ(printers.page_documents()[0].printer, "yard-office");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "VOUCHER.RPT"));

}

TEST_F(LedgerPaymentTest, InterfaceOffOrVoucherOffLeaveTheLedgerAndThePrinterAlone) {
    BuildYard('N', 'Y');
    yard.ReportOption(191, 2, "2");  // no voucher
    Run(PaymentLines("119", {{"2001", "", ""}}) + "click cmdOk\nexpect-focus txtVch\n");
    EXPECT_EQ(RawLong(Record("TICKET.DAT", 164, 1), 110), 11900);
    EXPECT_EQ(RawLong(Record("VENDOR.DAT", 157, 1), 121), 50000 - 11900);
    EXPECT_EQ(LedgerRecords("GENJRNL.DAT", 165), 1);
    EXPECT_FALSE(std::filesystem::exists(yard.ledger_folder() + "BATCHA.DAT"));
    EXPECT_TRUE(printers.page_documents().empty());
}

// Every refusal of the Ok leaves every file as it was.
TEST_F(LedgerPaymentTest, TheOkRefusesBeforeItWritesAnything) {
    struct Case {
        const char* name;
        std::string lines;
        const char* title;
        std::function<void(YardBuilder&)> spoil;
    };
    const std::vector<Case> cases = {
        {"nothing entered", "", "NO TICKETS ENTERED", nullptr},
        {"no tickets", PaymentLines("100", {}), "NO TICKETS ENTERED", nullptr},
        {"payment not used up", PaymentLines("150", {{"2001", "", ""}}), "PAYMENT NOT DISTRIBUTED",
         nullptr},
        {"a billion", PaymentLines("1000000000", {{"2001", "", ""}, {"2002", "", ""}}), "PAYMENT TOO LARGE",
         nullptr},
        {"check field beyond 128 columns", PaymentLines("119", {{"2001", "", ""}}), "CHECK FORMAT",
         [](YardBuilder& y) {
             CheckLayout layout = PaymentCheckLayout();
             layout.fields[3] = {6, 129};
             y.CheckFormat(layout);
         }},
        {"check field below the check", PaymentLines("119", {{"2001", "", ""}}), "CHECK FORMAT",
         [](YardBuilder& y) {
             CheckLayout layout = PaymentCheckLayout();
             layout.fields[5] = {13, 10};
             y.CheckFormat(layout);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        YardBuilder y(folder.path());
        BuildPaymentYard(y);
        if (c.spoil) c.spoil(y);
        const std::string tickets = y.ReadRecordBytes("TICKET.DAT", 164 * 3, 1);
        const std::string vendor = y.ReadRecordBytes("VENDOR.DAT", 157, 1);
        Application a;
        a.SetDataFolder(folder.path());
        HeadlessDriver d(a);
        VendorPayment p(a, kLedgerPayments);
        std::istringstream in(c.lines + "answer OK\nclick cmdOk\nexpect-msg \"" + c.title + "\"\n");
        std::ostringstream out;
        EXPECT_TRUE(RunScenario(d, in, out, [&] { p.Start(); }, false)) << out.str();
        EXPECT_EQ(y.ReadRecordBytes("TICKET.DAT", 164 * 3, 1), tickets);
        EXPECT_EQ(y.ReadRecordBytes("VENDOR.DAT", 157, 1), vendor);
        EXPECT_EQ(RecordFile(y.ledger_folder() + "GENJRNL.DAT", 165, Access::Read, Share::Default).RecordCount(), 1);
        EXPECT_FALSE(std::filesystem::exists(y.ledger_folder() + "BATCHA.DAT"));
        CloseAllFiles();
    }
}

// The journal held by another program past the payment's wait, and a file size limit below what
// the posting appends: the Ok stops with the error trap's message before its first write, and
// the word that the payment was not saved; every file is as it was (the tickets are not stamped,
// the vendor not paid).
TEST_F(LedgerPaymentTest, AHeldJournalOrAFullDiskStopsTheOkWithNothingWritten) {
    for (const char* failure : {"held", "full"}) {
        SCOPED_TRACE(failure);
        TempFolder folder;
        YardBuilder y(folder.path());
        BuildPaymentYard(y);
        Application a;
        a.SetDataFolder(folder.path());
        HeadlessDriver d(a);
        VendorPayment p(a, kLedgerPayments);
        std::istringstream typed(PaymentLines("119", {{"2001", "", ""}}));
        std::ostringstream out;
        EXPECT_TRUE(RunScenario(d, typed, out, [&] { p.Start(); }, false)) << out.str();
        CloseAllFiles();
        const auto before = FolderBytes(folder.path());

        const bool held = std::string(failure) == "held";
        OtherProgram other;
        if (held) {
            ASSERT_EQ(other.Open(y.ledger_folder() + "GENJRNL.DAT", 165, Access::Read, Share::Shared), 0);
        }
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit old_limit;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
        if (!held) {
            struct rlimit limit = old_limit;
            limit.rlim_cur = std::filesystem::file_size(y.ledger_folder() + "GENJRNL.DAT");
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        std::istringstream ok("answer OK\nanswer OK\nclick cmdOk\n");
        RunScenario(d, ok, out, nullptr, false);
        ::setrlimit(RLIMIT_FSIZE, &old_limit);
        const char* error = held ? "Permission Denied. You Must Abort!." : "Disk is Full.You Must Abort!.";
        EXPECT_TRUE(NotSavedAfter(d.Boxes(), error)) << out.str();
        CloseAllFiles();
        EXPECT_EQ(FolderBytes(folder.path()), before);
    }
}

// The journal on a device that takes no writes: at the commit the tickets and the vendor,
// written before it, are put back; the error trap's message, that the payment was not saved, and
// nothing written.
TEST_F(LedgerPaymentTest, AFailedPostingAtTheCommitPutsTheTicketsAndVendorBack) {
    BuildYard();
    std::filesystem::remove(yard.ledger_folder() + "GENJRNL.DAT");
    std::filesystem::create_symlink("/dev/full", yard.ledger_folder() + "GENJRNL.DAT");
    const std::string tickets = yard.ReadRecordBytes("TICKET.DAT", 164 * 3, 1);
    const std::string vendor = Record("VENDOR.DAT", 157, 1);
    Run(PaymentLines("119", {{"2001", "", ""}}));
    std::istringstream in("answer OK\nanswer OK\nclick cmdOk\n");
    std::ostringstream out;
    RunScenario(driver, in, out, nullptr, false);
    EXPECT_TRUE(NotSavedAfter(driver.Boxes(), "Disk is Full.You Must Abort!.")) << out.str();
    CloseAllFiles();
    EXPECT_EQ(yard.ReadRecordBytes("TICKET.DAT", 164 * 3, 1), tickets);
    EXPECT_EQ(Record("VENDOR.DAT", 157, 1), vendor);
    std::filesystem::remove(yard.ledger_folder() + "GENJRNL.DAT");
}

}  // namespace
}  // namespace corvane::testing
