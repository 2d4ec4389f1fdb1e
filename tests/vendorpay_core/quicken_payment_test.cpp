// The Quicken edition's Ok: the check transaction appended to QCOMVPAY.IIF, read back with the
// strict reader and compared byte by byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/iif/iif_writer.h"
#include "common/ledger_fixture.h"
#include "payment_fixture.h"
#include "platform/files/file_size_limit.h"
#include "platform/files/other_program.h"
#include "support/iif_reader.h"
#include "support/raw_bytes.h"

namespace corvane::testing {
namespace {

class QuickenPaymentTest : public PaymentTest {
protected:
    std::string Export() const { return ReadBytes(dir.path() + "QCOMVPAY.IIF"); }
    bool Exported() const { return std::filesystem::exists(dir.path() + "QCOMVPAY.IIF"); }
    void Pay(const std::string& lines) { Run(lines + "click cmdOk\nexpect-focus txtVch\n", kQuickenPayments); }

    // The Ok while another program has `file` of the data folder open as given: the error
    // trap's message and that the payment was not saved, and the tickets and the vendor as they
    // were.
    void ExpectRefusedWhileAnotherProgramHas(const std::string& file, int length, Access access, Share share) {
        const std::string tickets = yard.ReadRecordBytes("TICKET.DAT", 164 * 3, 1);
        const std::string vendor = Record("VENDOR.DAT", 157, 1);
        OtherProgram other;
        ASSERT_EQ(other.Open(dir.path() + file, length, access, share), 0);
        try {
            Run(PaymentLines("119", {{"2001", "", ""}}) + "answer OK\nanswer OK\nclick cmdOk\n", kQuickenPayments);
        } catch (...) {
        }
        EXPECT_EQ(yard.ReadRecordBytes("TICKET.DAT", 164 * 3, 1), tickets);
        EXPECT_EQ(Record("VENDOR.DAT", 157, 1), vendor);
        EXPECT_TRUE(NotSavedAfter(driver.Boxes(), "Permission Denied. You Must Abort!."));
    }
};

const std::string kHeader = "!TRNS\tTRNSTYPE\tDATE\tACCNT\tNAME\tAMOUNT\tDOCNUM\tMEMO\tCLEAR\tTOPRINT\tADDR1\tADDR2\t\r\n"
                            "!SPL\tTRNSTYPE\tDATE\tACCNT\tNAME\tAMOUNT\tDOCNUM\tMEMO\tCLEAR\tQNTY\tINVITEM\t\r\n"
                            "!ENDTRNS\t\r\n";

// Two entries of 100.00 (CORN) and 50.25 (MILO): the check for 150.25 on the bank account, one
// split per commodity account with that account's total.
TEST_F(QuickenPaymentTest, TwoCommoditiesGiveOneSplitEachUnderOneCheck) {
    BuildYard();
    Pay(PaymentLines("150.25", {{"2001", "100", "UNDERPAID TICKET"}, {"2002", "", ""}}, "7001-LONG"));
    EXPECT_EQ(Export(), kHeader +
                            "TRNS\tCHECK\t03-17-11\tFarm Checking\tAGRI SUPPLY\t-150.25 \t7001-LONG\t\tN\tY\t100 MAIN ST\t"
                            "DODGE CITY, KS 67801\t\r\n"
                            "SPL\tCHECK\t03-17-11\tGrain Purchases:Corn\t\t 100 \t\t\tN\t\r\n"
                            "SPL\tCHECK\t03-17-11\tGrain Purchases:Milo\t\t 50.25 \t\t\tN\t\r\n"
                            "ENDTRNS\t\r\n");
    ReadIif(Export());
    // The tickets keep the check number cut to 6 characters; nothing reaches the ledger.
    EXPECT_EQ(RawText(Record("TICKET.DAT", 164, 1), 118, 6), "7001-L");
    EXPECT_EQ(RawLong(Record("VENDOR.DAT", 157, 1), 121), 50000 - 15025);
    EXPECT_EQ(LedgerRecords("GENJRNL.DAT", 165), 1);
    EXPECT_FALSE(std::filesystem::exists(yard.ledger_folder() + "BATCHA.DAT"));
    EXPECT_EQ(printers.page_documents().size(), 1u);
}

// A payment of exactly 1.00 on one commodity, into a file that exists but is empty: the header
// is written (an empty file could not be imported), and a second payment appends only.
TEST_F(QuickenPaymentTest, AnEmptyFileGetsTheHeaderOnceAndWholeAmountsHaveNoPoint) {
    BuildYard();
    WriteBytes(dir.path() + "QCOMVPAY.IIF", "");
    Pay(PaymentLines("1", {{"2001", "", ""}}, "8001"));
    Pay(PaymentLines("1", {{"2001", "", ""}}, "8002"));
    const std::vector<IifLine> lines = ReadIif(Export());
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0][0], "!TRNS");
    EXPECT_EQ(lines[3][5], "-1 ");
    EXPECT_EQ(lines[4][5], " 1 ");
    EXPECT_EQ(lines[6][6], "8002");
    EXPECT_EQ(lines[8], IifLine{"ENDTRNS"});
}

