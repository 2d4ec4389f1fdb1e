// The Save's posting: billing records with their aging, the cattle notes, PAYMENTS.DAT chained
// from each billing record, the check re-checked in cents, the unit of work that writes nothing
// on a failure, and a Save that never posts the same Ok twice.
#include "acctpayments_core/payment_save.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "acctpayments_core/aging.h"
#include "common/records/codecs.h"
#include "common/text/lenient_dates.h"
#include "common/trap/error_trap.h"
#include "payments_yard.h"
#include "platform/files/text_file.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/runtime_error.h"

namespace corvane::testing {
namespace {

class PaymentSaveTest : public PaymentsYard {
protected:
    // The Ok's rows with amounts typed into column 4, by row number.
    static std::vector<PaymentRow> Pay(std::vector<PaymentRow> rows, const std::vector<std::pair<int, std::string>>& amounts) {
        for (const auto& [row, amount] : amounts) rows[static_cast<size_t>(row)].to_pay = amount;
        return rows;
    }
    LotInfoRecord InfoAt(int32_t record) { return yard.Get<LotInfoRecord>(kLotInfoFile, record); }
    PaymentRecord PaymentAt(int32_t record) { return yard.Get<PaymentRecord>(kPaymentFile, record); }
    bool Exists(const std::string& name) { return FileExists(DataFile(folder(), name)); }
    static bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

