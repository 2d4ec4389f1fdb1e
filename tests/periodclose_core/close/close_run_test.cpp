// A whole close on a small demo yard, both roads: the new period stored, every lot rolled once
// with its audit line, the audit trail's bytes as the printer gets them; the printer that cannot
// be opened and a second run at the same time leave every file as it was; a spooler failure
// after the start completes the close and keeps the audit trail.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "close_fixture.h"
#include <cmath>

#include "common/ledger/journal_files.h"
#include "common/records/codecs.h"
#include "common/settings/date_master.h"
#include "common/text/day_numbers.h"
#include "common/text/lenient_dates.h"
#include "lots/lot_records.h"
#include "periodclose_core/close/audit_trail.h"
#include "platform/files/write_faults.h"
#include "platform/print/printer_list.h"
#include "platform/print/recording_print_services.h"
#include "platform/print/report_job.h"
#include "platform/runtime/msgbox.h"

namespace corvane::testing {
namespace {

std::string PrinterCode(const std::string& folder, int record) {
    std::string bytes = ReadRecordBytes(folder, {"PCODES.DAT", 32, Access::Read, Share::Default}, record);
    return bytes.substr(0, bytes.find('\0'));
}

std::vector<std::string> PageTexts(const PageDocument& document) {
    std::vector<std::string> texts;
    for (size_t p = 0; p < document.pages.size(); ++p) {
        if (p > 0) texts.push_back("\f");
        for (const auto& line : document.pages[p].lines) texts.push_back(line.text);
    }
    return texts;
}

class PeriodClose : public ::testing::Test {
protected:
    void SetUp() override { printers.SetPrinters({"Dot", "Laser"}); printers.SetDefaultPrinter("Laser"); }
    ScopedRecordingPrintServices printers;
    ScopedRecordingMessageBoxes boxes;
    CloseYard yard;
};

TEST_F(PeriodClose, CurrentRoadBillsRollsPrintsRawAndStoresTheNewPeriod) {
    const auto ids = yard.ListedIds();
    ASSERT_GT(ids.size(), 30u);
    const CloseOutcome outcome = yard.Run(CloseRoad::Current);
    ASSERT_EQ(outcome.end, CloseEnd::Completed) << outcome.message;
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.lots_rolled, static_cast<int>(ids.size()));
    EXPECT_GT(outcome.billing.invoices, 0);
    EXPECT_EQ(yard.DateMasterRecord(2), "04-01-11");
    EXPECT_EQ(yard.DateMasterRecord(3), "04-30-11");

    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    EXPECT_EQ(printers.raw_jobs()[0].printer, "Dot");
    EXPECT_EQ(printers.raw_jobs()[0].title, "AAAAAA");
    // Font size 10: the control string of "T", PCODES.DAT record 2.
    EXPECT_EQ(printers.raw_jobs()[0].bytes, RawAuditBytes(PrinterCode(yard.folder(), 2), AuditLines(ids, true)));
    EXPECT_FALSE(std::filesystem::exists(yard.folder() + "ACCTLIST.RPT"));
    // The billing pass shows the lots it bills, then the roll-forward every lot it rolls, in order.
    ASSERT_GE(yard.shown.size(), ids.size());
    EXPECT_EQ(std::vector<std::string>(yard.shown.end() - ids.size(), yard.shown.end()), ids);
    EXPECT_TRUE(boxes.shown().empty());
}

// The books after a whole close: the journal lines the close posted (165-byte lines after the
// header record) carry as much in debits as in credits, to the cent.
TEST_F(PeriodClose, TheJournalBalancesAfterAWholeClose) {
    const std::string journal_path = LedgerFolder(yard.folder()) + "GENJRNL.DAT";
    const std::string before = ReadBytes(journal_path);
    const CloseOutcome outcome = yard.Run(CloseRoad::Current);
    ASSERT_EQ(outcome.end, CloseEnd::Completed) << outcome.message;
    const std::string journal = ReadBytes(journal_path);
    ASSERT_EQ(journal.size() % 165, 0u);
    const size_t first_new = std::max<size_t>(before.size() / 165, 1);
    ASSERT_GT(journal.size() / 165, first_new) << "the close posted no journal line";
    int64_t debit_cents = 0, credit_cents = 0;
    for (size_t line = first_new; line < journal.size() / 165; ++line) {
        const std::string bytes = journal.substr(line * 165, 165);
        const int64_t cents = std::llround(CVD(bytes.substr(16, 8)) * 100);
        ASSERT_TRUE(bytes[24] == 'D' || bytes[24] == 'C') << "line " << line + 1;
        (bytes[24] == 'D' ? debit_cents : credit_cents) += cents;
    }
    EXPECT_GT(debit_cents, 0);
    EXPECT_EQ(debit_cents, credit_cents);
}

TEST_F(PeriodClose, PagePrinterByTheStoredIndexInCourierNewBold) {
    yard.options.laser = true;
    yard.options.printer_index = "1";
    yard.options.font_size = 12;
    const auto ids = yard.ListedIds();
    ASSERT_EQ(yard.Run(CloseRoad::Current).end, CloseEnd::Completed);
    ASSERT_EQ(printers.page_documents().size(), 1u);
    const auto& printed = printers.page_documents()[0];
    EXPECT_EQ(printed.printer, "Laser");
    std::vector<std::string> expected{""};
    for (const auto& line : AuditLines(ids, true)) expected.push_back(line);
    expected.pop_back();  // a page break right before the end adds no page
    EXPECT_EQ(PageTexts(printed.document), expected);
    const PageFont& font = printed.document.pages[0].lines.back().font;
    EXPECT_EQ(font.name, "Courier New");
    EXPECT_EQ(font.size, 12);
    EXPECT_TRUE(font.bold);
}

TEST_F(PeriodClose, AnAuditTrailNotAskedForIsNeitherWrittenNorPrinted) {
    yard.options.audit = false;
    ASSERT_EQ(yard.Run(CloseRoad::Current).end, CloseEnd::Completed);
    EXPECT_TRUE(printers.raw_jobs().empty());
    EXPECT_TRUE(printers.page_documents().empty());
    EXPECT_FALSE(std::filesystem::exists(yard.folder() + "ACCTLIST.RPT"));
    EXPECT_EQ(yard.DateMasterRecord(2), "04-01-11");
}

// The printer is checked before the first write: nothing of the yard changes.
TEST_F(PeriodClose, APrinterThatCannotBeOpenedLeavesEveryFileAsItWas) {
    struct Case { const char* name; bool laser; const char* raw; const char* index; CloseRoad road; };
    for (const Case& c : {Case{"raw", false, "Nowhere", "0", CloseRoad::Current},
                          Case{"page index", true, "Dot", "7", CloseRoad::Current}}) {
        SCOPED_TRACE(c.name);
        CloseYard fresh;
        fresh.options.laser = c.laser;
        fresh.options.raw_printer = c.raw;
        fresh.options.printer_index = c.index;
        const auto before = Snapshot(fresh.folder());
        const CloseOutcome outcome = fresh.Run(c.road);
        EXPECT_EQ(outcome.end, CloseEnd::Refused);
        EXPECT_EQ(outcome.message, kPrinterNotRecognized);
        EXPECT_EQ(Snapshot(fresh.folder()), before);
    }
    printers.SetPrinters({});
    printers.SetDefaultPrinter("");
    const auto before = Snapshot(yard.folder());
    EXPECT_EQ(yard.Run(CloseRoad::Older).end, CloseEnd::Refused);
    EXPECT_EQ(Snapshot(yard.folder()), before);
    EXPECT_TRUE(printers.raw_jobs().empty());
}

TEST_F(PeriodClose, ASpoolerFailureAfterTheStartCompletesTheCloseAndKeepsTheAuditTrail) {
    const auto ids = yard.ListedIds();
    // The spooler refuses the job once the close has started (the printer opened for the check).
    yard.progress.show_lot = [&](const std::string&) { printers.FailRawJobAt(RawStep::Write); };
    const CloseOutcome outcome = yard.Run(CloseRoad::Current);
    ASSERT_EQ(outcome.end, CloseEnd::Completed);
    EXPECT_EQ(yard.DateMasterRecord(2), "04-01-11");
    EXPECT_EQ(yard.DateMasterRecord(3), "04-30-11");
    const std::string kept = DataFile(yard.folder(), "ACCTLIST.RPT");
    EXPECT_EQ(outcome.kept_audit_trail, kept);
    EXPECT_NE(outcome.message.find(kept), std::string::npos) << outcome.message;
    EXPECT_EQ(ReadBytes(kept), AuditFileBytes(AuditLines(ids, true)));
}

// The trail printed, but its file cannot be removed after the job (on either road): the close
// completes and says the trail was printed; the file stays where it is.
TEST_F(PeriodClose, ATrailPrintedWhoseFileCannotBeRemovedIsToldAsPrinted) {
    for (CloseRoad road : {CloseRoad::Current, CloseRoad::Older}) {
        SCOPED_TRACE(road == CloseRoad::Current ? "current road, raw" : "older road, page printer");
        printers.Clear();
        printers.AfterEachPrint([] { ArmWriteFault(1, WriteFaultAction::Fail); });  // the removal fails
        CloseYard closing;
        const CloseOutcome outcome = closing.Run(road);
        DisarmWriteFault();
        ASSERT_EQ(outcome.end, CloseEnd::Completed) << outcome.message;
        EXPECT_EQ(closing.DateMasterRecord(2), "04-01-11");
        const std::string trail = DataFile(closing.folder(), "ACCTLIST.RPT");
        EXPECT_EQ(outcome.message, "The period was closed and the audit trail printed, but its file could not be "
                                   "removed (run-time error 57: Device I/O error). It is still in " + trail +
                                   " and need not be printed again.");
        EXPECT_EQ(outcome.kept_audit_trail, "");
        EXPECT_TRUE(std::filesystem::exists(trail));
        EXPECT_EQ(printers.raw_jobs().size() + printers.page_documents().size(), 1u);
    }
}

// The audit trail file is claimed for the run: another process holding it (a second close, or
// the ticket report printing) refuses the run before anything is written.
TEST_F(PeriodClose, ASecondRunAtTheSameTimeIsRefused) {
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Holds the audit trail until the parent writes to the pipe or closes it.
        close(ready[0]);
        close(done[1]);
        AuditTrail held(yard.folder());
        char c = 'x';
        if (write(ready[1], &c, 1) != 1) _exit(2);
        (void)!read(done[0], &c, 1);
        _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    struct Reap {
        int done_fd, ready_fd;
        pid_t child;
        int status = -1;
        void Release() {
            if (done_fd < 0) return;
            close(done_fd);
            close(ready_fd);
            done_fd = -1;
            waitpid(child, &status, 0);
        }
        ~Reap() { Release(); }
    } reap{done[1], ready[0], child};
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    const auto before = Snapshot(yard.folder());
    const CloseOutcome outcome = yard.Run(CloseRoad::Current);
    EXPECT_EQ(outcome.end, CloseEnd::Refused);
    EXPECT_EQ(outcome.message, kCloseAlreadyRunning);
    EXPECT_EQ(Snapshot(yard.folder()), before);
    reap.Release();
    EXPECT_EQ(WEXITSTATUS(reap.status), 0);
    // Once the other run is over, the close goes through.
    EXPECT_EQ(yard.Run(CloseRoad::Current).end, CloseEnd::Completed);
}

TEST_F(PeriodClose, OlderRoadRollsWithoutBillingAndPrintsOnTheDefaultPrinter) {
    const auto ids = yard.ListedIds();
    const std::string statements = ReadBytes(DataFile(yard.folder(), "STATMENT.DAT"));
    const std::string invoices = ReadBytes(DataFile(yard.folder(), "NXTINVC.DAT"));
    const CloseOutcome outcome = yard.Run(CloseRoad::Older);
    ASSERT_EQ(outcome.end, CloseEnd::Completed) << outcome.message;
    EXPECT_EQ(outcome.lots_rolled, static_cast<int>(ids.size()));
    EXPECT_EQ(outcome.billing.accounts, 0);
    EXPECT_EQ(ReadBytes(DataFile(yard.folder(), "STATMENT.DAT")), statements);
    EXPECT_EQ(ReadBytes(DataFile(yard.folder(), "NXTINVC.DAT")), invoices);
    EXPECT_EQ(yard.DateMasterRecord(2), "04-01-11");
    EXPECT_EQ(yard.DateMasterRecord(3), "04-30-11");
    EXPECT_TRUE(printers.raw_jobs().empty());
    ASSERT_EQ(printers.page_documents().size(), 1u);
    const auto& printed = printers.page_documents()[0];
    EXPECT_EQ(printed.printer, "Laser");
    std::vector<std::string> expected{""};
    for (const auto& line : AuditLines(ids, false)) expected.push_back(line);
    EXPECT_EQ(PageTexts(printed.document), expected);
    // Dot matrix chosen: the page printer's font is "Courier 10 cpi" at size 10, not bold.
    const PageFont& font = printed.document.pages[0].lines.back().font;
    EXPECT_EQ(font.name, "Courier 10 cpi");
    EXPECT_EQ(font.size, 10);
    EXPECT_FALSE(font.bold);
    EXPECT_FALSE(std::filesystem::exists(yard.folder() + "ACCTLIST.RPT"));
}

TEST_F(PeriodClose, OlderRoadWithoutAuditPrintsOneEmptyLine) {
    yard.options.audit = false;
    ASSERT_EQ(yard.Run(CloseRoad::Older).end, CloseEnd::Completed);
    ASSERT_EQ(printers.page_documents().size(), 1u);
    EXPECT_EQ(PageTexts(printers.page_documents()[0].document), std::vector<std::string>{""});
}

// Two closes in a row: the second closes the period the first opened.
TEST_F(PeriodClose, TwoClosesInARow) {
    ASSERT_EQ(yard.Run(CloseRoad::Current).end, CloseEnd::Completed);
    // The days of April as the feeding programs would have marked them.
    for (int16_t d = DayNumber("04-01-11"); d <= DayNumber("04-30-11"); ++d) {
        std::string date = DayToDateI(d);
        date[2] = date[5] = '-';
        WriteRecordBytes(yard.folder(), {"CALENDAR.DAT", 9, Access::ReadWrite, Share::Default}, d, date + "Y");
    }
    const auto ids = yard.ListedIds();
    printers.Clear();
    yard.options.new_start = "05-01-11";
    yard.options.new_end = "05-15-11";
    ASSERT_EQ(yard.Run(CloseRoad::Current).end, CloseEnd::Completed);
    EXPECT_EQ(yard.DateMasterRecord(2), "05-01-11");
    EXPECT_EQ(yard.DateMasterRecord(3), "05-15-11");
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    EXPECT_EQ(printers.raw_jobs()[0].bytes,
              RawAuditBytes(PrinterCode(yard.folder(), 2), AuditLines(ids, true, "04-01-11", "04-30-11")));
}

// The edition says, for each road, which roll-forward runs, in what journal lines and where its
// amounts go: the run makes the road's destination once and sends it every billing record.
TEST_F(PeriodClose, EachRoadTakesItsRollAndItsDestinationFromTheEdition) {
    struct Made {
        const RollEdition* roll;
        JournalLines lines;
        int records = 0;
    };
    std::vector<Made> made;
    made.reserve(2);  // each destination counts into its own entry
    class Counting : public LedgerBatchAmounts {
    public:
        Counting(const std::string& folder, const RollEdition& roll, FixedAccounts fixed, JournalLines lines,
                 int& records)
            : LedgerBatchAmounts(folder, roll, std::move(fixed), lines), records_(records) {}
        void PostRecord() override {
            ++records_;
            LedgerBatchAmounts::PostRecord();
        }

    private:
        int& records_;
    };
    const PeriodAmountsFactory counting = [&](PeriodAmountsSetup setup) {
        EXPECT_EQ(setup.processing_date, ReadDateMaster(yard.folder(), Access::Read).processing);
        EXPECT_EQ(setup.class_name, "Pens 1-40 ");
        made.push_back({setup.roll, setup.lines});
        // The destination keeps to current lines, whatever the road says.
        return std::make_unique<Counting>(setup.data_folder, *setup.roll, std::move(setup.fixed),
                                          JournalLines::Current, made.back().records);
    };
    yard.options.class_name = "Pens 1-40 ";
    // A new journal takes either format's lines, so the close that names the older lines is not
    // refused before the destination posts current ones.
    std::filesystem::remove(yard.folder() + "LEDGER/GENJRNL.DAT");
    yard.edition.current = {&kLedgerOlderRoad, JournalLines::Older, counting};
    yard.edition.older = {&kLedgerEdition, JournalLines::Current, counting};

    ASSERT_EQ(yard.Run(CloseRoad::Current).end, CloseEnd::Completed);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].roll, &kLedgerOlderRoad);
    EXPECT_EQ(made[0].lines, JournalLines::Older);
    EXPECT_GT(made[0].records, 0);

    printers.Clear();
    yard.options.new_start = "05-01-11";
    yard.options.new_end = "05-15-11";
    for (int16_t d = DayNumber("04-01-11"); d <= DayNumber("04-30-11"); ++d) {
        std::string date = DayToDateI(d);
        date[2] = date[5] = '-';
        WriteRecordBytes(yard.folder(), {"CALENDAR.DAT", 9, Access::ReadWrite, Share::Default}, d, date + "Y");
    }
    ASSERT_EQ(yard.Run(CloseRoad::Older).end, CloseEnd::Completed);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].roll, &kLedgerEdition);
    EXPECT_EQ(made[1].lines, JournalLines::Current);
    EXPECT_GT(made[1].records, 0);
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