TEST_F(QuickenPaymentTest, TheChoiceNoOrTheInterfaceOffLeaveTheFileUntouched) {
    for (const char* how : {"choice", "interface"}) {
        SCOPED_TRACE(how);
        TempFolder folder;
        YardBuilder y(folder.path());
        BuildPaymentYard(y, std::string(how) == "interface" ? 'N' : 'Y');
        if (std::string(how) == "choice") y.ReportOption(217, 1, "2");
        Application a;
        a.SetDataFolder(folder.path());
        HeadlessDriver d(a);
        VendorPayment p(a, kQuickenPayments);
        std::istringstream in(PaymentLines("119", {{"2001", "", ""}}) + "click cmdOk\nexpect-focus txtVch\n");
        std::ostringstream out;
        EXPECT_TRUE(RunScenario(d, in, out, [&] { p.Start(); }, false)) << out.str();
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "QCOMVPAY.IIF"));
        EXPECT_EQ(RawLong(y.ReadRecordBytes("TICKET.DAT", 164, 1), 110), 11900);
        CloseAllFiles();
    }
}

// A vendor name holding a TAB and NULs: the columns stay in place.
TEST_F(QuickenPaymentTest, AFieldNeverShiftsTheColumns) {
    BuildYard();
    VendorRecord agri = MakeVendor("AGRI", std::string("AGRI\tSUPPLY\0\0", 13));
    agri.Outstanding = 50000;
    yard.PutVendorAt(1, agri);
    Pay(PaymentLines("119", {{"2001", "", ""}}));
    const std::vector<IifLine> lines = ReadIif(Export());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3].size(), 12u);
    EXPECT_EQ(lines[3][4], "AGRISUPPLY");
}

// QCOMMACT.DAT held by another program: the error trap's message, and every file as it was.
TEST_F(QuickenPaymentTest, ALockedAccountTableLeavesEveryFileUnchanged) {
    BuildYard();
    ExpectRefusedWhileAnotherProgramHas("QCOMMACT.DAT", 40, Access::ReadWrite, Share::LockReadWrite);
    EXPECT_FALSE(Exported());
}

// The export held by another workstation (a viewer that has it open): the payment is refused
// with the error trap's message and nothing is written, the export included.
TEST_F(QuickenPaymentTest, AnExportAnotherProgramHasOpenRefusesThePaymentWithNothingWritten) {
    BuildYard();
    WriteBytes(dir.path() + "QCOMVPAY.IIF", kHeader);
    ExpectRefusedWhileAnotherProgramHas("QCOMVPAY.IIF", 1, Access::Read, Share::Default);
    EXPECT_EQ(Export(), kHeader);
}

// No export yet and no room for it (a file size limit below the header and the check): the
// room is reserved in the export the payment's hold creates, so the payment is refused before
// its first write and the created export goes again.
TEST_F(QuickenPaymentTest, AnExportThePaymentCreatesHasItsRoomReservedFirst) {
    BuildYard();
    const std::string tickets = yard.ReadRecordBytes("TICKET.DAT", 164 * 3, 1);
    const std::string vendor = Record("VENDOR.DAT", 157, 1);
    const int status = RunWithFileSizeLimit(kHeader.size(), [&] {
        try {
            Run(PaymentLines("119", {{"2001", "", ""}}) + "answer OK\nanswer OK\nclick cmdOk\n", kQuickenPayments);
        } catch (...) {
        }
        return NotSavedAfter(driver.Boxes(), "Disk is Full.You Must Abort!.") ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(Exported());
    EXPECT_EQ(yard.ReadRecordBytes("TICKET.DAT", 164 * 3, 1), tickets);
    EXPECT_EQ(Record("VENDOR.DAT", 157, 1), vendor);
}

}  // namespace
}  // namespace corvane::testing
