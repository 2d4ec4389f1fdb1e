/*
 * Builds what one Ok puts on the allocation form: the heading, the check's amount left to
 * allocate, and one grid row per open balance the payer owes on the lots the pattern matches.
 * SelectPayment runs each read inside a guarded step and returns the selection as it stands the
 * moment a step fails. It fills the values from the header, rereads the billing period, selects
 * and sorts the lots, then adds rows lot by lot. Rows come from the payer's billing record, either
 * the owner's main record or a partner's record in the lot's chain, plus that record's cattle
 * notes.
 */
#include "acctpayments_core/payment_selection.h"

#include <iterator>
#include <memory>

#include "acctpayments_core/allocation.h"
#include "acctpayments_core/open_balances.h"
#include "acctpayments_core/payment_period.h"
#include "common/records/codecs.h"
#include "common/records/file_layout.h"
#include "common/records/master_hold.h"
#include "common/records/record_io.h"
#include "common/text/formatters.h"
#include "common/text/lenient_dates.h"
#include "common/text/text_helpers.h"
#include "lots/lot_files.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/external_sort.h"
#include "platform/runtime/number_text.h"

namespace corvane {
namespace {

constexpr const char* kAnyLot = "????????";
constexpr int kLotIdLength = 8;

std::string Amount(int32_t cents) { return FormatAmountNoCommas(static_cast<double>(cents) / 100.0, 2); }

// Lot list slots holding all blanks or all NULs hold no lot and are skipped.
bool IsNoLot(const std::string& id) { return id == std::string(8, ' ') || id == std::string(8, '\0'); }

// Both strings are assumed to be at least 8 characters long, and a '?' in the pattern matches any
// character at that position.
bool MatchesPattern(const std::string& id, const std::string& pattern) {
    for (int i = 0; i < kLotIdLength; ++i) {
        if (pattern[static_cast<size_t>(i)] != '?' && pattern[static_cast<size_t>(i)] != id[static_cast<size_t>(i)]) {
            return false;
        }
    }
    return true;
}

// The ID a lot is sorted by: the ID itself, or with numeric lot IDs the number it begins with,
// unsigned, left-filled with "0" to 8 characters (its last 8 when longer).
std::string SortId(const std::string& id, bool numeric) {
    // Example for numeric IDs: an ID whose number is 12 sorts as "00000012", and 123456789 sorts
    // as "23456789". This keeps numbers in numeric order under a plain string sort.
    if (!numeric) return id;
    std::string digits = Str(Val(id));
    while (!digits.empty() && (digits[0] == ' ' || digits[0] == '-')) digits.erase(0, 1);
    if (digits.size() >= kLotIdLength) return digits.substr(digits.size() - kLotIdLength);
    return std::string(kLotIdLength - digits.size(), '0') + digits;
}

struct KeptLot {
    int16_t number = 0;
    LotRecord lot;
};

// The lots of the pattern and the single lot, in ascending order of their sort IDs.
std::vector<KeptLot> SelectLots(const std::string& folder, const std::string& pattern, const std::string& single_lot,
                                bool numeric) {
    // The lot data file's record count bounds the walk over the lot list, so the list is read for
    // exactly that many slots.
    int64_t lot_count = 0;
    {
        LayoutFile lot_data(folder, kLotDataFile, kOpenRead);
        lot_count = lot_data.RecordCount();
    }
    std::vector<std::string> keys;
    {
        // Other writers are kept out while the lots are selected; another clerk's Ok keeps the
        // list only for the moment of its own selection.
        const auto lot_list = OpenLockedOut(DataFile(folder, kLotListFile.name), kLotListFile.length, kHeldFileWait,
                                            Share::LockWrite);
        for (int64_t n = 1; n <= lot_count; ++n) {
            const std::string id = lot_list->Get(n).substr(0, kLotIdLength);
            if (IsNoLot(id) || !MatchesPattern(id, pattern)) continue;
            if (!single_lot.empty() && single_lot != TrimBoth(id)) continue;
            // The key is the 8-character sort ID followed by the slot number packed with MKI. The
            // slot number therefore travels through the sort and is read back at offset 8.
            keys.push_back(SortId(id, numeric) + MKI(static_cast<int16_t>(n)));
        }
    }
    ExternalSort().Sort(keys);
    std::vector<KeptLot> lots;
    // When nothing matches, the lot data file is never reopened.
    if (keys.empty()) return lots;
    LayoutFile lot_data(folder, kLotDataFile, kOpenRead);
    lots.reserve(keys.size());
    for (const std::string& key : keys) {
        KeptLot kept;
        kept.number = CVI(key.substr(kLotIdLength, 2));
        // Lot data records are read after the list's hold has been released, so only the selection
        // itself runs under the hold.
        kept.lot = GetRecord<LotRecord>(lot_data, kept.number);
        lots.push_back(std::move(kept));
    }
    return lots;
}

// Whether the payer (a partner account) is one of the partners of the partnership that owns
// the lot, through the owner's first agreement.
bool IsPartnerOf(const std::string& folder, int16_t owner, int16_t payer) {
    const auto pointers = DecodeRecord<AgreementPointerRecord>(
        ReadRecordBytes(folder, {kAgreementPointerFile.name, kAgreementPointerFile.length, Access::Read, Share::Default},
                        owner));
    // Only an owner whose first agreement is coded 'P' counts, and the other agreements are never
    // looked at.
    if (AgreementCode(pointers, 1) != 'P') return false;
    const int32_t pointer = pointers.AgreementPointers[0];
    const auto agreement = DecodeRecord<AgreementRecord>(
        ReadRecordBytes(folder, {kAgreementFile.name, kAgreementFile.length, Access::Read, Share::Default}, pointer));
    // Partner slots are numbered from 1 and checked in order, and the first match answers true.
    for (int k = 1; k <= kPartnerSlots; ++k) {
        if (PartnerAccount(agreement, k) == payer) return true;
    }
    return false;
}

// The open files of one Ok's walk over the kept lots.
struct BalanceFiles {
    explicit BalanceFiles(const std::string& folder)
        : info(folder, kLotInfoFile, kOpenRead),
          rations(folder, kRationChainFile),
          fees(folder, kFeeChainFile),
          credits(folder, kCreditChainFile) {}
    LayoutFile info;
    ChainFile rations;
    ChainFile fees;
    ChainFile credits;
};

// Rows of one lot, numbered on from the rows before them.
class RowBuilder {
public:
    // `first` is the grid row count before this lot, so numbering carries on across lots.
    RowBuilder(std::vector<PaymentRow>& rows, size_t first) : rows_(rows), first_(first) {}

