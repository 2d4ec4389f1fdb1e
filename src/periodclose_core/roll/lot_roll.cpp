/*
 * Rolls one lot forward a period: its main billing record, its partners' records when the owner's
 * first agreement is a partnership, and then the lot record itself. Every file read or write runs
 * inside a GuardedSteps step, and a false from any step ends the lot at once. For each billing
 * record, the chains are walked once and the same walked records are totalled, sent to the
 * PeriodAmounts destination and rolled. The record's aging is also brought up to date, and a
 * billing-history entry is appended. Files are opened lazily through File and stay open until
 * Close. info_ and lot_ carry the record being rolled between the helpers.
 */
#include "periodclose_core/roll/lot_roll.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/records/record_io.h"
#include "common/text/lenient_dates.h"
#include "common/text/text_helpers.h"
#include "periodclose_core/roll/aging.h"
#include "platform/files/held_folders.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// How far each chain is walked: the larger of the limit of its totals and that of its roll.
constexpr int kRationWalk = 300;
constexpr int kFeeWalk = 256;
constexpr int kCreditWalk = 256;
constexpr int kCommodityWalk = 250;
constexpr int kCattleNoteWalk = 200;
constexpr int kSpecialRationWalk = 300;
constexpr int kMovementWalk = 500;

// A Long sum: error 6 when it leaves the Long range.
int32_t Add(int32_t a, int64_t b) { return CLng(int64_t{a} + b); }

template <class R>
using Walked = std::vector<std::pair<int32_t, R>>;

// The records of one chain, each once, in chain order. An empty chain costs no look at the
// file (most of a billing record's fifteen special-ration chains are empty).
template <class R>
Walked<R> WalkAll(const RecordFile& file, int32_t head, int limit) {
    Walked<R> records;
    // A head of 0 or below means an empty chain.
    if (head < 1) return records;
    WalkRecords<R>(file, head, limit, [&](int32_t number, const R& record) {
        records.emplace_back(number, record);
        // Returning false tells WalkRecords to go on, so every record up to the limit is kept.
        return false;
    });
    return records;
}

// The fixed account a credit is debited to, by its agreement's type and credit kind; 0 = none.
int CreditEntryOf(const AgreementRecord& agreement) {
    const char kind = ReadAgreementCredit(agreement).kind;
    // For example, a 'C' agreement with credit kind 'D' debits entry 9, kind 'M' or 'C' debits
    // entry 8, and any other kind debits entry 17. An 'F' agreement debits entry 17 only for kind
    // 'C'. Any type other than 'C', 'R' or 'F' gives 0, and the credit is then not posted.
    switch (agreement.AgreementType[0]) {
        case 'C': return kind == 'D' ? 9 : (kind == 'M' || kind == 'C') ? 8 : 17;
        case 'R': return kind == 'D' ? 10 : (kind == 'M' || kind == 'C') ? 8 : 17;
        case 'F': return kind == 'C' ? 17 : 8;
        default: return 0;
    }
}

}  // namespace

LotRoller::LotRoller(std::string data_folder, const RollEdition& edition, RollRunValues run,
                     PeriodAmounts& amounts)
    : folder_(std::move(data_folder)),
      edition_(edition),
      run_(std::move(run)),
      end_day_(DayNumberLenient(run_.period_end)),
      amounts_(amounts),
      lot_data_{&kLotDataFile, kOpenDenyWriters, {}},
      lot_info_{&kLotInfoFile, {Access::ReadWrite, edition.lot_info_share}, {}},
      lot_stat_{&kLotStatFile, kOpenDenyWriters, {}},
      rations_{&kRationChainFile, kOpenDenyWriters, {}},
      special_rations_{&kSpecialRationChainFile, kOpenDenyWriters, {}},
      fees_{&kFeeChainFile, kOpenDenyWriters, {}},
      credits_{&kCreditChainFile, kOpenDenyWriters, {}},
      commodities_{&kCommodityChainFile, kOpenDenyWriters, {}},
      notes_{&kCattleNoteChainFile, kOpenDenyWriters, {}},
      movements_{&kMovementFile, kOpenRead, {}},
      history_{&kBillingHistoryFile, kOpenPlain, {}},
      accounts_{&kAccountFile, kOpenPlain, {}},
      agreement_pointers_{&kAgreementPointerFile, kOpenPlain, {}},
      agreements_{&kAgreementFile, kOpenPlain, {}} {}

