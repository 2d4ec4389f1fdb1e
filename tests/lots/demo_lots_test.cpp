// The lot side of a large demo yard, written once for this test binary and read back through
// the lot files and the chain walker: every chain record reachable exactly once from a head,
// no walk cut, and every total agreeing with the records it sums.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "common/records/record_io.h"
#include "common/text/day_numbers.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "masters/feed_masters.h"
#include "support/demo_lots.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

// Passed as the step limit of every walk here. A walk that reaches it stops with ChainStop::Limit,
// which counts as cut, so a chain longer than this fails the test the same way a loop does.
constexpr int kGenerousLimit = 5000;  // far beyond any demo chain: a cut walk is a broken chain

// The yard and its summary are static, written once for the suite. The two maps belong to the one
// test, so every Walk and Open in it share the same open files and hit counts, which
// ExpectEveryRecordReachedOnce reads at the end.
class LargeDemoLots : public ::testing::Test {
protected:
    // Builds the yard in a fresh temporary folder before the suite's test runs. The returned
    // summary holds the counts that the file contents are checked against.
    static void SetUpTestSuite() {
        dir_ = new TempFolder;
        YardBuilder yard(dir_->path());
        summary_ = WriteDemoLots(yard, 5, YardSize::Large, 12);
    }
    static void TearDownTestSuite() {
        // CloseAllFiles runs before the folder is deleted, and the pointer is then cleared so it
        // does not dangle after the suite.
        CloseAllFiles();
        delete dir_;
        dir_ = nullptr;
    }
    static const std::string& folder() { return dir_->path(); }

    // Walks a chain of one file, counting each record it reaches; fails the test when the walk
    // is cut.
    template <class R, class Visit>
    void Walk(const FileLayout& layout, int32_t head, Visit visit) {
        // Goes through Open, so each file is opened once per test and reused by every walk over
        // it.
        LayoutFile& file = Open(layout);
        std::vector<int>& hits = hits_[layout.name];
        // Hits are indexed by 1-based record number, so the vector holds RecordCount() + 1 entries
        // and entry 0 is unused; a file of 600 records gives 601 entries. resize keeps any counts
        // an earlier walk of the same file already took.
        hits.resize(static_cast<size_t>(file.RecordCount()) + 1, 0);
        // The hit is counted before visit runs, so a record the visitor ignores, such as a void
        // movement, still counts as reached. Returning false lets the walk run on to the chain's
        // end.
        ChainWalk walk = WalkRecords<R>(file, head, kGenerousLimit, [&](int32_t n, const R& record) {
            ++hits[static_cast<size_t>(n)];
            visit(n, record);
            return false;
        });
        // cut() holds for a loop or for reaching kGenerousLimit. The message names the file and
        // the head so the broken chain can be found.
        EXPECT_FALSE(walk.cut()) << layout.name << " from " << head;
    }

    LayoutFile& Open(const FileLayout& layout) {
        // Files are keyed by layout name and created on first use. The returned reference stays
        // valid because the map's unique_ptr owns the file for the rest of the test.
        std::unique_ptr<LayoutFile>& file = files_[layout.name];
        if (!file) file = std::make_unique<LayoutFile>(folder(), layout, kOpenRead);
        return *file;
    }

    // Every record of the file was reached exactly once.
    void ExpectEveryRecordReachedOnce(const FileLayout& layout) {
        // Resizing here as well means a file that no walk touched shows all its records as
        // unreached, and the loop never indexes past the vector.
        const int64_t count = Open(layout).RecordCount();
        std::vector<int>& hits = hits_[layout.name];
        hits.resize(static_cast<size_t>(count) + 1, 0);
        // Each comparison adds 1 or 0, so a record reached three times still adds only 1 to twice.
        int unreached = 0, twice = 0;
        for (int64_t n = 1; n <= count; ++n) {
            unreached += hits[static_cast<size_t>(n)] == 0;
            twice += hits[static_cast<size_t>(n)] > 1;
        }
        EXPECT_EQ(unreached, 0) << layout.name;
        EXPECT_EQ(twice, 0) << layout.name;
    }