void InterfaceOff(const std::string& folder) {
    const RecordPlace system{"SYSTEM.DAT", 256, Access::ReadWrite, Share::Default};
    std::string record = ReadRecordBytes(folder, system, 1);
    record[254] = 'N';
    WriteRecordBytes(folder, system, 1, record);
}

// The month key records of MONTHPNT.DAT.
std::vector<std::string> MonthKeys(const std::string& folder) {
    std::vector<std::string> keys;
    const std::string bytes = ReadBytes(folder + "MONTHPNT.DAT");
    for (size_t at = 0; at + 32 <= bytes.size(); at += 32) keys.push_back(bytes.substr(at, 8));
    return keys;
}

// A close a whole year after the last one opens the new month: month and year are compared.
// Both editions' frames do so.
TEST_F(PeriodClose, ACloseAYearLaterOpensTheNewMonth) {
    for (bool quicken : {false, true}) {
        SCOPED_TRACE(quicken ? "Quicken" : "ledger");
        CloseYard fresh;
        if (quicken) {
            fresh.UseQuickenEdition();
            InterfaceOff(fresh.folder());
        }
        fresh.options.new_start = "03-01-12";
        fresh.options.new_end = "03-31-12";
        const auto before = MonthKeys(fresh.folder());
        ASSERT_EQ(fresh.Run(CloseRoad::Current).end, CloseEnd::Completed);
        auto after = MonthKeys(fresh.folder());
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.back(), "03-01-12");
        EXPECT_EQ(fresh.DateMasterRecord(2), "03-01-12");
    }
}