    ScopedRecordingPrintServices printers;
};

TEST_F(PaymentSaveTest, TwoRowsOfOneBillingRecordChainAndAgeFromTheBalanceLessThisPeriodsReceipts) {
    std::vector<PaymentRow> rows;
    PaymentHeader h = Header(1, "50");
    h.print_register = false;
    PaymentRun run = RunAfterOk(h, rows);
    SaveOutcome out = SavePayment(run, Pay(rows, {{0, "30"}, {1, "20"}}), "yard-office");
    EXPECT_EQ(out.result, SaveOutcome::Result::Posted);
    EXPECT_TRUE(out.close_form);
    EXPECT_TRUE(out.notices.empty());

    ASSERT_EQ(yard.RecordCount(kPaymentFile), 2);
    // Record 1 byte by byte at its offsets.
    const std::string bytes = Raw("PAYMENTS.DAT", 48, 1);
    EXPECT_EQ(CVI(bytes.substr(0, 2)), DayNumberLenient("03-17-2011"));
    EXPECT_EQ(CVI(bytes.substr(2, 2)), 1);
    EXPECT_EQ(bytes.substr(4, 6), "5678  ");
    EXPECT_EQ(CVL(bytes.substr(10, 4)), 3000);
    EXPECT_EQ(bytes.substr(14, 1), "C");
    EXPECT_EQ(bytes.substr(15, 10), std::string(10, ' '));
    EXPECT_EQ(CVL(bytes.substr(25, 4)), 0);
    EXPECT_EQ(bytes.substr(29, 7), std::string(7, '\0'));
    EXPECT_EQ(CVL(bytes.substr(36, 4)), 0);
    EXPECT_EQ(bytes.substr(40, 4), std::string(4, '\0'));
    EXPECT_EQ(CVL(bytes.substr(44, 4)), 1);
    EXPECT_EQ(PaymentAt(2).PayKind, "F");
    EXPECT_EQ(PaymentAt(2).PayPrevious, 1);

    const LotInfoRecord info = InfoAt(1);
    EXPECT_EQ(info.PaymentHead, 2);
    EXPECT_EQ(info.ChargePaid, (ThreeSlot{5500, 0, 0}));
    EXPECT_EQ(info.FeedFinancePaid, (ThreeSlot{2000, 0, 0}));
    // 15.00, 30.00, 50.00 owed: 30.00 and 20.00 come off the oldest; the second row does not
    // add the first one back into the current amount.
    const AgingAmounts aging = ReadAging(info);
    EXPECT_EQ(aging.current, 1500);
    EXPECT_EQ(aging.previous, 3000);
    EXPECT_EQ(aging.older, 0);
    EXPECT_FALSE(Exists("ACCPLIST.RPT"));
}

TEST_F(PaymentSaveTest, NotesAndADateAfterThePeriodPostToTheFollowingElement) {
    std::vector<PaymentRow> rows;
    PaymentHeader h = Header(1, "105", "04-02-2011");
    h.print_register = false;
    PaymentRun run = RunAfterOk(h, rows);
    ASSERT_EQ(run.values->date_class, 2);
    SaveOutcome out = SavePayment(run, Pay(rows, {{2, "100"}, {3, "5"}}), "");
    ASSERT_EQ(out.result, SaveOutcome::Result::Posted);
    const CattleNoteRecord note = yard.Get<CattleNoteRecord>(kCattleNoteChainFile, note_record);
    EXPECT_EQ(note.NotePrincipal, (ThreeSlot{0, 10000, 10000}));
    EXPECT_EQ(note.NoteInterestReceived, (ThreeSlot{0, 500, 0}));
    const LotInfoRecord info = InfoAt(1);
    EXPECT_EQ(info.CattleFinancePaid, (ThreeSlot{0, 500, 0}));
    // Both payments are in the billing record's chain, the principal one too.
    EXPECT_EQ(info.PaymentHead, 2);
    EXPECT_EQ(PaymentAt(2).PayPrevious, 1);
    EXPECT_EQ(PaymentAt(1).PayKind, "P");
    EXPECT_EQ(PaymentAt(1).PayNoteLot, "1001      ");
    EXPECT_EQ(PaymentAt(1).PayNoteRecord, note_record);
    // Principal is no part of the aged balance; the interest row comes off the oldest amount.
    const AgingAmounts aging = ReadAging(info);
    EXPECT_EQ(aging.older, 4500);
    EXPECT_EQ(aging.previous, 3000);
    EXPECT_EQ(aging.current, 1500);
}

TEST_F(PaymentSaveTest, RowsThatDoNotSpreadTheWholeCheckPostNothing) {
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Header(1, "50"), rows);
    const std::string before = Raw("LOTINFO.DAT", 256, 1);
    for (const auto& amounts : {std::vector<std::pair<int, std::string>>{{0, "30"}},
                                std::vector<std::pair<int, std::string>>{{0, "30"}, {1, "20.01"}}}) {
        SaveOutcome out = SavePayment(run, Pay(rows, amounts), "yard-office");
        EXPECT_EQ(out.result, SaveOutcome::Result::NotDisbursed);
        ASSERT_EQ(out.notices.size(), 1u);
        EXPECT_EQ(out.notices[0].prompt, "ALL MONEY HAS NOT BEEN DISBURSED");
        EXPECT_EQ(out.notices[0].style, 272);
        EXPECT_FALSE(out.close_form);
    }
    EXPECT_FALSE(Exists("PAYMENTS.DAT"));
    EXPECT_FALSE(Exists("ACCPLIST.RPT"));
    EXPECT_EQ(Raw("LOTINFO.DAT", 256, 1), before);
    // The export's header lines are written all the same.
    EXPECT_EQ(ReadTextFile(DataFile(folder(), "QARPAYMT.IIF")).substr(0, 6), "!TRNS\t");
}

// Between the Ok and the Save, whoever changed them (another clerk's work, a stopped program's
// undone), the billing record and the note a row was listed from are no longer the payer's: the
// Save posts nothing, and the entry screen keeps what was typed for another Ok.
TEST_F(PaymentSaveTest, ARecordNoLongerTheOneListedPostsNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> amounts;
        std::function<void(LotInfoRecord&)> since;  // billing record 1 changed; none: cut away
    };
    const Case cases[] = {
        {"the billing record another account's", {{0, "50"}}, [](LotInfoRecord& info) { info.InfoAccount = 3; }},
        {"the billing record gone from the file", {{0, "50"}}, nullptr},
        {"the note off the billing record's chain", {{2, "50"}}, [](LotInfoRecord& info) { info.CattleNoteHead = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PaymentRow> rows;
        PaymentHeader h = Header(1, "50");
        h.print_register = false;
        PaymentRun run = RunAfterOk(h, rows);
        const std::string info_listed = ReadTextFile(DataFile(folder(), "LOTINFO.DAT"));
        if (c.since) {
            LotInfoRecord info = InfoAt(1);
            c.since(info);
            yard.Put(kLotInfoFile, 1, info);
        } else {
            ASSERT_EQ(::truncate(DataFile(folder(), "LOTINFO.DAT").c_str(), 0), 0);
        }
        const std::string info_before = ReadTextFile(DataFile(folder(), "LOTINFO.DAT"));
        const std::string notes_before = ReadTextFile(DataFile(folder(), "LOTCNOTE.DAT"));
        SaveOutcome out = SavePayment(run, Pay(rows, c.amounts), "yard-office");
        EXPECT_EQ(out.result, SaveOutcome::Result::NotAsListed);
        EXPECT_FALSE(out.close_form);
        ASSERT_EQ(out.notices.size(), 1u);
        EXPECT_EQ(out.notices[0].prompt,
                  "These payments were not posted: the lots' billing records have changed since they were "
                  "listed....Nothing was written. Press Ok to list them again.");
        EXPECT_FALSE(Exists("PAYMENTS.DAT"));
        EXPECT_EQ(ReadTextFile(DataFile(folder(), "LOTINFO.DAT")), info_before);
        EXPECT_EQ(ReadTextFile(DataFile(folder(), "LOTCNOTE.DAT")), notes_before);
        WriteTextFile(DataFile(folder(), "LOTINFO.DAT"), info_listed);  // as it was, for the next case
    }
}

TEST_F(PaymentSaveTest, ASaveIsPostedOnceEvenWhenTheRegisterDidNotPrint) {
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Header(1, "50"), rows);
    const std::vector<PaymentRow> paid = Pay(rows, {{0, "50"}});
    SaveOutcome out = SavePayment(run, paid, "no-such-printer");
    EXPECT_EQ(out.result, SaveOutcome::Result::Posted);
    EXPECT_TRUE(out.close_form);
    ASSERT_EQ(out.notices.size(), 2u);
    EXPECT_EQ(out.notices[0].prompt, "The Printer Name you typed wasn't recognized.");
    EXPECT_NE(out.notices[1].prompt.find("ACCPLIST.RPT"), std::string::npos);
    EXPECT_TRUE(Exists("ACCPLIST.RPT"));
    EXPECT_EQ(run.grand_total_cents, 5000);

    SaveOutcome again = SavePayment(run, paid, "no-such-printer");
    EXPECT_EQ(again.result, SaveOutcome::Result::AlreadyPosted);
    EXPECT_TRUE(again.close_form);
    EXPECT_EQ(yard.RecordCount(kPaymentFile), 1);
    EXPECT_EQ(InfoAt(1).ChargePaid[0], 7500);
    EXPECT_EQ(run.grand_total_cents, 5000);
}

TEST_F(PaymentSaveTest, APrinterThatFailsMidJobLeavesThePaymentPostedAndTheRegisterKept) {
    printers.SetPrinters({"yard-office"});
    printers.FailRawJobAt(RawStep::Write);
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Header(1, "50"), rows);
    SaveOutcome out = SavePayment(run, Pay(rows, {{0, "50"}}), "yard-office");
    EXPECT_EQ(out.result, SaveOutcome::Result::Posted);
    EXPECT_TRUE(out.close_form);
    ASSERT_EQ(out.notices.size(), 2u);
    EXPECT_EQ(out.notices[0].prompt, ErrorTrapMessage(482, ""));  // the error trap's printer message
    EXPECT_NE(out.notices[1].prompt.find("ACCPLIST.RPT"), std::string::npos);
    EXPECT_TRUE(Exists("ACCPLIST.RPT"));
    EXPECT_EQ(yard.RecordCount(kPaymentFile), 1);
    EXPECT_EQ(run.posted_serial, run.values->serial);
}