    void Add(const std::string& lot_id, const std::string& description, const OpenBalance& balance, int32_t record,
             const std::string& type, int32_t link) {
        PaymentRow row;
        row.lot_id = lot_id;
        row.description = description;
        row.previous_balance = Amount(balance.previous);
        row.accepted = FormatAmountNoCommas(0.0, 2);
        row.open_balance = Amount(balance.total);
        row.record = Str(record);
        row.type = type;
        // Only note rows carry the note record number, so later steps can tell which note a row
        // pays.
        row.link = type == "P" || type == "I" ? Str(link) : "0";
        // Example: with 3 rows already in the grid, this lot's first row is numbered 3 and its
        // second 4.
        row.row = Str(static_cast<int32_t>(first_ + rows_.size()));
        rows_.push_back(std::move(row));
    }

private:
    std::vector<PaymentRow>& rows_;
    size_t first_;
};

// The rows of one lot's billing record, in grid order.
void AddLotRows(const std::string& folder, BalanceFiles& files, const std::string& lot_id, int32_t record,
                std::vector<PaymentRow>& rows) {
    // The billing record's figures are brought up to date with the totals of its ration, fee and
    // credit chains before any balance is taken.
    const LotInfoRecord info = WithChainTotals(GetRecord<LotInfoRecord>(files.info, record),
                                               ChargeChainFiles{files.rations, files.fees, files.credits});
    const OpenBalance feedlot = FeedlotBalance(info);
    const OpenBalance finance = FeedFinanceBalance(info);
    struct NoteRows {
        int32_t number;
        CattleNoteRecord note;
    };
    std::vector<NoteRows> notes;
    // A billing record with no note head gets no note rows, and the note file is not opened.
    if (info.CattleNoteHead > 0) {
        // Other writers are kept out for the walk; another clerk's Save holds the notes only
        // for the moment of its writes.
        const auto note_file = OpenLockedOut(DataFile(folder, kCattleNoteChainFile.name), kCattleNoteChainFile.length,
                                             kHeldFileWait, Share::LockWrite);
        WalkRecords<CattleNoteRecord>(*note_file, info.CattleNoteHead, kNoteChainLimit,
                                      [&](int32_t number, const CattleNoteRecord& note) {
                                          notes.push_back({number, note});
                                          return false;
                                      });
    }
    // Rows are built into a separate list and appended only at the end, so a failure in the note
    // walk leaves `rows` as it was.
    std::vector<PaymentRow> added;
    RowBuilder builder(added, rows.size());
    // Feedlot charges appear only when the current total is nonzero, whereas finance and note rows
    // also appear when only the previous balance is nonzero.
    if (feedlot.total != 0) builder.Add(lot_id, "FEEDLOT CHARGES", feedlot, record, "C", 0);
    if (finance.total != 0 || finance.previous != 0) {
        builder.Add(lot_id, "FEED FINANCE CHARGES", finance, record, "F", 0);
    }
    for (const NoteRows& n : notes) {
        const std::string name = "NOTE#" + TrimBoth(NulsToSpaces(std::string(n.note.NoteId)));
        const OpenBalance principal = NotePrincipalBalance(n.note);
        const OpenBalance interest = NoteInterestBalance(n.note);
        if (principal.total != 0 || principal.previous != 0) {
            builder.Add(lot_id, name + "-PRINCIPLE", principal, record, "P", n.number);
        }
        if (interest.total != 0 || interest.previous != 0) {
            builder.Add(lot_id, name + "-INTEREST", interest, record, "I", n.number);
        }
    }
    rows.insert(rows.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

// The payer's billing record of the lot: the owner's main record, or the partner's record of
// the lot's partner chain; 0 when there is none.
int32_t PayerBillingRecord(const RecordFile& info, const LotRecord& lot, bool owner, int16_t payer) {
    // An owner always pays on the lot's main record, and no chain is searched.
    if (owner) return lot.MainInfoRecord;
    // The search is bounded by the file's record count and kPartnerChainLimit, so a chain that
    // loops cannot run forever.
    return FindInChain(lot.PartialInfoHead, info.RecordCount(), kPartnerChainLimit, [&](int32_t node, int32_t& next) {
        const LotInfoRecord record = GetRecord<LotInfoRecord>(info, node);
        next = record.NextInfoRecord;
        return record.InfoAccount == payer;
    });
}

std::string PayerName(const AccountRecord& payer) {
    std::string name = TrimBoth(payer.AccountName);
    const std::string second = TrimBoth(payer.AccountAddress1);
    // Example: name "SMITH" with first address line "RT 2" gives "SMITH, RT 2".
    if (!second.empty()) name += ", " + second;
    return name;
}

}  // namespace

// The twelve files the selection reads, for callers that must check or hold them before an Ok.
std::vector<std::string> PaymentSelectionFiles() {
    return {kDateMasterFile,       kAccountListFile.name,  kAccountFile.name,     kAgreementPointerFile.name,
            kAgreementFile.name,   kLotListFile.name,      kLotDataFile.name,     kLotInfoFile.name,
            kRationChainFile.name, kFeeChainFile.name,     kCreditChainFile.name, kCattleNoteChainFile.name};
}

PaymentSelection SelectPayment(const PaymentSettings& settings, const PaymentHeader& header, uint64_t serial,
                               GuardedSteps& step) {
    PaymentSelection selection;
    PaymentValues& v = selection.values;
    v.serial = serial;
    if (!step([&] {
            v.date_paid = header.date_paid;
            // An empty pattern becomes all '?', which matches every lot.
            v.lot_pattern = (TrimBoth(header.lot_pattern) + kAnyLot).substr(0, kLotIdLength);
            v.check_amount = Val(header.check_amount);
            // The check is kept in whole cents as well as a number, so later checks against the
            // rows can compare in cents.
            v.check_cents = CLng(static_cast<double>(TypedCents(header.check_amount)));
            v.payer_account = header.payer_account;
            v.check_number = header.check_number;
            v.print_flag = header.print_register ? 'Y' : 'N';
            v.printer_type = header.dot_matrix ? 'D' : 'L';
            v.single_lot = TrimBoth(NulsToSpaces(std::string(header.single_lot)));
        })) {
        // A failed step leaves no refusal set, and the caller sees only the partly filled
        // selection.
        return selection;
    }
    // Account 0 means no payer was chosen.
    if (v.payer_account == 0) {
        selection.refusal =
            SelectionRefusal{SelectionRefusal::Kind::InvalidAccount, "INVALID ACCOUNT ID", "PAYMENTS", 272};
        return selection;
    }
    // The date against the billing period as it stands now: another workstation may have closed
    // the period the program started in.
    selection.dates = settings.dates;
    if (!step([&] {
            auto dates = PeriodAsStored(settings.folder);
            selection.dates = dates;
        })) {
        return selection;
    }
    const DateClass date_class = PaymentDateClass(v.date_paid, selection.dates);
    if (date_class == DateClass::Before) {
        selection.refusal = SelectionRefusal{SelectionRefusal::Kind::DateBeforePeriod, kDatePriorPrompt,
                                             kDateErrorTitle, kDateErrorStyle};
        return selection;
    }
    // The date class is stored only once a date before the period has been ruled out.
    v.date_class = static_cast<int>(date_class);

    const std::string& folder = settings.folder;
    std::vector<KeptLot> lots;
    if (!step([&] { lots = SelectLots(folder, v.lot_pattern, v.single_lot, settings.NumericLotIds()); })) {
        return selection;
    }
    // No matching lots is refused before the payer's record is read.
    if (lots.empty()) {
        selection.refusal = SelectionRefusal{SelectionRefusal::Kind::NoLots, "NO LOTS FOUND", "Payments", 272};
        return selection;
    }
    if (!step([&] {
            auto payer = DecodeRecord<AccountRecord>(
                ReadRecordBytes(folder, {kAccountFile.name, kAccountFile.length, Access::Read, Share::Default},
                                v.payer_account));
            v.payer = payer;
        })) {
        return selection;
    }
    const int payer_type = settings.AccountType(v.payer_account);
    // A partnership payer or an account of type 0 gets no rows, yet the selection still carries a
    // heading and the full check as the amount remaining.
    if (payer_type != kPartnershipAccountType && payer_type != 0) {
        std::unique_ptr<BalanceFiles> files;
        if (!step([&] { files = std::make_unique<BalanceFiles>(folder); })) return selection;
        if (files) {
            for (const KeptLot& kept : lots) {
                if (!step([&] {
                        const int16_t owner = kept.lot.OwnerAccount;
                        const bool owns = owner == v.payer_account;
                        // A payer who is not the owner qualifies only if three things hold: the
                        // owner is a partnership account, the payer is a partner account, and the
                        // payer is named in the owner's first agreement. `owner >= 1` keeps
                        // account types from being looked up for an unset owner.
                        if (!owns && !(owner >= 1 && settings.AccountType(owner) == kPartnershipAccountType &&
                                       payer_type == kPartnerAccountType &&
                                       IsPartnerOf(folder, owner, v.payer_account))) {
                            return;
                        }
                        const int32_t record = PayerBillingRecord(files->info, kept.lot, owns, v.payer_account);
                        // A partner with no record in the lot's chain gets nothing from that lot.
                        if (record < 1) return;
                        // Lots are visited in sorted order, so the grid lists rows lot by lot in
                        // that order.
                        AddLotRows(folder, *files, kept.lot.LotId, record, selection.rows);
                    })) {
                    return selection;
                }
            }
        }
    }
    selection.heading = "PAYMENT on " + v.date_paid + " -- Check #" + v.check_number + " Acct " + v.payer.AccountId +
                        " " + PayerName(v.payer);
    // Nothing is allocated yet, so the whole check remains: 125000 cents shows as 1250.00.
    selection.remaining = Amount(v.check_cents);
    return selection;
}

}  // namespace corvane