RecordFile& LotRoller::File(Held& held) {
    // A file never opened, or one that has been closed, is reset and opened again with its layout
    // and opening mode, so a caller need not know whether an earlier step opened it.
    if (!held.file || !held.file->is_open()) {
        held.file.reset();
        held.file.emplace(folder_, *held.layout, held.opening);
    }
    return *held.file;
}

void LotRoller::Close() {
    for (Held* held : {&lot_data_, &lot_info_, &lot_stat_, &rations_, &special_rations_, &fees_,
                       &credits_, &commodities_, &notes_, &movements_, &history_, &accounts_,
                       &agreement_pointers_, &agreements_}) {
        // All fourteen held files are released, so the next File call on any of them opens it
        // again.
        held->file.reset();
    }
}

bool LotRoller::RollLot(int32_t lot_number, GuardedSteps& step) {
    lot_number_ = lot_number;
    int32_t main = 0;
    bool partnership = false;

    if (!step([&] { lot_ = GetRecord<LotRecord>(File(lot_data_), lot_number); })) return false;
    // The optional hook sees the lot as read, before its main record is checked or changed.
    if (!step([&] { if (on_lot_read) on_lot_read(lot_); })) return false;
    if (!step([&] { lot_.MainInfoRecord = ValidMainInfoRecord(lot_.MainInfoRecord, File(lot_info_)); }))
        return false;
    if (!step([&] {
            // A lot whose main record is 0 after the check gets a new main billing record for its
            // owner. AppendBillingRecord also sets info_ and the lot's link to it.
            main = lot_.MainInfoRecord > 0 ? lot_.MainInfoRecord : AppendBillingRecord(lot_.OwnerAccount, true);
        }))
        return false;
    if (!step([&] { info_ = GetRecord<LotInfoRecord>(File(lot_info_), main); })) return false;
    // The lot names a newly appended main record at once.
    if (!step([&] { PutRecord(File(lot_data_), lot_number, lot_); })) return false;
    // Only the first agreement code decides the partnership. Owner account 0 reads an empty code
    // record and so is never a partnership.
    if (!step([&] { partnership = AgreementCode(ReadAgreementCodes(lot_.OwnerAccount), 1) == 'P'; }))
        return false;
    // The main record of a partnership is rolled with partnership_main set: its amounts are not
    // sent to the destination, and it gets no history entry.
    if (!RollBillingRecord(main, partnership, lot_.OwnerAccount, step)) return false;
    // info_ is written only after the roll, so the history link set by AppendHistory is saved with
    // it.
    if (!step([&] { PutRecord(File(lot_info_), main, info_); })) return false;

    if (partnership) {
        // The partners of the owner's first agreement, in a table of this lot's own (a credit's
        // agreement look-up never touches it). A slot of account 0 is empty, and an account
        // listed twice is rolled once.
        std::array<int16_t, kPartnerSlots + 1> partners{};
        if (!step([&] {
                AgreementPointerRecord codes = ReadAgreementCodes(lot_.OwnerAccount);
                AgreementRecord agreement = ReadAgreement(codes.AgreementPointers[0]);
                // An owner whose first agreement is not of type "P" keeps a table of zeros, so no
                // partner is rolled.
                if (agreement.AgreementType != "P") return;
                for (int k = 1; k <= kPartnerSlots; ++k) partners[k] = PartnerAccount(agreement, k);
            }))
            return false;
        std::vector<int16_t> rolled;
        for (int k = 1; k <= kPartnerSlots; ++k) {
            const int16_t account = partners[k];
            if (account == 0) continue;
            if (std::find(rolled.begin(), rolled.end(), account) != rolled.end()) continue;
            rolled.push_back(account);
            int32_t record = 0;
            if (!step([&] {
                    // The lot's partial chain is searched for the first record billed to this
                    // partner. The edition's limit bounds how many records are looked at.
                    WalkRecords<LotInfoRecord>(File(lot_info_), lot_.PartialInfoHead, edition_.partner_search_limit,
                                               [&](int32_t number, const LotInfoRecord& candidate) {
                                                   if (candidate.InfoAccount != account) return false;
                                                   record = number;
                                                   // The found record becomes info_, the record
                                                   // RollBillingRecord works on. Returning true ends
                                                   // the walk.
                                                   info_ = candidate;
                                                   return true;
                                               });
                }))
                return false;
            // A partner with no record in the chain gets a newly appended partner billing record,
            // which AppendBillingRecord loads into info_.
            if (!step([&] { if (record == 0) record = AppendBillingRecord(account, false); })) return false;
            if (!RollBillingRecord(record, false, account, step)) return false;
            if (!step([&] { PutRecord(File(lot_info_), record, info_); })) return false;
        }
    }

    // The lot record is rolled last, after every billing record that read lot_ has finished.
    if (!step([&] { RollLotRecord(lot_); })) return false;
    return step([&] { PutRecord(File(lot_data_), lot_number, lot_); });
}