TEST_F(PaymentSaveTest, AFailureBeforeTheWritesLeavesEveryFileAsItWas) {
    // A note row whose note record is 0 cannot be read; an overflow of a received figure.
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Header(1, "50"), rows);
    std::vector<PaymentRow> bad = Pay(rows, {{0, "10"}, {2, "40"}});
    bad[2].link = "0";
    const std::string info_before = Raw("LOTINFO.DAT", 256, 1);
    EXPECT_THROW(SavePayment(run, bad, "yard-office"), RuntimeError);
    EXPECT_EQ(Raw("LOTINFO.DAT", 256, 1), info_before);
    EXPECT_FALSE(Exists("PAYMENTS.DAT") && yard.RecordCount(kPaymentFile) > 0);
    EXPECT_FALSE(Exists("ACCPLIST.RPT"));
    EXPECT_EQ(run.counters.pages, 0);

    LotInfoRecord full = InfoAt(1);
    full.ChargePaid = {INT32_MAX - 100, 0, 0};
    yard.Put(kLotInfoFile, 1, full);
    const std::string full_before = Raw("LOTINFO.DAT", 256, 1);
    try {
        SavePayment(run, Pay(rows, {{0, "50"}}), "yard-office");
        ADD_FAILURE() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(Raw("LOTINFO.DAT", 256, 1), full_before);
    EXPECT_TRUE(printers.raw_jobs().empty());
    // The Ok is still in hand, not taken for posted.
    EXPECT_NE(run.posted_serial, run.values->serial);
}

TEST(PaymentAging, TakesThePaymentOffTheOldestAmountsFirst) {
    struct Case {
        AgingAmounts stored;
        int32_t balance;
        int32_t cents;
        AgingAmounts expected;
    };
    for (const Case& c : {
             Case{{100, 200, 300}, 600, 350, {100, 150, 0}},
             Case{{100, 200, 300}, 600, 700, {0, 0, 0}},
             Case{{0, 200, 300}, 700, 0, {200, 200, 300}},    // reconciled: a1 takes the difference
             Case{{0, 200, 300}, 700, 100, {200, 200, 200}},
             Case{{100, 200, 300}, 600, -50, {100, 200, 350}},
             Case{{100, 200, 0}, 300, -50, {100, 250, 0}},
             Case{{100, 0, 0}, 100, -50, {150, 0, 0}},
         }) {
        const AgingAmounts got = ApplyPayment(c.stored, c.balance, c.cents);
        EXPECT_EQ(got.current, c.expected.current) << c.cents;
        EXPECT_EQ(got.previous, c.expected.previous) << c.cents;
        EXPECT_EQ(got.older, c.expected.older) << c.cents;
    }
}

}  // namespace
}  // namespace corvane::testing