// The closed period's work files in the data folder after each edition's close on each road: its
// MMDD + "TEMP.DAT" files always go, and its six per-day feeding work files too, except on the
// ledger edition's "NO" road, which leaves them; days outside the closed period keep theirs.
TEST_F(PeriodClose, WhichOfTheClosedPeriodsWorkFilesStayOnEachEditionAndRoad) {
    const char* const feeding[] = {"TFED", "TFEE", "TPTD", "FPTD", "FPTS", "FEED"};
    struct Case {
        bool quicken;
        CloseRoad road;
        bool feeding_files_stay;
    } cases[] = {
        {false, CloseRoad::Current, false},
        {false, CloseRoad::Older, true},
        {true, CloseRoad::Current, false},
        {true, CloseRoad::Older, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quicken ? "Quicken" : "ledger") + (c.road == CloseRoad::Current ? " YES" : " NO"));
        CloseYard fresh;
        if (c.quicken) {
            fresh.UseQuickenEdition();
            InterfaceOff(fresh.folder());
        }
        std::vector<std::string> feeding_files, temp_files, other_days;
        for (const char* day : {"0301", "0316", "0320", "0331"}) {
            for (const char* kind : feeding) feeding_files.push_back(day + std::string(kind) + ".DAT");
            temp_files.push_back(day + std::string("TEMP.DAT"));
        }
        for (const char* kind : feeding) other_days.push_back("0401" + std::string(kind) + ".DAT");
        other_days.push_back("0401TEMP.DAT");
        for (const auto* names : {&feeding_files, &temp_files, &other_days})
            for (const auto& name : *names) std::ofstream(fresh.folder() + name) << "filler\r\n";
        ASSERT_EQ(fresh.Run(c.road).end, CloseEnd::Completed);
        for (const auto& name : feeding_files)
            EXPECT_EQ(std::filesystem::exists(fresh.folder() + name), c.feeding_files_stay) << name;
        for (const auto& name : temp_files) EXPECT_FALSE(std::filesystem::exists(fresh.folder() + name)) << name;
        for (const auto& name : other_days) EXPECT_TRUE(std::filesystem::exists(fresh.folder() + name)) << name;
    }
}

