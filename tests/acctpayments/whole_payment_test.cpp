// A whole payment through the screens on a small lot yard: Ok lists the payer's open items,
// the clerk spreads the check (the refusals on the way), Save posts it and closes the form,
// and Exit prints the register's grand total. Checked in the billing record, the cattle note,
// PAYMENTS.DAT, the register's raw jobs and QARPAYMT.IIF.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "acctpayments_fixture.h"
#include "lots/lot_files.h"
#include "lots/period_records.h"
#include "support/iif_reader.h"

namespace corvane::testing {
namespace {

// Fixture for a whole payment run through the screens. The tests drive it with the base's Run,
// program, printers, yard and out, and read the data folder's files back.
class WholePayment : public PaymentScreen {
protected:
    // BuildLotPaymentYard fills the yard and returns the cattle note's record number. It is kept
    // so the Save test can read that note back after posting.
    WholePayment() { note_record = BuildLotPaymentYard(yard); }

    // Reads a data file whole, in binary, so that its \r\n line ends reach the checks unchanged.
    std::string FileText(const std::string& name) const {
        std::ifstream in(DataFile(folder(), name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int32_t note_record = 0;
};

// A check of 100.00 from account A, its open items listed.
const char* kOkScript =
    "type Text1 A\nkey Enter\ntype Text2 5678\nkey Enter\ntype txtAmnt 100\nclick SSCommand2\n";

// A 100.00 check from account A: Ok lists four items, all of lot 1001. In column 0 is the lot, in
// 1 the description, in 5 an amount and in 7 the kind letter. Column 3 shows nothing applied yet.
TEST_F(WholePayment, OkListsTheOpenItemsOfThePayersLots) {
    ASSERT_TRUE(Run(kOkScript)) << out.str();
    auto& a2 = program.PaymentMenuA2;
    ASSERT_TRUE(a2.IsVisible());
    EXPECT_EQ(a2.Label4.Caption(), "PAYMENT on 03-17-2011 -- Check #5678 Acct A    ALPHA");
    EXPECT_EQ(a2.sicrEdit1.Text(), " 100.00");
    ASSERT_EQ(a2.SSDBGrid1.Rows(), 4);
    const char* items[][3] = {{"FEEDLOT CHARGES", " 75.00", "C"},
                              {"FEED FINANCE CHARGES", " 20.00", "F"},
                              {"NOTE#N1-PRINCIPLE", " 400.00", "P"},
                              {"NOTE#N1-INTEREST", " 5.00", "I"}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(a2.SSDBGrid1.CellText(r, 0), "1001    ");
        EXPECT_EQ(a2.SSDBGrid1.CellText(r, 1), items[r][0]);
        EXPECT_EQ(a2.SSDBGrid1.CellText(r, 5), items[r][1]);
        EXPECT_EQ(a2.SSDBGrid1.CellText(r, 7), items[r][2]);
        EXPECT_EQ(a2.SSDBGrid1.CellText(r, 3), " 0.00");
    }
    // The cursor is left in the to-pay column, the one the scripts type into as column 4.
    EXPECT_EQ(a2.SSDBGrid1.Col(), paycol::ToPay);
    // Exit leaves without posting and empties the entry screen.
    ASSERT_TRUE(Run("click SSCommand1\nexpect Text1 \"\"\nexpect Text2 \"\"\nexpect txtAmnt \"\"\nexpect Text3 ????????\n"))
        << out.str();
    // Exit before any Save never creates PAYMENTS.DAT.
    EXPECT_FALSE(a2.IsLoaded());
    EXPECT_FALSE(std::filesystem::exists(DataFile(folder(), "PAYMENTS.DAT")));
}

// The trace: 60 on row 0 is accepted, leaving 40.00. Then 50 on row 1 exceeds the 40 left, so
// INVALID AMOUNT is shown and the figures stay. Then 150 replaces row 0's 60, so OVER PAID THIS
// LOT is shown, and the 60 no longer counts: 100.00 is left, 0.00 paid. Save then refuses while
// the 100.00 is not disbursed.
TEST_F(WholePayment, RefusalsLeaveTheFiguresOfTheAcceptedAmountsAndSaveWaitsForTheWholeCheck) {
    ASSERT_TRUE(Run(std::string(kOkScript) +
                    "cell SSDBGrid1 0 4\nkeys 60\nkey Enter\n"
                    "expect sicrEdit1 \" 40.00\"\nexpect sicrEdit2 \" 60.00\"\nexpect sicrEdit3 \" 60.00\"\n"
                    "cell SSDBGrid1 1 4\nkeys 50\nanswer OK\nkey Enter\nexpect-msg \"INVALID AMOUNT\"\n"
                    "expect sicrEdit1 \" 40.00\"\nexpect sicrEdit2 \" 60.00\"\n"
                    // A refused amount in place of the accepted 60.00 takes the 60.00 out.
                    "cell SSDBGrid1 0 4\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
                    "keys 150\nanswer OK\nkey Enter\nexpect-msg \"OVER PAID THIS LOT\"\n"
                    "expect sicrEdit1 \" 100.00\"\nexpect sicrEdit2 \" 0.00\"\nexpect sicrEdit3 \" 0.00\"\n"
                    "answer OK\nclick SSCommand2\nexpect-msg \"ALL MONEY HAS NOT BEEN DISBURSED\"\n"))
        << out.str();
    // After the refusals both typed cells are blank and the form stays open. Nothing is posted,
    // and ChargePaid keeps the 2500 the yard was built with.
    auto& grid = program.PaymentMenuA2.SSDBGrid1;
    EXPECT_EQ(grid.CellText(0, 3), " 0.00");
    EXPECT_EQ(grid.CellText(0, 4), "");
    EXPECT_EQ(grid.CellText(1, 4), "");
    EXPECT_TRUE(program.PaymentMenuA2.IsVisible());
    EXPECT_EQ(yard.RecordCount(kPaymentFile), 0);
    EXPECT_EQ(yard.Get<LotInfoRecord>(kLotInfoFile, 1).ChargePaid, (ThreeSlot{2500, 0, 0}));
    // The header lines of the export are written even by a refused Save.
    const std::vector<IifLine> iif = ReadIif(FileText("QARPAYMT.IIF"));
    // These three lines are only the export's header (!TRNS, !SPL, !ENDTRNS).
    ASSERT_EQ(iif.size(), 3u);
    EXPECT_EQ(iif[0][0], "!TRNS");
}

// The script pays 60 on charges, 20 on feed finance and 20 on row 3, the note interest. Together
// they use the whole 100.00, so focus moves to Save. The Save then clears the entry screen.
TEST_F(WholePayment, SavePostsTheRowsPrintsTheRegisterAndClosesTheForm) {
    ASSERT_TRUE(Run(std::string(kOkScript) +
                    "cell SSDBGrid1 0 4\nkeys 60\nkey Enter\n"
                    "cell SSDBGrid1 1 4\nkeys 20\nkey Enter\n"
                    "cell SSDBGrid1 3 4\nkeys 20\nkey Enter\n"
                    "expect-focus SSCommand2\nexpect sicrEdit1 \" 0.00\"\n"
                    "click SSCommand2\n"
                    "expect-focus Text1\nexpect Text1 \"\"\nexpect Text3 ????????\n"))
        << out.str();
    EXPECT_FALSE(program.PaymentMenuA2.IsLoaded());

    const LotInfoRecord info = yard.Get<LotInfoRecord>(kLotInfoFile, 1);
    // 2500 before plus the 60.00 paid gives 8500.
    EXPECT_EQ(info.ChargePaid, (ThreeSlot{8500, 0, 0}));
    EXPECT_EQ(info.FeedFinancePaid, (ThreeSlot{2000, 0, 0}));
    // The 20.00 on note interest shows up twice: in the lot's CattleFinancePaid and in the note's
    // NoteInterestReceived.
    EXPECT_EQ(info.CattleFinancePaid, (ThreeSlot{2000, 0, 0}));
    const CattleNoteRecord note = yard.Get<CattleNoteRecord>(kCattleNoteChainFile, note_record);
    EXPECT_EQ(note.NoteInterestReceived, (ThreeSlot{2000, 0, 0}));
    // There is one record per row with an amount, in grid order C, F, I. Each PayPrevious points
    // to the record before it, 0 for the first. PaymentHead holds the last one, 3, so the chain
    // runs back from the head.
    ASSERT_EQ(yard.RecordCount(kPaymentFile), 3);
    EXPECT_EQ(info.PaymentHead, 3);
    const char* kinds = "CFI";
    const int32_t amounts[] = {6000, 2000, 2000};
    for (int n = 1; n <= 3; ++n) {
        const PaymentRecord p = yard.Get<PaymentRecord>(kPaymentFile, n);
        EXPECT_EQ(p.PayKind, std::string(1, kinds[n - 1]));
        EXPECT_EQ(p.PayAmount, amounts[n - 1]);
        EXPECT_EQ(p.PayAccount, 4);
        EXPECT_EQ(p.PayCheckNo, "5678  ");
        EXPECT_EQ(p.PayPrevious, n - 1);
        EXPECT_EQ(p.PayInfoRecord, 1);
    }

    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    const RecordedRawJob& job = printers.raw_jobs()[0];
    EXPECT_EQ(job.printer, "yard-office");
    EXPECT_EQ(job.title, "AAAAAA");
    EXPECT_NE(job.bytes.find("03/17/11 1001      5678          60.00  Paid on Lot charges A    ALPHA\r\n"),
              std::string::npos)
        << job.bytes;
    // The check total line: 26 spaces, then 100.00 right-aligned.
    EXPECT_NE(job.bytes.find(std::string(26, ' ') + "      100.00\r\n"), std::string::npos) << job.bytes;
    EXPECT_FALSE(std::filesystem::exists(DataFile(folder(), "ACCPLIST.RPT")));

    // One transaction a kind, each balanced.
    const std::vector<IifLine> iif = ReadIif(FileText("QARPAYMT.IIF"));
    // Three header lines, plus three lines for each of the three transactions, one per kind of lot
    // 1001.
    ASSERT_EQ(iif.size(), 3u + 3 * 3);
    for (size_t t = 3; t < iif.size(); t += 3) {
        ASSERT_EQ(iif[t][0], "TRNS");
        ASSERT_EQ(iif[t + 1][0], "SPL");
        EXPECT_EQ(iif[t + 2][0], "ENDTRNS");
        // A TRNS amount and its SPL amount sum to zero, so each transaction balances. Field 6
        // carries the lot id.
        EXPECT_EQ(std::stod(iif[t][4]) + std::stod(iif[t + 1][4]), 0.0);
        EXPECT_EQ(iif[t][6].substr(0, 4), "1001");
    }

    // Exit ends the register with the grand total and ends the program.
    ASSERT_TRUE(Run("click SSCommand3\nexpect-ended\n")) << out.str();
    // Exit adds a second raw job holding only the grand total.
    ASSERT_EQ(printers.raw_jobs().size(), 2u);
    EXPECT_NE(printers.raw_jobs()[1].bytes.find("GRAND TOTAL PAID                100.00\r\n"), std::string::npos)
        << printers.raw_jobs()[1].bytes;
}

TEST_F(WholePayment, APostedPaymentWhoseRegisterDidNotPrintIsNotPostedAgain) {
    // Both answer OK lines are queued before Save, one for each of the two messages it shows.
    printers.SetPrinters({"laser-2"});  // the default printer "yard-office" is gone
    ASSERT_TRUE(Run(std::string(kOkScript) +
                    "cell SSDBGrid1 0 4\nkeys 100\nkey Enter\n"
                    "answer OK\nanswer OK\nclick SSCommand2\n"
                    "expect-msg \"The Printer Name you typed wasn't recognized.\"\n"
                    "expect-msg \"The payments are posted. Their register was not printed: it stays in ACCPLIST.RPT "
                    "in the data folder and is printed with the next register.\"\n"
                    "expect-focus Text1\n"))
        << out.str();
    // The form is closed: its rows cannot be saved a second time.
    EXPECT_FALSE(program.PaymentMenuA2.IsLoaded());
    // The payment is posted once: one record, and ChargePaid is 2500 + 10000 = 12500. The register
    // stays in ACCPLIST.RPT, and no raw job is recorded.
    EXPECT_EQ(yard.RecordCount(kPaymentFile), 1);
    EXPECT_EQ(yard.Get<LotInfoRecord>(kLotInfoFile, 1).ChargePaid, (ThreeSlot{12500, 0, 0}));
    EXPECT_NE(FileText("ACCPLIST.RPT").find("100.00  Paid on Lot charges A    ALPHA"), std::string::npos);
    EXPECT_TRUE(printers.raw_jobs().empty());
}

// The first Save prints (one job). With the printer then gone, Exit reports it and stays on the
// entry screen, with the grand total written into ACCPLIST.RPT. Once the printer is back, a second
// Exit prints that file and ends the program.
TEST_F(WholePayment, ExitWithAPrinterNotRecognizedKeepsTheProgramRunningAndASecondExitPrints) {
    ASSERT_TRUE(Run(std::string(kOkScript) + "cell SSDBGrid1 0 4\nkeys 100\nkey Enter\nclick SSCommand2\n")) << out.str();
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    printers.SetPrinters({"laser-2"});
    ASSERT_TRUE(Run("answer OK\nclick SSCommand3\nexpect-msg \"The Printer Name you typed wasn't recognized.\"\n"
                    "expect PaymentMenuA.Text3 ????????\n"))
        << out.str();
    EXPECT_NE(FileText("ACCPLIST.RPT").find("GRAND TOTAL PAID"), std::string::npos);
    printers.SetPrinters({"yard-office", "laser-2"});
    ASSERT_TRUE(Run("click SSCommand3\nexpect-ended\n")) << out.str();
    ASSERT_EQ(printers.raw_jobs().size(), 2u);
    EXPECT_NE(printers.raw_jobs()[1].bytes.find("GRAND TOTAL PAID                100.00\r\n"), std::string::npos)
        << printers.raw_jobs()[1].bytes;
}

// With optLaser set, Save prints nothing and gathers the register in ACCPLIST.RPT. Exit sends one
// page document holding the entry and the grand total, then removes the file.
TEST_F(WholePayment, OnALaserPrinterTheRegisterWaitsForExitAndPrintsOnThePagePrinter) {
    ASSERT_TRUE(Run("click optLaser\n" + std::string(kOkScript) +
                    "cell SSDBGrid1 0 4\nkeys 100\nkey Enter\nclick SSCommand2\nexpect-focus Text1\n"))
        << out.str();
    EXPECT_TRUE(printers.raw_jobs().empty());
    EXPECT_NE(FileText("ACCPLIST.RPT").find("100.00  Paid on Lot charges A    ALPHA"), std::string::npos);
    ASSERT_TRUE(Run("click SSCommand3\nexpect-ended\n")) << out.str();
    ASSERT_EQ(printers.page_documents().size(), 1u);
    std::string printed;
    for (const Page& page : printers.page_documents()[0].document.pages) {
        for (const PageLine& line : page.lines) printed += line.text + "\n";
    }
    EXPECT_NE(printed.find("100.00  Paid on Lot charges A    ALPHA"), std::string::npos) << printed;
    EXPECT_NE(printed.find("GRAND TOTAL PAID"), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists(DataFile(folder(), "ACCPLIST.RPT")));
}

// Day 9 on the calendar gives 03-09-2011. Choosing April keeps the entry date's day 17, which
// gives 04-17-2011. The printer chosen lands in txtPntr.
TEST_F(WholePayment, TheCalendarAndThePrinterSelectionWriteIntoTheEntryScreen) {
    ASSERT_TRUE(Run("click SSCommand4\nday CSCalendar1 9\nexpect-focus SSCommand4\nexpect CSDate 03-09-2011\n"
                    "click SSCommand4\nitem Combo1 April\nclick cmdExit\nexpect CSDate 04-17-2011\nexpect-focus CSDate\n"
                    "click SSCommand14\nitem Combo1 laser-2\nexpect PaymentMenuA.txtPntr laser-2\nclick cmdExit\n"
                    "click SSCommand3\nexpect-ended\n"))
        << out.str();
    // The stored printer name is laser-2, padded with spaces to 32 characters.
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 1), "laser-2" + std::string(25, ' '));
}

}  // namespace
}  // namespace corvane::testing
