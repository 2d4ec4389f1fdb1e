/*
 * Runs the billing pass of the period close. It first reads the settings, period dates, pens, the
 * account and lot selections, and the LOTINFO.DAT size. It then bills each selected account: the
 * lots the account owns, plus, for a partner account, the lots of the partnerships it shares in.
 * Billing a lot writes its statement, accumulates feed use, adds the billed lot value once per lot
 * and assigns an invoice number. The pass ends by forming feed-use totals and adding the yard
 * summary. Every file step goes through step_, and the first step that fails ends the pass with
 * the counts reached so far.
 */
#include "periodclose_core/billing/billing_pass.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/iif/iif_writer.h"
#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "common/settings/date_master.h"
#include "common/settings/system_settings.h"
#include "common/text/lenient_dates.h"
#include "common/text/text_helpers.h"
#include "common/trap/error_action.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "periodclose_core/billing/billing_record.h"
#include "periodclose_core/billing/charge_totals.h"
#include "periodclose_core/billing/feed_use.h"
#include "periodclose_core/billing/invoice_numbers.h"
#include "periodclose_core/billing/lot_loading.h"
#include "periodclose_core/billing/partnerships.h"
#include "periodclose_core/billing/selections.h"
#include "periodclose_core/billing/statement_register.h"
#include "periodclose_core/billing/yard_summary.h"
#include "platform/files/record_file.h"
#include "platform/files/text_file.h"
#include "platform/runtime/conversions.h"

namespace corvane::billing {
namespace {

constexpr RecordPlace kSystemPlace{"SYSTEM.DAT", kSystemRecordLength, Access::Read, Share::Default};
// Passed to WalkChain as the bound on how far a lot's partner chain is followed.
constexpr int kPartnerChainLimit = 33;

// The folds that the order codes of the settings give their keys.
FoldRules FoldRulesOf(const SystemSettings& settings) {
    // Only consulted when the edition folds order codes; otherwise fold_ keeps its defaults.
    FoldRules rules;
    rules.rations = KnownOrderCode(settings.RationOrderFlag);
    rules.commodities = KnownOrderCode(settings.ListOrderFlag);
    rules.fees = KnownOrderCode(settings.FeeOrderFlag);
    return rules;
}

// A lot to bill for the account at hand: its place in the lot list and, for a partner, its share.
struct Candidate {
    size_t index;
    // Empty for a lot the account owns; set to the partner's share for a partnership's lot.
    std::optional<float> share;
};

class BillingPass {
public:
    BillingPass(const std::string& folder, const BillingEdition& edition, const BillingScreen& screen)
        : folder_(folder), edition_(edition), screen_(screen), step_(ErrorActionTrap) {}

    BillingOutcome Run(const std::function<void()>& hand_over) {
        BillingOutcome outcome;
        // The phases short-circuit. On any failure outcome.end keeps its default and the hand-over
        // is skipped.
        if (!Start() || !BillAccounts() || !SecondPhase()) {
            outcome.counts = counts_;
            return outcome;
        }
        outcome.counts = counts_;
        outcome.end = BillingEnd::HandedOver;
        // Files are closed before the hand-over callback runs.
        CloseAllFiles();
        if (hand_over) hand_over();
        return outcome;
    }

private:
    void Show(const std::string& id) {
        if (screen_.show_lot) screen_.show_lot(id);
    }