// The Quicken edition prints its audit trail on the program's current printer (the print dialog
// chooses it): the raw job goes to its device name whatever default printer is stored, and a
// current printer that cannot be opened refuses the close before anything is written, on the
// "YES" road before the billing pass.
TEST_F(PeriodClose, QuickenAuditTrailGoesToTheCurrentPrinter) {
    yard.UseQuickenEdition();
    InterfaceOff(yard.folder());
    yard.options.raw_printer = "Laser";  // the stored default printer, not used by this edition
    ASSERT_TRUE(SelectPrinterByName("Dot"));
    const auto ids = yard.ListedIds();
    ASSERT_EQ(yard.Run(CloseRoad::Current).end, CloseEnd::Completed);
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    EXPECT_EQ(printers.raw_jobs()[0].printer, "Dot");
    EXPECT_EQ(printers.raw_jobs()[0].bytes, RawAuditBytes(PrinterCode(yard.folder(), 2), AuditLines(ids, true)));

    for (bool laser : {false, true}) {
        SCOPED_TRACE(laser ? "page printer" : "raw");
        CloseYard fresh;
        fresh.UseQuickenEdition();
        fresh.options.laser = laser;
        printers.SetPrinters({"Dot", "Laser", "Gone"});
        ASSERT_TRUE(SelectPrinterByName("Gone"));
        printers.SetPrinters({"Dot", "Laser"});  // taken away after the clerk chose it
        const auto before = Snapshot(fresh.folder());
        const CloseOutcome outcome = fresh.Run(CloseRoad::Current);
        EXPECT_EQ(outcome.end, CloseEnd::Refused);
        EXPECT_EQ(outcome.message, kPrinterNotRecognized);
        EXPECT_EQ(Snapshot(fresh.folder()), before);
        // The older road prints on the current printer too.
        EXPECT_EQ(fresh.Run(CloseRoad::Older).end, CloseEnd::Refused);
        EXPECT_EQ(Snapshot(fresh.folder()), before);
    }
}

}  // namespace
}  // namespace corvane::testing
