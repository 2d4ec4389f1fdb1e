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

// Between the Ok and the Save, whoever changed them (another clerk's payment, a close, a stopped
// program's work undone): a row's billing record or note is no longer the payer's, or what is owed
// on a row that carries an amount is not what the grid showed. The Save posts nothing, names the
// lots (and the items whose balance changed), and the entry screen keeps what was typed for
// another Ok. The rows of account A001's check of 50.00: lot 1001's feedlot charges (0), feed
// finance (1), note N1's principal (2) and interest (3), lot 1003's feedlot charges (4).
TEST_F(PaymentSaveTest, ARowNoLongerAsListedPostsNothingAndNamesItsLot) {
    const std::string records_changed =
        "These payments were not posted: the billing records of lot 1001 have changed since they were "
        "listed....Nothing was written. Press Ok to list them again.";
    const auto owed_changed = [](const std::string& on) {
        return "These payments were not posted: what is owed on " + on +
               " has changed since they were listed, another payment or charge posted meanwhile....Nothing was "
               "written. Press Ok to list them again.";
    };
    const auto info = [this](int32_t record, const std::function<void(LotInfoRecord&)>& change) {
        LotInfoRecord changed = InfoAt(record);
        change(changed);
        yard.Put(kLotInfoFile, record, changed);
    };
    const auto note = [this](const std::function<void(CattleNoteRecord&)>& change) {
        CattleNoteRecord changed = yard.Get<CattleNoteRecord>(kCattleNoteChainFile, note_record);
        change(changed);
        yard.Put(kCattleNoteChainFile, note_record, changed);
    };
    const auto ration_on_1003 = [this] {
        LotRationRecord ration = yard.Get<LotRationRecord>(kRationChainFile, InfoAt(5).RationHead);
        ration.RationAmount[0] += 700;
        yard.Put(kRationChainFile, InfoAt(5).RationHead, ration);
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> amounts;
        std::function<void()> since;
        std::string told;
    };
    const Case cases[] = {
        {"the billing record another account's", {{0, "50"}},
         [&] { info(1, [](LotInfoRecord& i) { i.InfoAccount = 3; }); }, records_changed},
        {"the billing record gone from the file", {{0, "50"}},
         [&] { ASSERT_EQ(::truncate(DataFile(folder(), "LOTINFO.DAT").c_str(), 0), 0); }, records_changed},
        {"the note off the billing record's chain", {{2, "50"}},
         [&] { info(1, [](LotInfoRecord& i) { i.CattleNoteHead = 0; }); }, records_changed},
        {"the charges paid by another payment", {{0, "50"}},
         [&] { info(1, [](LotInfoRecord& i) { i.ChargePaid[0] += 1000; }); }, owed_changed("lot 1001 (FEEDLOT CHARGES)")},
        {"the feed finance paid after the period", {{0, "30"}, {1, "20"}},
         [&] { info(1, [](LotInfoRecord& i) { i.FeedFinancePaid[1] += 500; }); },
         owed_changed("lot 1001 (FEED FINANCE CHARGES)")},
        {"the note's principal paid", {{2, "50"}}, [&] { note([](CattleNoteRecord& n) { n.NotePrincipal[0] += 100; }); },
         owed_changed("lot 1001 (NOTE#N1-PRINCIPLE)")},
        {"the note's interest charged", {{3, "5"}, {0, "45"}},
         [&] { note([](CattleNoteRecord& n) { n.NoteSecond[1] += 100; }); }, owed_changed("lot 1001 (NOTE#N1-INTEREST)")},
        {"a ration charged on lot 1003's chain", {{4, "13"}, {0, "37"}}, ration_on_1003,
         owed_changed("lot 1003 (FEEDLOT CHARGES)")},
        {"two lots changed", {{0, "25"}, {1, "12"}, {4, "13"}},
         [&] {
             info(1, [](LotInfoRecord& i) {
                 i.ChargePaid[0] += 1000;
                 i.FeedFinancePaid[0] += 1000;
             });
             ration_on_1003();
         },
         owed_changed("lot 1001 (FEEDLOT CHARGES, FEED FINANCE CHARGES) and lot 1003 (FEEDLOT CHARGES)")},
    };
    const std::vector<std::string> files = {"LOTINFO.DAT", "LOTCNOTE.DAT", "LOTRTN.DAT"};
    const auto contents = [&] {
        std::vector<std::string> bytes;
        for (const std::string& file : files) bytes.push_back(ReadTextFile(DataFile(folder(), file)));
        return bytes;
    };
    const std::vector<std::string> listed = contents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PaymentRow> rows;
        PaymentHeader h = Header(1, "50");
        h.print_register = false;
        PaymentRun run = RunAfterOk(h, rows);
        ASSERT_EQ(rows.size(), 5u);
        c.since();
        const std::vector<std::string> before = contents();
        SaveOutcome out = SavePayment(run, Pay(rows, c.amounts), "yard-office");
        EXPECT_EQ(out.result, SaveOutcome::Result::NotAsListed);
        EXPECT_FALSE(out.close_form);
        ASSERT_EQ(out.notices.size(), 1u);
        EXPECT_EQ(out.notices[0].prompt, c.told);
        EXPECT_FALSE(Exists("PAYMENTS.DAT"));
        EXPECT_EQ(contents(), before);
        EXPECT_NE(run.posted_serial, run.values->serial);
        for (size_t i = 0; i < files.size(); ++i) WriteTextFile(DataFile(folder(), files[i]), listed[i]);
    }
}