    // Shared by the suite and heap-allocated, so the folder's lifetime ends exactly in
    // TearDownTestSuite.
    static TempFolder* dir_;
    static DemoLotsSummary summary_;
    // The open files for this test, one per layout name.
    std::map<std::string, std::unique_ptr<LayoutFile>> files_;
    // For each layout name, how many times Walk reached each record number.
    std::map<std::string, std::vector<int>> hits_;
};

// The folder stays null until SetUpTestSuite runs.
TempFolder* LargeDemoLots::dir_ = nullptr;
DemoLotsSummary LargeDemoLots::summary_;

// Sums of the three slots of a field over a chain.
struct Slots {
    int64_t current = 0, earlier = 0;
    // Slot 0 adds to current and slot 2 to earlier. Slot 1 is never summed, so the checks below
    // compare only those two slots.
    void Add(const ThreeSlot& s) {
        current += s[0];
        earlier += s[2];
    }
};

// One test, so that the yard is written once however the tests are run (CTest runs each test of
// a binary in a process of its own).
TEST_F(LargeDemoLots, EveryChainIsReachableAndEveryTotalAgrees) {
    // The large demo is checked against lower bounds where its size varies and exact counts where
    // the builder fixes them.
    EXPECT_GE(summary_.lots, 3000);
    EXPECT_EQ(summary_.accounts, 600);
    EXPECT_GE(summary_.chain_records, 150000);
    EXPECT_EQ(Open(kAccountFile).RecordCount(), 600);
    // Each billing record the builder wrote is one record of the info file. info_hits later checks
    // that every one of them belongs to exactly one lot.
    EXPECT_EQ(Open(kLotInfoFile).RecordCount(), summary_.billing_records);

    // Two day scales are used: the 16-bit day numbers compare with PayDay, and the Julian day
    // compares with movement dates.
    const int16_t period_start_day = DayNumber(kDemoPeriodStart);
    const int16_t period_end_day = DayNumber(kDemoPeriodEnd);
    const int32_t period_end = JulianDay(kDemoPeriodEnd);
    LayoutFile& lot_list = Open(kLotListFile);
    LayoutFile& lot_data = Open(kLotDataFile);
    LayoutFile& lot_info = Open(kLotInfoFile);
    // Lots come back in lot-number order. Blank and NUL slots of the list are skipped, and no slot
    // past one beyond the lot data's record count is read.
    const std::vector<ListedLot> lots = ReadLotList(lot_list, lot_data.RecordCount());
    ASSERT_EQ(static_cast<int>(lots.size()), summary_.lots);
    // The yard summary lot is last in the list. Its number picks the BillingMiscRecord that is
    // checked after the loop.
    EXPECT_EQ(lots.back().id, kYardSummaryLotId);
    // Indexed by billing record number like hits_. It is filled from the main and partner records,
    // which are reached outside Walk.
    std::vector<int> info_hits(static_cast<size_t>(lot_info.RecordCount()) + 1, 0);
    int64_t lot_map_head = 0;

    for (const ListedLot& listed : lots) {
        SCOPED_TRACE(listed.id);
        // listed.number is the record number in the lot data file, and the id stored there must
        // agree with the list's.
        const LotRecord lot = GetRecord<LotRecord>(lot_data, listed.number);
        ASSERT_EQ(lot.LotId, listed.id);

        // Head counts from the movements up to the period's end, void ones left out.
        int head_in = 0, head_out = 0, head_dead = 0;
        int64_t weight_in = 0, weight_out = 0;
        Walk<MovementRecord>(kMovementFile, lot.MovementHead, [&](int32_t, const MovementRecord& m) {
            EXPECT_EQ(m.MoveLotId, lot.LotId);
            EXPECT_GT(m.MoveHead, 0);
            // Void movements and movements dated after the period's end still count as reached,
            // but they add nothing to the totals.
            if (IsVoidMovement(m) || JulianDay(m.MoveDate) > period_end) return;
            if (m.MoveKind == "I") head_in += m.MoveHead, weight_in += m.MoveWeight;
            if (m.MoveKind == "O") head_out += m.MoveHead, weight_out += m.MoveWeightOut;
            if (m.MoveKind == "D") head_dead += m.MoveHead;
        });
        EXPECT_EQ(lot.HeadIn, head_in);
        EXPECT_EQ(lot.HeadOut, head_out);
        EXPECT_EQ(lot.HeadDead, head_dead);
        EXPECT_EQ(lot.WeightIn, weight_in);
        EXPECT_EQ(lot.WeightOut, weight_out);
        // For example, 300 in, 40 out and 2 dead leave 258 on hand.
        EXPECT_EQ(lot.HeadOnHand, head_in - head_out - head_dead);

        // The lot's pens hold its head on hand.
        const MapLinkRecord link = GetRecord<MapLinkRecord>(Open(kLotMapLinkFile), listed.number);
        int in_pens = 0;
        Walk<LotPenMapNode>(kLotPenMapFile, link.MapFirst, [&](int32_t, const LotPenMapNode& node) {
            // A node of another lot is passed over but its link is still followed, so only this
            // lot's nodes add head.
            if (node.MapLot == listed.number) in_pens += node.MapHead;
        });
        EXPECT_EQ(in_pens, lot.HeadOnHand);
        lot_map_head += in_pens;

        // The billing records: the owner's, and one per partner of a partnership.
        std::vector<int32_t> billing = {lot.MainInfoRecord};
        // ValidMainInfoRecord returns the stored number only when it names a whole record, and 0
        // otherwise. Equality therefore means the lot's main record exists.
        ASSERT_EQ(ValidMainInfoRecord(lot.MainInfoRecord, lot_info), lot.MainInfoRecord);
        EXPECT_EQ(GetRecord<LotInfoRecord>(lot_info, lot.MainInfoRecord).InfoAccount, lot.OwnerAccount);
        // The partner chain is walked directly through WalkRecords, so its records are counted in
        // info_hits below rather than in hits_.
        ChainWalk partners_walk = WalkRecords<LotInfoRecord>(lot_info, lot.PartialInfoHead, kGenerousLimit,
                                                             [&](int32_t n, const LotInfoRecord& info) {
                                                                 EXPECT_EQ(info.InfoLot, listed.number);
                                                                 billing.push_back(n);
                                                                 return false;
                                                             });
        EXPECT_FALSE(partners_walk.cut());
        // Agreement pointers and account types are read at the owner's account number. A 'P' in
        // the first agreement code marks a partnership, and its agreement is the first pointer.
        const AgreementPointerRecord pointers = GetRecord<AgreementPointerRecord>(Open(kAgreementPointerFile), lot.OwnerAccount);
        const int owner_type = CodeValue(GetRecord<AccountTypeRecord>(Open(kAccountTypeFile), lot.OwnerAccount).AccountType);
        if (AgreementCode(pointers, 1) == 'P') {
            EXPECT_EQ(owner_type, kPartnershipAccountType);
            const AgreementRecord partnership = GetRecord<AgreementRecord>(Open(kAgreementFile), pointers.AgreementPointers[0]);
            int partners = 0, shares = 0;
            for (int k = 1; k <= kPartnerSlots; ++k) {
                // A zero account marks an empty partner slot, which is neither counted nor
                // type-checked.
                if (PartnerAccount(partnership, k) == 0) continue;
                ++partners;
                shares += PartnerShare(partnership, k);
                EXPECT_EQ(CodeValue(GetRecord<AccountTypeRecord>(Open(kAccountTypeFile), PartnerAccount(partnership, k)).AccountType),
                          kPartnerAccountType);
            }
            // The shares of the filled slots must add to exactly 10000: partners of 6000 and 4000
            // pass, while 6000 and 3000 fail.
            EXPECT_EQ(shares, 10000);
            // There is one billing record per partner, on top of the owner's main record.
            EXPECT_EQ(static_cast<int>(billing.size()), partners + 1);
        } else {
            EXPECT_EQ(billing.size(), 1u);
        }

        // Summed over the main and partner records, then compared with the lot's period values
        // after this loop.
        int64_t billed = 0, earlier = 0;
        for (int32_t number : billing) {
            ++info_hits[static_cast<size_t>(number)];
            const LotInfoRecord info = GetRecord<LotInfoRecord>(lot_info, number);
            billed += info.ChargeAmounts[0];
            earlier += info.ChargeAmounts[2];

            Slots rations, fees, credits, interest, principal, interest_paid;
            // Every chain record stores its own record number, so a record read at a number other
            // than its own is caught.
            auto own = [&](int32_t n, int32_t self) { EXPECT_EQ(self, n); };
            Walk<LotRationRecord>(kRationChainFile, info.RationHead, [&](int32_t n, const LotRationRecord& r) {
                own(n, r.ChainSelf);
                rations.Add(r.RationAmount);
            });
            Walk<LotFeeRecord>(kFeeChainFile, info.FeeHead, [&](int32_t n, const LotFeeRecord& r) {
                own(n, r.ChainSelf);
                fees.Add(r.FeeAmount);
            });
            Walk<LotCreditRecord>(kCreditChainFile, info.CreditHead, [&](int32_t n, const LotCreditRecord& r) {
                own(n, r.ChainSelf);
                credits.Add(r.CreditAmount);
                EXPECT_EQ(GetRecord<AgreementRecord>(Open(kAgreementFile), r.CreditAgreement).AgreementAccount, info.InfoAccount);
            });
            Walk<CattleNoteRecord>(kCattleNoteChainFile, info.CattleNoteHead, [&](int32_t n, const CattleNoteRecord& r) {
                own(n, r.ChainSelf);
                interest.Add(r.NoteSecond);
                principal.Add(r.NotePrincipal);
                interest_paid.Add(r.NoteInterestReceived);
            });
            for (int k = 1; k <= kSpecialRationSlots; ++k) {
                // All special ration chains share one file, so their hits add up in one vector.
                // Element 0 of SpecialRationHeads is not walked.
                Walk<LotRationRecord>(kSpecialRationChainFile, info.SpecialRationHeads[static_cast<size_t>(k)],
                                      [&](int32_t n, const LotRationRecord& r) { own(n, r.ChainSelf); });
            }
            Walk<LockedRationRecord>(kLockedRationChainFile, info.LockedRationHead,
                                     [&](int32_t n, const LockedRationRecord& r) { own(n, r.ChainSelf); });
            Walk<LotCommodityRecord>(kCommodityChainFile, info.CommodityHead,
                                     [&](int32_t n, const LotCommodityRecord& r) { own(n, r.ChainSelf); });
            // Daily ration records carry their billing record number in place of a self number.
            Walk<DailyRationRecord>(kDailyRationChainFile, info.DailyRationHead,
                                    [&](int32_t, const DailyRationRecord& r) { EXPECT_EQ(r.DailyInfoRecord, number); });

            // The period's charges are its ration and fee chains; the credits and cattle-note
            // finance charges theirs.
            EXPECT_EQ(info.ChargeAmounts[0], rations.current + fees.current);
            // Slot 1 of the stored amounts is not compared.
            EXPECT_EQ(info.ChargeAmounts[2], rations.earlier + fees.earlier);
            EXPECT_EQ(info.CreditAmounts[0], credits.current);
            EXPECT_EQ(info.CreditAmounts[2], credits.earlier);
            EXPECT_EQ(info.CattleFinanceAmounts[0], interest.current);
            EXPECT_EQ(info.CattleFinanceAmounts[2], interest.earlier);

            // What was paid is the payment chain, split at the period's start.
            std::map<char, Slots> paid;
            // A payment on or after the period's start goes in slot 0 and an earlier one in slot
            // 2; Slots then adds it to current or earlier. No payment may fall after the period's
            // end.
            Walk<PaymentRecord>(kPaymentFile, info.PaymentHead, [&](int32_t, const PaymentRecord& p) {
                EXPECT_EQ(p.PayInfoRecord, number);
                EXPECT_LE(p.PayDay, period_end_day);
                ThreeSlot amount{};
                amount[p.PayDay >= period_start_day ? 0 : 2] = p.PayAmount;
                // Payments are grouped by the first character of PayKind. operator[] creates a
                // zero Slots for a kind with no payments, so the stored totals for that kind must
                // be zero.
                paid[p.PayKind[0]].Add(amount);
            });
            EXPECT_EQ(info.ChargePaid[0], paid['C'].current);
            EXPECT_EQ(info.ChargePaid[2], paid['C'].earlier);
            EXPECT_EQ(info.FeedFinancePaid[0], paid['F'].current);
            EXPECT_EQ(info.FeedFinancePaid[2], paid['F'].earlier);
            EXPECT_EQ(info.CattleFinancePaid[0], paid['I'].current);
            EXPECT_EQ(info.CattleFinancePaid[2], paid['I'].earlier);
            // Interest received on the notes matches the 'I' payments only in the sum of both
            // slots, not slot by slot.
            EXPECT_EQ(interest_paid.current + interest_paid.earlier, paid['I'].current + paid['I'].earlier);
            EXPECT_EQ(principal.current, paid['P'].current);

            // The earlier figures are the billing history of the earlier periods.
            BillingHistoryRecord total;
            Walk<BillingHistoryRecord>(kBillingHistoryFile, info.BillHistoryRecord, [&](int32_t, const BillingHistoryRecord& h) {
                EXPECT_EQ(h.HistInfoRecord, number);
                EXPECT_EQ(h.HistLot, listed.number);
                // Each history record's total is its rations, fees and both finance charges less
                // its credits. The paid fields take no part in it.
                EXPECT_EQ(h.HistTotal, h.HistRations + h.HistFees + h.HistCattleFinance + h.HistFeedFinance - h.HistCredits);
                total.HistRations += h.HistRations;
                total.HistFees += h.HistFees;
                total.HistCredits += h.HistCredits;
                total.HistFeedFinance += h.HistFeedFinance;
                total.HistCattleFinance += h.HistCattleFinance;
                total.HistChargePaid += h.HistChargePaid;
                total.HistFeedFinancePaid += h.HistFeedFinancePaid;
                total.HistCattleFinancePaid += h.HistCattleFinancePaid;
            });
            // The earlier slot of the ration and fee chains must equal what the history recorded.
            // Credits, finance and payments are checked through the info record's slot 2.
            EXPECT_EQ(rations.earlier, total.HistRations);
            EXPECT_EQ(fees.earlier, total.HistFees);
            EXPECT_EQ(info.CreditAmounts[2], total.HistCredits);
            EXPECT_EQ(info.FeedFinanceAmounts[2], total.HistFeedFinance);
            EXPECT_EQ(info.CattleFinanceAmounts[2], total.HistCattleFinance);
            EXPECT_EQ(info.ChargePaid[2], total.HistChargePaid);
            EXPECT_EQ(info.FeedFinancePaid[2], total.HistFeedFinancePaid);
            EXPECT_EQ(info.CattleFinancePaid[2], total.HistCattleFinancePaid);
        }
        EXPECT_EQ(lot.PeriodValueBilled, billed);
        EXPECT_EQ(lot.PeriodValueEarlier, earlier);
        // Returning here also skips the file-wide checks below, whose hit counts would lack the
        // lots not yet walked.
        if (HasFailure()) return;  // one broken lot says enough
    }

    // The yard summary lot's summaries.
    const BillingMiscRecord misc = GetRecord<BillingMiscRecord>(Open(kBillingMiscFile), lots.back().number);
    EXPECT_EQ(misc.SummaryFlag, "Y");
    // Every record on the summary chain must name the summary lot.
    Walk<LotSummaryRecord>(kLotSummaryFile, misc.SummaryHead, [&](int32_t, const LotSummaryRecord& s) {
        EXPECT_EQ(s.SummaryLot, lots.back().number);
    });

    // Every record of every chain file is on exactly one chain, every billing record on one lot.
    for (const FileLayout& layout :
         {kRationChainFile, kSpecialRationChainFile, kLockedRationChainFile, kFeeChainFile, kCreditChainFile,
          kCommodityChainFile, kCattleNoteChainFile, kDailyRationChainFile, kMovementFile, kLotPenMapFile,
          kPaymentFile, kBillingHistoryFile, kLotSummaryFile}) {
        // Runs only after all lots, because hits_ gathers every walk over each file during the
        // whole test.
        ExpectEveryRecordReachedOnce(layout);
    }
    // Starts at 1 because billing record numbers are 1-based.
    for (size_t n = 1; n < info_hits.size(); ++n) EXPECT_EQ(info_hits[n], 1) << "billing record " << n;

    // The pens' side of the map holds the same cattle.
    int64_t pen_map_head = 0;
    LayoutFile& pen_links = Open(kPenMapLinkFile);
    // Each pen's link record heads the chain of the lots in it, and every node on that chain must
    // name that pen.
    for (int64_t pen = 1; pen <= pen_links.RecordCount(); ++pen) {
        Walk<PenLotMapNode>(kPenLotMapFile, GetRecord<MapLinkRecord>(pen_links, pen).MapFirst,
                            [&](int32_t, const PenLotMapNode& node) {
                                EXPECT_EQ(node.MapPen, pen);
                                pen_map_head += node.MapHead;
                            });
    }
    // The head counted from the pens' side must equal the head counted from the lots' side.
    EXPECT_EQ(pen_map_head, lot_map_head);
    // Kept out of the list above because its chains are walked only here.
    ExpectEveryRecordReachedOnce(kPenLotMapFile);
}