int32_t LotRoller::AppendBillingRecord(int16_t account, bool main) {
    RecordFile& file = File(lot_info_);
    // The append works on a copy, so lot_ changes only after the append and the read of the new
    // record have both succeeded.
    LotRecord lot = lot_;
    const int32_t number = main ? AppendMainBillingRecord(file, lot)
                                : AppendPartnerBillingRecord(file, lot, lot_number_, account);
    info_ = GetRecord<LotInfoRecord>(file, number);
    lot_ = lot;
    return number;
}

AgreementPointerRecord LotRoller::ReadAgreementCodes(int16_t account) {
    // Account 0 returns a default record without reading the pointer file.
    if (account == 0) return AgreementPointerRecord{};
    return GetRecord<AgreementPointerRecord>(File(agreement_pointers_), account);
}

AgreementRecord LotRoller::ReadAgreement(int32_t pointer) {
    // A pointer of 0 or below returns a default record without a file read.
    if (pointer <= 0) return AgreementRecord{};
    return GetRecord<AgreementRecord>(File(agreements_), pointer);
}

int LotRoller::CreditEntry(int32_t pointer) {
    // Only editions that set credit_without_agreement_is_error raise error 63. The others go on
    // with the default agreement record.
    if (pointer <= 0 && edition_.credit_without_agreement_is_error) Raise(err::BadRecordNumber);
    return CreditEntryOf(ReadAgreement(pointer));
}