    bool Start() {
        if (screen_.show_lot_box) screen_.show_lot_box();
        // Each step_ returns false when its trapped step fails, which stops the && chain at that
        // step.
        return step_([&] {
                   const SystemSettings system =
                       SystemSettingsOf(ReadRecordBytes(folder_, kSystemPlace, 1), ReadRecordBytes(folder_, kSystemPlace, 3));
                   const std::string& c = system.SummaryCommodities;
                   // The summary commodities are three 4-character codes packed at offsets 0, 4
                   // and 8.
                   codes_ = {c.substr(0, 4), c.substr(4, 4), c.substr(8, 4)};
                   if (edition_.fold_order_codes) fold_ = FoldRulesOf(system);
               }) &&
               step_([&] {
                   const DateMaster dates = ReadDateMaster(folder_, Access::Read);
                   run_.period_start_day = DayNumberLenient(dates.period_start);
                   run_.period_end_day = DayNumberLenient(dates.period_end);
               }) &&
               step_([&] { pens_ = ReadPenLists(folder_); }) &&
               step_([&] {
                   if (edition_.read_pen_type_names) pen_type_names_ = ReadPenTypeNames(folder_);
               }) &&
               step_([&] { run_.last_updated_day = LastUpdatedDay(); }) &&
               step_([&] {
                   if (edition_.start_run_file) edition_.start_run_file(folder_);
               }) &&
               step_([&] { ResetAccountPointers(folder_); }) &&
               step_([&] { accounts_ = SelectAccountRange(folder_); }) &&
               step_([&] {
                   lots_ = SelectLots(folder_, "????????", [&](const std::string& id) { Show(id); }, edition_.single_lot);
               }) &&
               step_([&] {
                   LayoutFile info(folder_, kLotInfoFile, kOpenRead);
                   // info_count_ is the fractional record count passed through CLng. info_whole_
                   // counts only whole records, by integer division, and is the bound a main
                   // record number is checked against.
                   info_count_ = CLng(static_cast<double>(info.ByteLength()) / LotInfoRecord::kLength);
                   info_whole_ = info.ByteLength() / LotInfoRecord::kLength;
                   info.Close();
               }) &&
               step_([&] {
                   LayoutFile data(folder_, kLotDataFile, kOpenRead);
                   // One taken flag per LOTDATA.DAT record, used by the feed-use accumulation.
                   taken_.assign(static_cast<size_t>(data.RecordCount()), false);
                   data.Close();
               }) &&
               Prepare();
    }

    // The last day of the period marked updated in CALENDAR.DAT; the period's start when none is.
    int16_t LastUpdatedDay() {
        LayoutFile calendar(folder_, kCalendarFile, kOpenReadDenyWriters);
        int16_t last = run_.period_start_day;
        for (int d = run_.period_start_day; d <= run_.period_end_day; ++d) {
            // A later updated day overwrites last, so the result is the highest updated day, or
            // the period start when no day is marked.
            if (GetRecord<CalendarDayRecord>(calendar, d).CalendarUpdated == "Y") last = static_cast<int16_t>(d);
        }
        calendar.Close();
        return last;
    }

    bool Prepare() {
        run_.selected_head_total = lots_.head_total;
        billed_.assign(lots_.lots.size(), false);
        counts_.accounts = static_cast<int>(accounts_.accounts.size());
        counts_.lots = static_cast<int>(lots_.lots.size());
        // Lot indices are grouped by owner in selection order, so an owner's lots are billed in
        // list order.
        for (size_t i = 0; i < lots_.lots.size(); ++i) by_owner_[lots_.lots[i].owner].push_back(i);
        return true;
    }

    // The partner index of the owners of selected lots that are partnerships, read once when
    // the first partner account is billed.
    bool PreparePartnerships() {
        if (partnerships_ready_) return true;
        // The flag is set before reading, so the index is built at most once per pass.
        partnerships_ready_ = true;
        std::unordered_set<int16_t> seen;
        for (const SelectedLot& lot : lots_.lots) {
            // Owners of 0 or below and owners already seen are skipped.
            if (lot.owner <= 0 || !seen.insert(lot.owner).second) continue;
            int type = 0;
            if (!step_([&] { type = accounts_.TypeOf(lot.owner); })) return false;
            if (type != kPartnershipAccountType) continue;
            std::vector<Partner> partners;
            if (!step_([&] { partners = ReadPartners(folder_, lot.owner); })) return false;
            partners_.Add(lot.owner, partners);
        }
        return true;
    }

    bool BillAccounts() {
        for (int16_t a : accounts_.accounts) {
            // The statement counter restarts for each account.
            statement_counter_ = 0;
            int type = 0;
            if (!step_([&] { type = accounts_.TypeOf(a); })) return false;
            // Accounts of type 0 and partnership accounts are never billed themselves; their lots
            // reach partners through the partner index.
            if (type == 0 || type == kPartnershipAccountType) continue;
            std::vector<Candidate> candidates;
            if (auto owned = by_owner_.find(a); owned != by_owner_.end()) {
                for (size_t i : owned->second) candidates.push_back({i, std::nullopt});
            }
            if (type == kPartnerAccountType) {
                if (!PreparePartnerships()) return false;
                for (const Partnership& p : partners_.Of(a)) {
                    // operator[] inserts an empty list for a partnership that owns no selected
                    // lot, which adds no candidates.
                    for (size_t i : by_owner_[p.owner]) candidates.push_back({i, p.share});
                }
                // Sorting by index merges the owned lots and the partnership lots back into
                // selection order.
                std::sort(candidates.begin(), candidates.end(),
                          [](const Candidate& x, const Candidate& y) { return x.index < y.index; });
            }
            for (const Candidate& c : candidates) {
                if (!BillLot(a, c)) return false;
            }
        }
        return true;
    }

