// A whole close of the Quicken edition (periodclosebridge) on a small demo yard, the "YES" road:
// the billing pass starts TRANSACT.IIF and numbers every billed record, the roll-forward rolls
// every lot once and writes each record's transactions after the header, the drug-inventory
// adjustment goes to the general ledger in the older 160-byte lines, and the new period is
// stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "close_fixture.h"
#include "common/ledger/journal_files.h"
#include "common/records/codecs.h"
#include "platform/print/printer_list.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/mbf.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/number_text.h"
#include "support/iif_reader.h"

namespace corvane::testing {
namespace {

int64_t Cents(const std::string& amount) { return std::llround(Val(amount) * 100); }

double Mbf(const std::string& bytes) {
    MbfDouble mbf{};
    std::copy(bytes.begin(), bytes.end(), mbf.begin());
    return MbfToDouble(mbf);
}

class QuickenClose : public ::testing::Test {
protected:
    void SetUp() override {
        printers.SetPrinters({"Dot", "Laser"});
        printers.SetDefaultPrinter("Laser");
        yard.UseQuickenEdition();
        yard.options.class_name = "YARD";
        ASSERT_TRUE(SelectPrinterByName("Dot"));  // the program's current printer
    }
    int32_t InvoiceCounter() const {
        return CVL(ReadRecordBytes(yard.folder(), {"NXTINVC.DAT", 128, Access::Read, Share::Default}, 1).substr(0, 4));
    }

    ScopedRecordingPrintServices printers;
    ScopedRecordingMessageBoxes boxes;
    CloseYard yard;
};

TEST_F(QuickenClose, BillsAndRollsEveryLotOnceIntoABalancedIifJournal) {
    const auto ids = yard.ListedIds();
    ASSERT_GT(ids.size(), 30u);
    const int32_t counter_before = InvoiceCounter();
    const CloseOutcome outcome = yard.Run(CloseRoad::Current);
    ASSERT_EQ(outcome.end, CloseEnd::Completed) << outcome.message;
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(yard.DateMasterRecord(2), "04-01-11");
    EXPECT_EQ(yard.DateMasterRecord(3), "04-30-11");

    // Every lot rolled once: one audit line a lot, in lot order.
    EXPECT_EQ(outcome.lots_rolled, static_cast<int>(ids.size()));
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    const std::string& trail = printers.raw_jobs()[0].bytes;
    for (const std::string& id : ids) {
        const std::string line = "LOT " + id + " FORWARD BALANCED FOR PERIOD 03-01-11 through 03-31-11\r\n";
        const size_t at = trail.find(line);
        ASSERT_NE(at, std::string::npos) << id;
        EXPECT_EQ(trail.find(line, at + 1), std::string::npos) << id << " rolled twice";
    }

    // Every billed record numbered once: as many new numbers as invoices, none issued twice.
    EXPECT_GT(outcome.billing.invoices, 10);
    const int32_t counter_after = InvoiceCounter();
    EXPECT_EQ(counter_after - std::max(counter_before, 999), outcome.billing.invoices);

    // TRANSACT.IIF: its header, then transactions of TRNS, SPL and ENDTRNS lines, each of which
    // balances to the cent; each billing record's transactions lie together under its invoice
    // number, which the pass issued in this close.
    const auto lines = ReadIif(ReadBytes(yard.folder() + "TRANSACT.IIF"));
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[0].at(0), "!TRNS");
    EXPECT_EQ(lines[1].at(0), "!SPL");
    EXPECT_EQ(lines[2], IifLine{"!ENDTRNS"});
    std::set<std::string> finished;  // invoice numbers whose transactions are behind us
    std::string current;
    int transactions = 0;
    for (size_t k = 3; k < lines.size();) {
        ASSERT_EQ(lines[k].at(0), "TRNS") << "line " << k + 1;
        ASSERT_EQ(lines[k].size(), 9u) << "line " << k + 1;
        EXPECT_EQ(lines[k][1], "GENERAL JOURNAL");
        EXPECT_EQ(lines[k][6], "YARD");
        const std::string invoice = lines[k][7];
        const int number = static_cast<int>(Val(invoice));
        EXPECT_GT(number, std::max(counter_before, 999)) << "line " << k + 1;
        EXPECT_LE(number, counter_after) << "line " << k + 1;
        if (invoice != current) {
            EXPECT_TRUE(finished.insert(current).second || current.empty()) << "invoice " << current;
            EXPECT_EQ(finished.count(invoice), 0u) << "invoice " << invoice << " written in two places";
            current = invoice;
        }
        int64_t sum = Cents(lines[k][4]);
        size_t s = k + 1;
        for (; s < lines.size() && lines[s].at(0) == "SPL"; ++s) sum += Cents(lines[s].at(4));
        ASSERT_GT(s, k + 1) << "a transaction without a split at line " << k + 1;
        ASSERT_LT(s, lines.size());
        EXPECT_EQ(lines[s], IifLine{"ENDTRNS"}) << "line " << s + 1;
        EXPECT_EQ(sum, 0) << "the transaction at line " << k + 1 << " does not balance";
        ++transactions;
        k = s + 1;
    }
    EXPECT_GT(transactions, outcome.billing.invoices);