bool LotRoller::RollBillingRecord(int32_t record, bool partnership_main, int16_t account, GuardedSteps& step) {
    // The period's amounts go to the destination while the ledger is active for the record:
    // a partnership's charges are posted from its partners' records.
    const bool active = run_.interface_on && !partnership_main;
    // Without the interface, history is kept under the account passed in; with it, under the
    // record's own account.
    int16_t current = account;
    AccountRecord holder;
    std::string invoice(6, '\0');
    BillingRecordTotals totals;
    LotInfoRecord before;
    Walked<LotRationRecord> rations;
    Walked<LotFeeRecord> fees;
    Walked<LotCreditRecord> credits;

    // The account posted under; account 0 has a blank name.
    if (!step([&] {
            if (!run_.interface_on) return;
            current = info_.InfoAccount;
            holder = current == 0 ? AccountRecord{} : GetRecord<AccountRecord>(File(accounts_), current);
        }))
        return false;
    // The invoice number of the period, and LOTSTAT.DAT cleared for the next one.
    if (!step([&] {
            RecordFile& stat = File(lot_stat_);
            std::string number = GetRecord<LotStatRecord>(stat, record).LotInvoiceNo;
            // The stored invoice is read before the record is overwritten with NULs, and it
            // reaches the local copy only after the write succeeds.
            stat.Put(record, std::string(LotStatRecord::kLength, '\0'));
            invoice = number;
        }))
        return false;
    if (active && !step([&] {
            amounts_.StartRecord({holder.AccountName, holder.AccountAddress1, invoice, lot_.LotId, run_.period_end});
        }))
        return false;

    // Rations and fees: the period's charges.
    if (!step([&] { rations = WalkAll<LotRationRecord>(File(rations_), info_.RationHead, kRationWalk); })) return false;
    for (const auto& [number, ration] : rations) {
        if (!step([&] {
                totals.rations = Add(totals.rations, ration.RationAmount[0]);
                if (active) amounts_.Ration(ration.RationNo, ration.RationAmount[0]);
            }))
            return false;
    }
    if (!step([&] { fees = WalkAll<LotFeeRecord>(File(fees_), info_.FeeHead, kFeeWalk); })) return false;
    for (const auto& [number, fee] : fees) {
        if (!step([&] {
                totals.fees = Add(totals.fees, fee.FeeAmount[0]);
                if (active) amounts_.Fee(fee.FeeNo, fee.FeeAmount[0]);
            }))
            return false;
    }
    // The period's charges are the record's rations plus its fees, added with the Long range
    // check.
    if (!step([&] { info_.ChargeAmounts[0] = Add(totals.rations, totals.fees); })) return false;

    // Credits, each debited to the account its agreement chooses.
    if (!step([&] { credits = WalkAll<LotCreditRecord>(File(credits_), info_.CreditHead, kCreditWalk); }))
        return false;
    for (const auto& [number, credit] : credits) {
        // The total is counted in its own step before posting, so a credit with an error still
        // counts toward CreditAmounts.
        if (!step([&] { totals.credits = Add(totals.credits, credit.CreditAmount[0]); })) return false;
        if (!step([&] {
                const int32_t amount = credit.CreditAmount[0];
                // A zero credit is counted but never posted. No agreement is looked up for it, so
                // the edition's error 63 does not arise either.
                if (!active || amount == 0) return;
                const int entry = CreditEntry(credit.CreditAgreement);
                if (entry != 0) amounts_.Credit(entry, amount);
            }))
            return false;
    }
    if (!step([&] { info_.CreditAmounts[0] = totals.credits; })) return false;

    // What the history keeps of the record's own amounts, as they stand before the roll.
    before = info_;

    // Aging: the stored buckets are brought to the opening balance, aged one period, and the
    // newest bucket takes what the closing balance leaves.
    if (!step([&] {
            const LotInfoRecord& i = info_;
            auto owed = [&](int slot) {
                return int64_t{i.ChargeAmounts[slot]} + i.FeedFinanceAmounts[slot] + i.CattleFinanceAmounts[slot];
            };
            auto paid = [&](int slot) {
                return int64_t{i.ChargePaid[slot]} + i.FeedFinancePaid[slot] + i.CattleFinancePaid[slot] +
                       i.CreditAmounts[slot];
            };
            const AgingBuckets stored{InfoTailLong(i, kAgingNewestAt), InfoTailLong(i, kAgingPreviousAt),
                                      InfoTailLong(i, kAgingOlderAt)};
            // Slots 0 and 2 hold the amounts owed and paid; slot 1 is not read. For example, with
            // 500 owed and 100 paid in slot 2 and a ChargePaid[0] of 50, the opening balance is
            // 350. Each CLng raises error 6 when its value leaves the Long range.
            const int32_t opening = CLng(CLng(owed(2)) - CLng(paid(2)) - int64_t{i.ChargePaid[0]});
            const int32_t closing = CLng(CLng(owed(0) + owed(2)) - CLng(paid(0) + paid(2)));
            const AgingBuckets aged = AgeBalance(stored, opening, closing);
            SetInfoTailLong(info_, kAgingNewestAt, aged.newest);
            SetInfoTailLong(info_, kAgingPreviousAt, aged.previous);
            SetInfoTailLong(info_, kAgingOlderAt, aged.older);
        }))
        return false;

    // The finance charges of the period, then the seven three-slot amounts one period on.
    if (active && !step([&] { amounts_.FeedFinance(before.FeedFinanceAmounts[0]); })) return false;
    if (active && !step([&] { amounts_.CattleFinance(before.CattleFinanceAmounts[0]); })) return false;
    if (!step([&] { RollLotInfoRecord(info_); })) return false;

    // The chains one period on, each record written back where it was read.
    auto roll_and_put = [&](Held& held, int32_t number, auto chain_record) {
        // The record is taken by value, so the walked copy stays as read and the totals keep the
        // amounts from before the roll.
        RollChainRecord(chain_record);
        PutRecord(File(held), number, chain_record);
    };
    Walked<CattleNoteRecord> notes;
    if (!step([&] { notes = WalkAll<CattleNoteRecord>(File(notes_), info_.CattleNoteHead, kCattleNoteWalk); }))
        return false;
    for (const auto& [number, note] : notes) {
        if (!step([&] {
                // The cattle-note total counts the principal before each note is rolled.
                totals.cattle_notes = Add(totals.cattle_notes, note.NotePrincipal[0]);
                roll_and_put(notes_, number, note);
            }))
            return false;
    }
    // The ration records walked for the totals are rolled here, so a chain cut short by its limit
    // is not rolled past it.
    for (const auto& [number, ration] : rations) {
        if (!step([&] { roll_and_put(rations_, number, ration); })) return false;
    }
    // The 15 special-ration chains share one file; a record reached from two slots is rolled once.
    std::unordered_set<int32_t> specials_rolled;
    for (int k = 1; k <= kSpecialRationSlots; ++k) {
        Walked<LotRationRecord> specials;
        if (!step([&] {
                specials = WalkAll<LotRationRecord>(File(special_rations_), info_.SpecialRationHeads[k],
                                                    kSpecialRationWalk);
            }))
            return false;
        for (const auto& [number, special] : specials) {
            // A record number already rolled from an earlier slot is skipped, so no special ration
            // is moved on twice.
            if (!specials_rolled.insert(number).second) continue;
            if (!step([&] { roll_and_put(special_rations_, number, special); })) return false;
        }
    }
    Walked<LotCommodityRecord> commodities;
    if (!step([&] {
            commodities = WalkAll<LotCommodityRecord>(File(commodities_), info_.CommodityHead, kCommodityWalk);
        }))
        return false;
    // Each commodity is sent to the destination before it is rolled, while slot 0 still holds the
    // period's amount.
    for (const auto& [number, commodity] : commodities) {
        if (active && !step([&] { amounts_.Commodity(commodity.CommodityNo, commodity.CommodityAmount[0]); }))
            return false;
        if (!step([&] { roll_and_put(commodities_, number, commodity); })) return false;
    }
    for (const auto& [number, fee] : fees) {
        if (!step([&] { roll_and_put(fees_, number, fee); })) return false;
    }
    for (const auto& [number, credit] : credits) {
        if (!step([&] { roll_and_put(credits_, number, credit); })) return false;
    }

    // The record's amounts are posted only after every chain has been rolled and written.
    if (active && !step([&] { amounts_.PostRecord(); })) return false;
    totals_ = totals;
    // A partnership main record keeps totals_ but gets no history entry.
    if (partnership_main) return true;
    return step([&] { AppendHistory(record, current, totals, before, invoice); });
}