    bool BillLot(int16_t account, const Candidate& c) {
        const SelectedLot& selected = lots_.lots[c.index];
        const bool partner = c.share.has_value();
        BillingLot b;
        if (!step_([&] { b = LoadLotForBilling(folder_, selected.lot, run_.period_end_day, pens_); })) return false;
        Show(TrimBoth(b.lot.LotId));
        const int16_t lot_day = DayNumberLenient(b.lot.LotDate);
        // Lots dated after the period end are passed over silently.
        if (lot_day > run_.period_end_day) return true;

        // A main record number that names no LOTINFO.DAT record counts as none.
        int32_t r = b.lot.MainInfoRecord >= 1 && b.lot.MainInfoRecord <= info_whole_ ? b.lot.MainInfoRecord : 0;
        LotInfoRecord owner_record = b.main;
        // The billing record starts as the main record and is replaced only for a partner.
        LotInfoRecord billing = owner_record;
        if (partner) {
            // A partner bills from its own record in the partner chain. With none, this lot is not
            // billed for it.
            r = 0;
            if (!step_([&] { r = PartnerRecord(account, b.lot); })) return false;
            if (r == 0) return true;
        } else if (r == 0 && !edition_.bill_owner_without_main_record) {
            return true;
        }
        if (partner && !step_([&] { billing = ReadBillingRecord(folder_, r); })) return false;
        if (edition_.charges_from_chains && !step_([&] { TotalLotCharges(folder_, billing); })) return false;
        Show(TrimBoth(b.lot.LotId));

        int32_t balance = 0;
        if (!step_([&] { balance = Balance(billing); })) return false;
        // A lot counts as active with head on hand, current charges or payments, or a nonzero
        // balance.
        const bool active = b.lot.HeadOnHand > 0 || billing.ChargeAmounts[0] != 0 || billing.ChargePaid[0] != 0 ||
                            balance != 0;
        // Lots dated after the last updated day are neither counted nor given a statement, and
        // neither are inactive lots.
        if (lot_day > run_.last_updated_day || !active) return true;
        ++counts_.billed;

        const int before = statement_counter_;
        if (!step_([&] { WriteLotStatement(folder_, statement_counter_, billing, b.lot, b.pen, c.share); })) return false;
        // Statements are counted by how far WriteLotStatement advanced the counter.
        counts_.statements += statement_counter_ - before;
        if (!step_([&] { AccumulateFeedUse(folder_, feed_, taken_, billing, b.main, selected.lot); })) return false;

        // Without charges, head, billed value or payments, the lot gets a statement but adds no
        // value and gets no invoice.
        if (billing.ChargeAmounts[0] == 0 && b.lot.HeadOnHand <= 0 && b.lot.PeriodValueBilled <= 0 &&
            billing.ChargePaid[0] == 0) {
            return true;
        }
        // A lot billed for several partners adds its period value to the total only once.
        if (!billed_[c.index]) {
            billed_[c.index] = true;
            if (!step_([&] {
                    // The sum is formed in 64 bits so CLng can catch a total leaving the Long
                    // range.
                    run_.billed_lot_value_total =
                        CLng(static_cast<int64_t>(run_.billed_lot_value_total) + b.lot.PeriodValueBilled);
                })) {
                return false;
            }
        }
        // A billing record number that names no record gets no invoice number: its LOTSTAT.DAT
        // record would belong to no billing record.
        if (r == 0) return true;
        if (!step_([&] { AssignInvoiceNumber(folder_, r); })) return false;
        ++counts_.invoices;
        return true;
    }

    // The account's own record in the lot's partner chain; 0 when it has none.
    int32_t PartnerRecord(int16_t account, const LotRecord& lot) {
        // LOTINFO.DAT is opened afresh for each look-up and closed before returning.
        LayoutFile info(folder_, kLotInfoFile, kOpenRead);
        int32_t found = 0;
        // The chain is bounded by the LOTINFO.DAT count the pass took at its start.
        WalkChain(lot.PartialInfoHead, info_count_, kPartnerChainLimit, [&](int32_t number, int32_t& next) {
            const LotInfoRecord record = GetRecord<LotInfoRecord>(info, number);
            next = record.NextInfoRecord;
            // Only a record whose InfoAccount matches the account sets found.
            if (record.InfoAccount != account) return false;
            found = number;
            return true;
        });
        info.Close();
        return found;
    }