// What was paid or charged meanwhile on the items the clerk does not pay, or on other lots, stops
// nothing: the rows that carry an amount owe what the grid showed, and post as listed, each
// received figure added to as it is now.
TEST_F(PaymentSaveTest, ChangesToItemsNotPaidHereLetTheSaveThrough) {
    std::vector<PaymentRow> rows;
    PaymentHeader h = Header(1, "50");
    h.print_register = false;
    PaymentRun run = RunAfterOk(h, rows);
    LotInfoRecord other = InfoAt(1);
    other.FeedFinancePaid[0] += 500;  // another clerk's payment of the feed finance
    yard.Put(kLotInfoFile, 1, other);
    LotInfoRecord lot_1003 = InfoAt(5);
    lot_1003.ChargePaid[0] += 300;
    yard.Put(kLotInfoFile, 5, lot_1003);
    SaveOutcome out = SavePayment(run, Pay(rows, {{0, "50"}}), "yard-office");
    ASSERT_EQ(out.result, SaveOutcome::Result::Posted);
    EXPECT_EQ(InfoAt(1).ChargePaid, (ThreeSlot{7500, 0, 0}));
    EXPECT_EQ(InfoAt(1).FeedFinancePaid, (ThreeSlot{500, 0, 0}));
    EXPECT_EQ(InfoAt(5).ChargePaid, (ThreeSlot{300, 0, 0}));
    EXPECT_EQ(yard.RecordCount(kPaymentFile), 1);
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
    // The billing record's received cattle finance near the Long's end, which the interest row
    // adds to: the note's balances are as listed, and the sum overflows.
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Header(1, "50"), rows);
    LotInfoRecord full = InfoAt(1);
    full.CattleFinancePaid = {INT32_MAX - 100, 0, 0};
    yard.Put(kLotInfoFile, 1, full);
    const std::string full_before = Raw("LOTINFO.DAT", 256, 1);
    const std::string notes_before = ReadTextFile(DataFile(folder(), "LOTCNOTE.DAT"));
    try {
        SavePayment(run, Pay(rows, {{0, "45"}, {3, "5"}}), "yard-office");
        ADD_FAILURE() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(Raw("LOTINFO.DAT", 256, 1), full_before);
    EXPECT_EQ(ReadTextFile(DataFile(folder(), "LOTCNOTE.DAT")), notes_before);
    EXPECT_FALSE(Exists("PAYMENTS.DAT") && yard.RecordCount(kPaymentFile) > 0);
    EXPECT_FALSE(Exists("ACCPLIST.RPT"));
    EXPECT_EQ(run.counters.pages, 0);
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