TEST(SmallDemoLots, EveryDayOfThePeriodIsMarkedUpdated) {
    // A small yard built in its own folder, apart from the suite's shared one.
    TempFolder dir;
    YardBuilder yard(dir.path());
    const DemoLotsSummary made = WriteDemoLots(yard, 3, YardSize::Small, 4);
    EXPECT_EQ(made.lots, 40);
    EXPECT_EQ(made.accounts, 15);
    LayoutFile calendar(dir.path(), kCalendarFile, kOpenRead);
    // Covers every Julian day from the period's start to its end inclusive. Each day becomes
    // zero-padded MM-DD-YY text, so month 3, day 5 starts "03-05-".
    for (int32_t julian = JulianDay(kDemoPeriodStart); julian <= JulianDay(kDemoPeriodEnd); ++julian) {
        CalendarDay d = CalendarFromJulian(julian);
        char text[16];
        std::snprintf(text, sizeof text, "%02d-%02d-%02d", static_cast<int>(d.month), static_cast<int>(d.day),
                      static_cast<int>(d.year % 100));
        // The calendar record is found by the day number of that text. It must hold the same text
        // and the "Y" updated flag.
        const CalendarDayRecord day = GetRecord<CalendarDayRecord>(calendar, DayNumber(text));
        EXPECT_EQ(day.CalendarDate, text);
        EXPECT_EQ(day.CalendarUpdated, "Y");
    }
}

}  // namespace
}  // namespace corvane