    static int32_t Balance(const LotInfoRecord& b) {
        // Elements 0 and 2 of each pair are summed: charges and both finances less what was paid,
        // less credits. Example: charges 500 + 100, paid 200 + 0, credits 50 + 0 and no finance
        // gives 350.
        const int64_t sum = static_cast<int64_t>(b.ChargeAmounts[0]) + b.ChargeAmounts[2] - b.ChargePaid[0] -
                            b.ChargePaid[2] + b.FeedFinanceAmounts[0] + b.FeedFinanceAmounts[2] -
                            b.FeedFinancePaid[0] - b.FeedFinancePaid[2] + b.CattleFinanceAmounts[0] +
                            b.CattleFinanceAmounts[2] - b.CattleFinancePaid[0] - b.CattleFinancePaid[2] -
                            b.CreditAmounts[0] - b.CreditAmounts[2];
        return CLng(sum);
    }

    // The feed-use totals, then the yard summary under the summary lot, statement by statement.
    bool SecondPhase() {
        FeedUseTotals totals;
        double misc_pen = 0;
        int32_t summary_lot = 0;
        // Left empty when the open fails, so the summary is skipped.
        std::optional<LayoutFile> lot_info;  // held, other writers denied, to the end of the pass
        FoldRules rules = fold_;
        rules.commodity_zero_left_out = edition_.commodity_zero_left_out;
        rules.every_equal_code = edition_.commodity_every_equal_code;
        if (!step_([&] { totals = FormFeedUseTotals(folder_, feed_, codes_, rules); }) ||
            !step_([&] { misc_pen = MiscPenValue(folder_); }) ||
            !step_([&] { lot_info.emplace(folder_, kLotInfoFile, kOpenDenyWriters); }) ||
            !step_([&] { summary_lot = FindYardSummaryLot(folder_); })) {
            return false;
        }
        // With no yard summary lot the pass still succeeds, with no summary added.
        if (summary_lot == 0 || !lot_info) return true;
        SummaryLot s;
        YardMovements moves;
        if (!step_([&] { s = ReadSummaryLot(folder_, summary_lot, *lot_info); })) return false;
        Show(s.lot.LotId);
        // Yard movements run from the period start to the last updated day, not to the period end.
        if (!step_([&] { moves = TotalYardMovements(folder_, run_.period_start_day, run_.last_updated_day); })) {
            return false;
        }
        return step_([&] {
                   AddLotSummary(folder_, summary_lot, s.seed,
                                 BuildLotSummary(run_, totals, moves, misc_pen, CInt(summary_lot), s.lot.OwnerAccount,
                                                 s.info_record, edition_.other_charges_other_fees_only));
        });
    }

    const std::string folder_;
    const BillingEdition& edition_;
    const BillingScreen& screen_;
    GuardedSteps step_;
    PartnerIndex partners_;

    SummaryCodes codes_;
    FoldRules fold_;                // every fold takes its entries unless the order codes say otherwise
    PenLists pens_;
    std::string pen_type_names_;    // read by the Quicken edition's start; no later step uses them
    AccountSelection accounts_;
    LotSelection lots_;
    int32_t info_count_ = 0;
    int64_t info_whole_ = 0;  // whole LOTINFO.DAT records
    YardRunTotals run_;
    FeedUseTables feed_;
    SpecialRationsTaken taken_;
    std::vector<bool> billed_;
    std::unordered_map<int16_t, std::vector<size_t>> by_owner_;
    bool partnerships_ready_ = false;
    int statement_counter_ = 0;
    BillingCounts counts_;
};

}  // namespace

// The ledger edition takes every default of BillingEdition.
BillingEdition LedgerEdition() { return BillingEdition{}; }

BillingEdition QuickenEdition() {
    // The Quicken edition writes the journal export header at the start. It also totals charges
    // from chains, bills owners without a main record, reads pen type names and folds keys by the
    // order codes.
    return {
        .start_run_file =
            [](const std::string& folder) {
                WriteTextFile(DataFile(folder, iif::kJournalExportFile), iif::JournalExportHeader());
            },
        .charges_from_chains = true,
        .bill_owner_without_main_record = true,
        .read_pen_type_names = true,
        .fold_order_codes = true,
        .commodity_zero_left_out = true,
        .commodity_every_equal_code = true,
        .other_charges_other_fees_only = true,
        .single_lot = "",
    };
}

BillingOutcome RunBillingPass(const std::string& folder, const BillingEdition& edition, const BillingScreen& screen,
                              const std::function<void()>& hand_over) {
    // One pass object is built per call, so no state carries between runs.
    BillingPass pass(folder, edition, screen);
    return pass.Run(hand_over);
}

}  // namespace corvane::billing