int16_t LotRoller::HistoryDay() {
    // A lot still holding head is dated at the period end.
    if (lot_.HeadOnHand != 0) return end_day_;
    // A lot without head on hand is dated by its last shipment or death of the period. A lot
    // without movements, or a yard without INS.DAT, has none to walk.
    int16_t latest = 0;
    // The movement file is checked only when the lot has movements. A file that is neither served
    // nor present gives the period end without an open.
    if (lot_.MovementHead < 1) return end_day_;
    if (const std::string moves = DataFile(folder_, kMovementFile.name);
        !RecordFile::Served(moves) && !PathExists(moves))
        return end_day_;
    WalkRecords<MovementRecord>(File(movements_), lot_.MovementHead, kMovementWalk,
                                [&](int32_t, const MovementRecord& move) {
                                    // Void movements and movements of kind "I" are passed over. A
                                    // movement dated after the period end cannot raise the date.
                                    if (IsVoidMovement(move) || move.MoveKind == "I") return false;
                                    const int16_t day = DayNumberLenient(move.MoveDate);
                                    if (day <= end_day_ && day > latest) latest = day;
                                    return false;
                                });
    return latest == 0 ? end_day_ : latest;
}

void LotRoller::AppendHistory(int32_t record, int16_t account, const BillingRecordTotals& totals,
                              const LotInfoRecord& before, const std::string& invoice) {
    BillingHistoryRecord entry;
    entry.HistDay = HistoryDay();
    // The new entry points to the record's previous history entry, so a record's history forms a
    // chain back from BillHistoryRecord.
    entry.HistPrevious = info_.BillHistoryRecord;
    entry.HistLot = CInt(lot_number_);
    entry.HistAccount = account;
    entry.HistRations = totals.rations;
    entry.HistFees = totals.fees;
    entry.HistCattleFinance = before.CattleFinanceAmounts[0];
    entry.HistFeedFinance = before.FeedFinanceAmounts[0];
    entry.HistCredits = totals.credits;
    entry.HistChargePaid = before.ChargePaid[0];
    entry.HistCattleNotes = totals.cattle_notes;
    entry.HistCattleFinancePaid = before.CattleFinancePaid[0];
    entry.HistFeedFinancePaid = before.FeedFinancePaid[0];
    // In the editions that do not keep the invoice as stored, it is cleaned and padded back to its
    // six characters.
    entry.HistInvoiceNo =
        edition_.invoice_as_stored ? invoice : PadRight(TrimBoth(NulsToSpaces(std::string(invoice))), 6);
    // For example, rations 1000, fees 200, cattle finance 30, feed finance 20 and credits 150 give
    // a total of 1100. Paid amounts and notes are kept apart and are not in the total.
    entry.HistTotal = CLng(int64_t{totals.rations} + totals.fees + before.CattleFinanceAmounts[0] +
                           before.FeedFinanceAmounts[0] - totals.credits);
    entry.HistInfoRecord = record;
    RecordFile& file = File(history_);
    // The entry is always appended after the last record. A count beyond the Long range raises
    // error 6.
    const int32_t number = CLng(file.RecordCount() + 1);
    PutRecord(file, number, entry);
    // The caller writes info_ afterwards, which saves this new head of the history chain.
    info_.BillHistoryRecord = number;
}

}  // namespace corvane