    // The general ledger's journal in the older lines: what the close posted balances.
    const std::string journal = ReadBytes(LedgerFolder(yard.folder()) + "GENJRNL.DAT");
    const int64_t count = std::llround(CVSFromMBF(journal.substr(0, 4)));
    int64_t debit = 0, credit = 0;
    for (int64_t r = 2; r <= count; ++r) {
        const std::string line = journal.substr(static_cast<size_t>(r - 1) * 160, 160);
        ASSERT_TRUE(line[21] == 'D' || line[21] == 'C') << "line " << r;
        (line[21] == 'D' ? debit : credit) += std::llround(Mbf(line.substr(13, 8)) * 100);
    }
    EXPECT_EQ(debit, credit);
}

// The "NO" road of the Quicken edition: no billing pass and no IIF line (TRANSACT.IIF as it
// was), every billing record's distributions posted to the general ledger in the older 160-byte
// lines, "A/R" with the record's invoice number as stored and "LOT " and the lot ID, balanced;
// the audit trail on the current printer's page printer; the new period stored.
TEST_F(QuickenClose, OlderRoadPostsEveryRecordInTheOlderJournalLines) {
    const std::string transact = yard.folder() + "TRANSACT.IIF";
    std::ofstream(transact, std::ios::binary) << "kept";
    const auto ids = yard.ListedIds();
    const CloseOutcome outcome = yard.Run(CloseRoad::Older);
    ASSERT_EQ(outcome.end, CloseEnd::Completed) << outcome.message;
    EXPECT_EQ(outcome.lots_rolled, static_cast<int>(ids.size()));
    EXPECT_EQ(outcome.billing.invoices, 0);
    EXPECT_EQ(ReadBytes(transact), "kept");
    EXPECT_EQ(yard.DateMasterRecord(2), "04-01-11");
    ASSERT_EQ(printers.page_documents().size(), 1u);
    EXPECT_EQ(printers.page_documents()[0].printer, "Dot");

    const std::string journal = ReadBytes(LedgerFolder(yard.folder()) + "GENJRNL.DAT");
    const int64_t count = std::llround(CVSFromMBF(journal.substr(0, 4)));
    ASSERT_GT(count, 20);
    ASSERT_EQ(journal.size(), static_cast<size_t>(count) * 160);
    int64_t debit = 0, credit = 0;
    int receivables = 0;
    std::set<std::string> lots;
    for (int64_t r = 2; r <= count; ++r) {
        const std::string line = journal.substr(static_cast<size_t>(r - 1) * 160, 160);
        ASSERT_TRUE(line[21] == 'D' || line[21] == 'C') << "line " << r;
        (line[21] == 'D' ? debit : credit) += std::llround(Mbf(line.substr(13, 8)) * 100);
        if (line.substr(0, 8) == "A/R     ") {
            ++receivables;
            ASSERT_EQ(line.substr(90, 4), "LOT ") << "line " << r;
            lots.insert(line.substr(94, 8));
        } else {
            EXPECT_EQ(line.substr(0, 8), "ADJUST  ") << "line " << r;
        }
    }
    EXPECT_EQ(debit, credit);
    EXPECT_GT(receivables, 10);
    for (const std::string& lot : lots) EXPECT_NE(std::find(ids.begin(), ids.end(), lot), ids.end()) << lot;
}

// An error whose answer leaves the billing pass: the close stops there, the clerk is back on
// the screen with the period not closed and TRANSACT.IIF as it was (the close is one unit of
// work: what it had begun to write is dropped, this run's header too).
TEST_F(QuickenClose, AnErrorThatLeavesThePassLeavesTheOldPeriodAndTransactAsItWas) {
    const std::string earlier = "!TRNS\t\r\nTRNS\tGENERAL JOURNAL\t\r\nENDTRNS\t\r\n";
    std::ofstream(yard.folder() + "TRANSACT.IIF", std::ios::binary) << earlier;
    // ACCTLIST.DAT slot 50 names account 50, beyond the yard's ACCOUNTS.DAT: it has no type.
    const RecordPlace list{"ACCTLIST.DAT", 250, Access::ReadWrite, Share::Default};
    std::string slots = ReadRecordBytes(yard.folder(), list, 1);
    slots.replace(245, 5, "X050:");
    WriteRecordBytes(yard.folder(), list, 1, slots);
    boxes.Answer(mb::No);  // "Subscript Out of Range. Continue?"
    const CloseOutcome outcome = yard.Run(CloseRoad::Current);
    EXPECT_EQ(outcome.end, CloseEnd::Left);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].prompt.rfind("Subscript Out of Range", 0), 0u) << boxes.shown()[0].prompt;
    EXPECT_EQ(outcome.lots_rolled, 0);
    EXPECT_EQ(yard.DateMasterRecord(2), "03-01-11");
    EXPECT_EQ(yard.DateMasterRecord(3), "03-31-11");
    EXPECT_EQ(ReadBytes(yard.folder() + "TRANSACT.IIF"), earlier);
}

}  // namespace
}  // namespace corvane::testing
