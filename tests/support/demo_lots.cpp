/*
 * Writes a whole demo feedyard's lot side into a YardBuilder from one seed: the master tables and
 * account tables, the accounts with their partnerships and credit agreements, each lot with its
 * movements, billing records and chains, one yard summary lot, and the settings. Write runs these
 * steps in a fixed order, and the order matters. Masters sets pens_, which Lot uses for pen
 * numbers. Accounts fills partners_ and agreements_, which Lot and BillingRecord read.
 * BillingRecord numbers invoices through invoice_, which Settings saves last. Every choice comes
 * from one Dice in call order, so adding, removing or reordering a draw changes everything written
 * after it.
 */
#include "support/demo_lots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/ledger/ledger_accounts.h"
#include "common/text/day_numbers.h"
#include "common/text/text_helpers.h"
#include "support/demo_dice.h"

namespace corvane {
namespace {

// The billing periods of a demo yard: four closed months and the current period, whose days
// are fed up to the processing date.
constexpr std::array<const char*, 5> kPeriodStarts = {"11-01-10", "12-01-10", "01-01-11", "02-01-11", kDemoPeriodStart};
// Also read as text by DayNumber for the history and summary days, so each end must be the last
// day of the period at the same index.
constexpr std::array<const char*, 5> kPeriodEnds = {"11-30-10", "12-31-10", "01-31-11", "02-28-11", kDemoPeriodEnd};
// Index of the current period: its amounts go to slot 0, every earlier period's to slot 2.
constexpr int kCurrent = 4;
// OtherChains writes daily ration records from this day or the placement day, whichever is later,
// up to the last day fed.
constexpr const char* kDailyDetailFrom = "02-01-11";  // the daily ration detail kept on file

// RationOfDay gives a day the last regular ration whose from_day has been reached; a day costs
// pounds × price, so STARTER is 16 × 0.105 = $1.68 a head.
struct RationKind {
    const char* id;
    const char* name;
    int from_day;      // days on feed from which it is fed (the regular rations)
    int pounds;        // as fed per head and day
    double price;      // dollars per pound
};

// Rations 1 to 4 are the step-up programme, 5 to 8 the special rations.
constexpr RationKind kRations[] = {
    {"R01", "STARTER", 0, 16, 0.105},   {"R02", "STEP 1", 15, 19, 0.100}, {"R03", "STEP 2", 29, 22, 0.095},
    {"R04", "FINISHER", 43, 25, 0.090}, {"S01", "HOSPITAL", 0, 14, 0.130}, {"S02", "BULL DEV", 0, 20, 0.110},
    {"S03", "MEDICATED", 0, 18, 0.140}, {"S04", "HAY ONLY", 0, 22, 0.060},
};
// Only the first four entries are the step-up rations; the specials at 5 to 8 are drawn by
// OtherChains, and ration agreements pick from 1 to 4.
constexpr int kRegularRations = 4;

// `kind` is written into the fee record as its CodeText kind code.
struct FeeKindDef {
    const char* id;
    const char* name;
    int kind;
};
// A fee's number is its position plus one: the kFeeFile record and the QFEEACCT.DAT row both use
// it, and add_fee reads the name back through kFees[fee - 1].
constexpr FeeKindDef kFees[] = {
    {"YARD", "YARDAGE", 1},  {"PROC", "PROCESSING", 9}, {"VET", "VET CHARGES", 10}, {"SPRF", "SPECIAL RATION", 11},
    {"BEDD", "BEDDING", 2},  {"TRCK", "TRUCKING", 3},   {"INSR", "INSURANCE", 4},    {"MISC", "MISCELLANEOUS", 5},
};
// One-based positions in kFees, so reordering kFees changes which fee these charge.
constexpr int kYardageFee = 1, kProcessingFee = 2, kVetFee = 3;

constexpr const char* kDrugs[][2] = {
    {"IVOMEC", "IVERMECTIN POUR-ON"}, {"EXCEDE", "EXCEDE 200"}, {"DRAXXIN", "DRAXXIN 100"},
    {"BOVISHD", "BOVI-SHIELD GOLD"},  {"REVALOR", "REVALOR XS"},  {"NUFLOR", "NUFLOR"},
};

// Account names cycle through this list, and a suffix numbers the later rounds: account 17 gets
// index 0 with " 2" appended.
constexpr const char* kOwnerNames[] = {
    "HARTMAN CATTLE CO", "OLSEN LAND & CATTLE", "BECKER FARMS", "KRUEGER RANCH", "MILLER FEEDERS",
    "SCHMIDT BROS", "LARSON CATTLE", "WAGNER LIVESTOCK", "HOFFMAN RANCH", "REYES CATTLE",
    "DUNBAR FARMS", "PRATT & SONS", "WHITLOCK RANCH", "GARNER CATTLE", "STEIN LIVESTOCK",
};
constexpr const char* kTownLines[] = {
    "GARDEN CITY, KS 67846", "DODGE CITY, KS 67801", "LIBERAL, KS 67901", "SCOTT CITY, KS 67871",
    "ULYSSES, KS 67880", "GUYMON, OK 73942", "LAMAR, CO 81052", "HOLCOMB, KS 67851",
};

// Julian day of an "MM-DD-YY" text.
int32_t Julian(const char* text) { return JulianDay(text); }

// A lot's cattle movement before it is written.
struct Move {
    // Julian day; Julian numbers are compared directly, so later days are larger.
    int32_t date;
    // 'I' received, 'O' shipped out, 'D' died.
    char kind;
    int16_t head;
    // Total pounds; deaths carry 0.
    int32_t weight;
    std::string remark;
};

// Entries whose remark starts with "DELETE" or "BACKOUT" are voided entries: they are still
// written to the movement chain, but head counts and lot totals skip them. rfind at 0 tests only
// the prefix.
bool Counts(const Move& m) { return m.remark.rfind("DELETE", 0) != 0 && m.remark.rfind("BACKOUT", 0) != 0; }

// What one account's credit agreements are (0 = none).
struct Agreements {
    // The agreement's number returned by AddAgreement; BillingRecord treats nonzero as "has an
    // agreement".
    int32_t credit = 0;
};

// Writes everything from one seed in a single pass; an instance is meant for one Write call.
class LotSideWriter {
public:
    // The engine is seeded with seed × 2654435761 + 17 in wrapping 32-bit arithmetic rather than
    // the seed itself.
    LotSideWriter(YardBuilder& yard, uint32_t seed, YardSize size, int commodity_count)
        : yard_(yard), dice_(seed * 2654435761u + 17), large_(size == YardSize::Large), commodities_(commodity_count) {
        for (size_t p = 0; p < kPeriodStarts.size(); ++p) {
            period_start_[p] = Julian(kPeriodStarts[p]);
            period_end_[p] = Julian(kPeriodEnds[p]);
        }
        // The last day fed in the current period, for lots still on feed.
        processing_ = Julian(kDemoProcessingDate);
    }

    DemoLotsSummary Write() {
        Masters();
        Accounts();
        // The small yard has 39 lots and the large one 3000; Lot numbers lot ids from 1101.
        const int lot_count = large_ ? 3000 : 39;
        for (int i = 0; i < lot_count; ++i) Lot(i);
        YardSummaryLot();
        Settings();
        // The extra lot is the yard summary lot.
        summary_.lots = lot_count + 1;
        return summary_;
    }

private:
    // Pens, code tables, rations, fees and drugs, and the accounting tables that match them row
    // for row.
    void Masters() {
        pens_ = large_ ? 1200 : 30;
        for (int p = 1; p <= pens_; ++p) {
            PenRecord pen;
            char id[8];
            // A letter for each block of 150 pens and a number from 1 to 150 within it. Pen 30 is
            // "A030" and pen 151 is "B001". With at most 1200 pens the letters stop at H.
            std::snprintf(id, sizeof id, "%c%03d", "ABCDEFGH"[(p - 1) / 150 % 8], (p - 1) % 150 + 1);
            pen.PenId = PadRight(id, 6);
            // Kind 2 on every twentieth pen, kind 1 on the rest.
            pen.PenKind = CodeText(p % 20 == 0 ? 2 : 1);  // every twentieth a hospital pen
            pen.Carried8 = std::string(7, ' ');
            pen.Carried19 = std::string(46, ' ');
            yard_.Put(kPenFile, p, pen);
        }
        // The yard's own pen takes the record after the last regular pen, with kind 0.
        PenRecord yard_pen;
        yard_pen.PenId = kYardPenId;
        yard_pen.PenKind = CodeText(0);
        yard_pen.PenYardValue = 125000;
        yard_pen.Carried8 = std::string(7, ' ');
        yard_pen.Carried19 = std::string(46, ' ');
        yard_.Put(kPenFile, pens_ + 1, yard_pen);

        const std::array<std::pair<const char*, const char*>, 3> pen_types = {
            {{"FD", "FEEDING"}, {"HS", "HOSPITAL"}, {"RC", "RECEIVING"}}};
        for (size_t k = 0; k < pen_types.size(); ++k) {
            yard_.Put(kPenTypeFile, static_cast<int64_t>(k + 1), CodeNameRecord{pen_types[k].first, pen_types[k].second, "  "});
        }
        const std::array<std::pair<const char*, const char*>, 4> sexes = {
            {{"ST", "STEERS"}, {"HF", "HEIFERS"}, {"BL", "BULLS"}, {"MX", "MIXED"}}};
        for (size_t k = 0; k < sexes.size(); ++k) {
            yard_.Put(kSexClassFile, static_cast<int64_t>(k + 1), CodeNameRecord{sexes[k].first, sexes[k].second, "  "});
        }

        // Ration record r and QRTNACCT.DAT row r share one number, 1 to 8 in kRations order.
        int r = 0;
        for (const RationKind& kind : kRations) {
            RationRecord ration;
            ration.RationId = kind.id;
            ration.RationName = kind.name;
            yard_.Put(kRationFile, ++r, ration);
            yard_.AccountTable("QRTNACCT.DAT", kQuickenAccountLength, r, std::string("Feed Income:") + kind.name);
        }
        int f = 0;
        for (const FeeKindDef& fee_kind : kFees) {
            FeeRecord fee;
            fee.FeeId = fee_kind.id;
            fee.Carried5 = PadRight(fee_kind.name, 16);
            fee.FeeKind = CodeText(fee_kind.kind);
            fee.Carried22 = std::string(43, ' ');
            yard_.Put(kFeeFile, ++f, fee);
            yard_.AccountTable("QFEEACCT.DAT", kQuickenAccountLength, f, std::string("Fee Income:") + fee_kind.name);
        }
        int d = 0;
        for (const auto& drug_kind : kDrugs) {
            DrugRecord drug;
            drug.DrugId = drug_kind[0];
            // The description takes 23 characters, and 18 NUL bytes fill the rest of the field.
            drug.Carried8 = PadRight(drug_kind[1], 23) + std::string(18, '\0');
            // Quantity is 5000 to 90000. Value is quantity × 2..40 / 10, so 10000 at a draw of 25
            // is worth 25000.
            drug.DrugInventoryQuantity = dice_.Between(50, 900) * 100;
            drug.DrugInventoryValue = drug.DrugInventoryQuantity * dice_.Between(2, 40) / 10;
            drug.DrugBaseQuantity = drug.DrugInventoryQuantity;
            drug.DrugBaseCost = drug.DrugInventoryValue;
            drug.DrugQuantityOut[0] = dice_.Between(0, 40);
            drug.DrugCostOut[0] = drug.DrugQuantityOut[0] * dice_.Between(200, 4000);
            yard_.Put(kDrugFile, ++d, drug);
        }
        // Three rows per commodity at 3c + 1 to 3c + 3: commodity 1 takes rows 4 to 6 and
        // commodity 2 takes rows 7 to 9.
        for (int c = 1; c <= commodities_; ++c) {
            for (int which = 1; which <= 3; ++which) {
                static constexpr const char* kSides[] = {"Inventory:Commodity ", "Cost of Feed:Commodity ",
                                                         "Feed Sales:Commodity "};
                yard_.AccountTable("QCOMMACT.DAT", kQuickenAccountLength, 3 * c + which,
                                  kSides[which - 1] + std::to_string(c));
            }
        }
        // The loop below reads kFixed[k - 1] up to kFixedLedgerAccounts, so that count may not
        // exceed the 25 names here.
        static constexpr const char* kFixed[] = {
            "Checking",          "Feedyard Clearing",   "Accounts Receivable", "Commodity Purchases",
            "Drug Inventory",    "Accounts Payable",    "Feed Income",         "Yardage Income",
            "Processing Income", "Vet Income",          "Credits Allowed",     "Cattle Notes",
            "Drug Expense",      "Note Interest",       "Feed Finance Income", "Cattle Finance Income",
            "Commodity Income",  "Freight",             "Check-off Payable",   "Miscellaneous Income",
            "Trucking Income",   "Insurance Income",    "Bedding Income",      "Special Rations",
            "Suspense",
        };
        for (int k = 1; k <= kFixedLedgerAccounts; ++k) {
            yard_.AccountTable("QLEDGACT.DAT", kQuickenAccountLength, k, kFixed[k - 1]);
        }
    }

    // Accounts, then partnerships, then agreements. An account's number is its position in the
    // order of adding: the house is 1, and the loop adds 2 to count.
    void Accounts() {
        // Must equal the count in Lot, which draws owners from 2 to that count.
        const int count = large_ ? 600 : 15;
        const int partnerships = large_ ? 30 : 2;
        AccountRecord house;
        house.AccountId = "YARD";
        house.AccountName = "HIGH PLAINS CATTLE FEEDERS";
        house.AccountAddress1 = "4410 COUNTY ROAD 12";
        house.Carried69 = PadRight("GARDEN CITY, KS 67846", 64) + Nuls(188);
        yard_.AddAccount(house, 0);
        // Indexed by account number, so it holds one more entry than there are accounts; index 0
        // is never used.
        types_.assign(static_cast<size_t>(count) + 1, 1);
        types_[1] = 0;
        agreements_.assign(static_cast<size_t>(count) + 1, Agreements{});
        for (int a = 2; a <= count; ++a) {
            AccountRecord account;
            account.AccountId = std::to_string(1000 + a);
            std::string name = kOwnerNames[(a - 2) % std::size(kOwnerNames)];
            if (a - 2 >= static_cast<int>(std::size(kOwnerNames))) name += " " + std::to_string((a - 2) / std::size(kOwnerNames) + 1);
            account.AccountName = name;
            account.AccountAddress1 = dice_.Chance(0.8) ? std::to_string(dice_.Between(100, 9999)) + " RURAL ROUTE " +
                                                              std::to_string(dice_.Between(1, 9))
                                                        : std::string(32, ' ');
            account.Carried69 = PadRight(kTownLines[dice_.Between(0, std::size(kTownLines) - 1)], 64) + Nuls(188);
            // Accounts 2 to partnerships + 1 are the partnership accounts.
            const int type = a <= partnerships + 1 ? kPartnershipAccountType : 1;
            types_[static_cast<size_t>(a)] = type;
            yard_.AddAccount(account, type);
        }
        summary_.accounts = count;
        // Partnerships of two to four partners, drawn from the ordinary accounts that follow
        // them, each partner in one partnership only.
        int next_partner = partnerships + 2;
        for (int owner = 2; owner <= partnerships + 1; ++owner) {
            const int n = dice_.Between(2, 4);
            std::vector<std::pair<int16_t, int16_t>> partners;
            int left = 10000;
            for (int k = 0; k < n; ++k) {
                // Shares in steps of 5%, at least 10% each.
                const int most = left / 500 - 2 * (n - k - 1);
                const int share = k == n - 1 ? left : 500 * dice_.Between(2, std::max(2, std::min(most, 10)));
                left -= share;
                partners.push_back({static_cast<int16_t>(next_partner), static_cast<int16_t>(share)});
                // The account becomes a partner in types_ and in the account type file, replacing
                // the type it was added with in types_.
                types_[static_cast<size_t>(next_partner)] = kPartnerAccountType;
                yard_.Put(kAccountTypeFile, next_partner, AccountTypeRecord{CodeText(kPartnerAccountType)});
                ++next_partner;
            }
            yard_.AddPartnership(static_cast<int16_t>(owner), partners);
            // Keyed by the partnership's account; Lot finds a lot's partners here by its owner.
            partners_[owner] = partners;
        }
        // Credit agreements of some accounts: full prepaid feed, or a ration agreement.
        for (int a = partnerships + 2; a <= count; ++a) {
            if (!dice_.Chance(0.25)) continue;
            AgreementRecord agreement;
            const bool prepaid = dice_.Chance(0.5);
            agreement.AgreementType = prepaid ? "F" : "R";
            agreement.AgreementAccount = static_cast<int16_t>(a);
            agreement.AgreementBody = std::string(124, ' ');
            agreement.AgreementCode = " ";
            // A ration agreement carries a regular ration number, 1 to 4, at integer position 4.
            if (!prepaid) SetAgreementInteger(agreement, 4, static_cast<int16_t>(dice_.Between(1, kRegularRations)));
            SetAgreementCredit(agreement, {prepaid ? 'P' : 'D', 0, 0});
            agreements_[static_cast<size_t>(a)].credit = yard_.AddAgreement(static_cast<int16_t>(a), 2, agreement);
        }
    }

    std::string DateOf(int32_t julian) const { return DateText(julian); }

    // The head on feed on a day: received up to that day less those that died or left before it.
    static int HeadOn(const std::vector<Move>& moves, int32_t day) {
        int head = 0;
        for (const Move& m : moves) {
            if (!Counts(m)) continue;
            if (m.kind == 'I' && m.date <= day) head += m.head;
            if ((m.kind == 'O' || m.kind == 'D') && m.date < day) head -= m.head;
        }
        return head;
    }

    // Builds a lot's movements, sorted by date, and sets last_fed to the last day the lot is fed.
    std::vector<Move> Movements(int32_t placed, int head_in, int32_t& last_fed) {
        std::vector<Move> moves;
        // The first load weighs 500 to 800 pounds a head.
        moves.push_back({placed, 'I', static_cast<int16_t>(head_in), head_in * dice_.Between(500, 800), "RECEIVED"});
        // A second load comes only when the lot was placed ten or more days before the processing
        // date, and it arrives 3 to 10 days after placement.
        if (dice_.Chance(0.25) && placed + 10 <= processing_) {
            const int more = dice_.Between(10, 60);
            moves.push_back({placed + dice_.Between(3, 10), 'I', static_cast<int16_t>(more), more * dice_.Between(500, 800),
                             "RECEIVED - 2ND LOAD"});
        }
        int on_hand = 0;
        for (const Move& m : moves) on_hand += m.head;
        const int deaths = dice_.Between(0, 2);
        // Up to two deaths; at least one head always stays alive.
        for (int k = 0; k < deaths && on_hand > 1; ++k) {
            moves.push_back({dice_.Between(placed + 1, processing_), 'D', 1, 0, "DEAD - RESPIRATORY"});
            --on_hand;
        }
        last_fed = processing_;
        // Only lots placed before this day may close out, or ship tops. The else-if chain draws
        // each Chance only if the one before it failed.
        const bool old = placed < Julian("12-15-10");
        if (old && dice_.Chance(0.08)) {
            // Closed out in an earlier period.
            const int32_t out = dice_.Between(Julian("02-02-11"), Julian("02-27-11"));
            for (Move& m : moves) m.date = std::min(m.date, out - 1);
            moves.push_back({out, 'O', static_cast<int16_t>(on_hand), 0, "SHIPPED TO PACKER"});
            last_fed = out - 1;
        } else if (old && dice_.Chance(0.5)) {
            // Closed out in this period, in one or two loads.
            const int32_t out = dice_.Between(period_start_[kCurrent] + 1, processing_ - 1);
            for (Move& m : moves) m.date = std::min(m.date, out - 1);
            // Two loads on consecutive days: 101 head ship as 50, then 51.
            if (on_hand > 1 && dice_.Chance(0.4)) {
                moves.push_back({out - 1, 'O', static_cast<int16_t>(on_hand / 2), 0, "SHIPPED TO PACKER"});
                moves.push_back({out, 'O', static_cast<int16_t>(on_hand - on_hand / 2), 0, "SHIPPED TO PACKER"});
            } else {
                moves.push_back({out, 'O', static_cast<int16_t>(on_hand), 0, "SHIPPED TO PACKER"});
            }
            last_fed = out - 1;
        } else if (old && dice_.Chance(0.3)) {
            // Tops are 30% to 50% of the head, at least one: 200 head at a draw of 40 ship 80. The
            // lot keeps feeding to the processing date.
            const int part = std::max(1, on_hand * dice_.Between(30, 50) / 100);
            moves.push_back({dice_.Between(period_start_[kCurrent], processing_), 'O', static_cast<int16_t>(part), 0,
                             "SHIPPED - TOPS"});
        }
        // Out weights are set only after every out exists, at 1150 to 1400 pounds a head; the
        // voided entry added below keeps its fixed 12500.
        for (Move& m : moves) {
            if (m.kind == 'O') m.weight = m.head * dice_.Between(1150, 1400);
        }
        // A voided out entry of 10 head, which Counts ignores everywhere.
        if (dice_.Chance(0.1)) {
            moves.push_back({dice_.Between(placed, last_fed), 'O', 10, 12500,
                             dice_.Chance(0.6) ? "DELETE - ENTERED TWICE" : "BACKOUT 1ST ENTRY"});
        }
        // A stable sort keeps same-day moves in the order they were added, such as the smaller
        // half of a split load before the larger.
        std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.date < b.date; });
        return moves;
    }

    // The regular ration of a day on feed.
    static int RationOfDay(int days_on_feed) {
        int r = 1;
        for (int k = 1; k <= kRegularRations; ++k)
            if (days_on_feed >= kRations[k - 1].from_day) r = k;
        return r;
    }

    // One billing record: its charge chains, payments and history from the lot's life, its
    // amounts summing them. `fraction` is the account's share of the lot's cattle.
    int32_t BillingRecord(int32_t lot, const std::string& lot_id, int16_t account, int32_t placed, int32_t last_fed,
                          const std::vector<Move>& moves, double fraction, bool partial, int32_t next_partial,
                          bool charged) {
        // The record is reserved at once so that `number` is fixed before the chains, payments,
        // history and daily records that refer back to it are written.
        const int32_t number = static_cast<int32_t>(yard_.RecordCount(kLotInfoFile)) + 1;
        yard_.Put(kLotInfoFile, number, LotInfoRecord{});  // its place, filled below
        ++summary_.billing_records;
        LotInfoRecord info;
        info.InfoAccount = account;
        // Partner records carry the lot and chain to the partner record written before them,
        // newest first.
        if (partial) {
            info.InfoLot = lot;
            info.NextInfoRecord = next_partial;
        }
        info.InfoTail = std::string(30, ' ');

        std::map<int, LotRationRecord> rations;  // by ration number, in order of first feeding
        std::vector<int> ration_order;
        std::map<int, LotFeeRecord> fees;
        std::vector<int> fee_order;
        LotCreditRecord credit;
        bool has_credit = false;
        const int32_t credit_agreement = agreements_[static_cast<size_t>(account)].credit;
        // Notes go only on charged, non-partner records, so never on a partnership lot.
        const bool note = charged && !partial && dice_.Chance(0.12);
        CattleNoteRecord cattle_note;
        if (note) {
            cattle_note.NoteId = PadRight("N" + std::to_string(lot), 10);
            // $600 a head at placement, in cents: 120 head gives a face of 7,200,000.
            cattle_note.NoteFaceAmount = HeadOn(moves, placed) * 60000;
            cattle_note.Carried61 = PadRight("FIRST NATIONAL BANK", 32) + std::string(42, ' ');
        }
        struct Payment {
            int32_t date;
            char kind;
            int32_t amount;
        };
        std::vector<Payment> payments;
        std::vector<BillingHistoryRecord> history;
        // charge_out is what is still owed in charges; last_bill is the previous period's net
        // bill.
        int64_t charge_out = 0, finance_out = 0, interest_out = 0, last_bill = 0;

        // Nothing runs for an uncharged record. A partnership's own record therefore stays all
        // zero, and its partners' records carry the charges by share.
        for (int p = 0; p <= kCurrent && charged; ++p) {
            const int32_t from = std::max(placed, period_start_[p]);
            const int32_t to = std::min(p == kCurrent ? processing_ : period_end_[p], last_fed);
            // Periods ending before placement are skipped. A lot closed before a period still
            // passes through the payment step, but `to` falls before `from`, so nothing is fed.
            if (period_end_[p] < placed) continue;
            const int slot = p == kCurrent ? 0 : 2;
            // Payments of what was owed when the period began, and finance on what is older.
            const int64_t finance = std::llround(0.015 * std::max<int64_t>(0, charge_out - last_bill));
            int64_t paid_c = 0, paid_f = 0, paid_i = 0;
            // 85% of the time, everything owed is paid in full on one day 4 to 19 days into the
            // period, capped at the period's end or the processing date.
            if (charge_out + finance_out + interest_out > 0 && dice_.Chance(0.85)) {
                const int32_t day = std::min(period_start_[p] + dice_.Between(4, 19), p == kCurrent ? processing_ : period_end_[p]);
                paid_c = charge_out;
                paid_f = finance_out;
                paid_i = interest_out;
                if (paid_c) payments.push_back({day, 'C', static_cast<int32_t>(paid_c)});
                if (paid_f) payments.push_back({day, 'F', static_cast<int32_t>(paid_f)});
                if (paid_i) payments.push_back({day, 'I', static_cast<int32_t>(paid_i)});
                charge_out = finance_out = interest_out = 0;
            }
            // Feeding, yardage, processing and vet work of the period.
            std::map<int, std::pair<int64_t, double>> fed;  // ration -> pounds, dollars
            int64_t head_days = 0;
            // Head times share can be fractional for a partner. Pounds and head-days are rounded
            // each day, while dollars are rounded to cents once per ration per period.
            for (int32_t day = from; day <= to; ++day) {
                const double head = HeadOn(moves, day) * fraction;
                if (head <= 0) continue;
                const int r = RationOfDay(day - placed);
                fed[r].first += std::llround(head * kRations[r - 1].pounds);
                fed[r].second += head * kRations[r - 1].pounds * kRations[r - 1].price;
                head_days += std::llround(head);
            }
            int64_t ration_total = 0, fee_total = 0;
            // A map keeps rations in number order; ration_order records when each was first fed,
            // which sets the chain order.
            for (auto& [r, amount] : fed) {
                if (!rations.count(r)) {
                    ration_order.push_back(r);
                    rations[r].RationNo = static_cast<int16_t>(r);
                    rations[r].Carried3 = MKI(0) + MKI(static_cast<int16_t>(dice_.Between(1, 4)));
                    rations[r].Carried43 = "  ";
                }
                LotRationRecord& rec = rations[r];
                const int32_t cents = static_cast<int32_t>(Cents(amount.second));
                rec.RationQuantity[slot] += static_cast<int32_t>(amount.first);
                // 88% of the as-fed pounds are written as the second quantity.
                rec.RationSecondQuantity[slot] += static_cast<int32_t>(amount.first * 88 / 100);  // dry matter
                rec.RationAmount[slot] += cents;
                ration_total += cents;
            }
            // Zero amounts are skipped, so an uncharged fee makes no chain record.
            auto add_fee = [&](int fee, int64_t cents) {
                if (cents == 0) return;
                if (!fees.count(fee)) {
                    fee_order.push_back(fee);
                    fees[fee].FeeNo = static_cast<int16_t>(fee);
                    fees[fee].Carried15 = PadRight(kFees[fee - 1].name, 14);
                }
                fees[fee].FeeAmount[slot] += static_cast<int32_t>(cents);
                fee_total += cents;
            };
            // Yardage is 35 cents a head-day.
            add_fee(kYardageFee, head_days * 35);
            // Processing is charged once, in the placement period, at $12 a head.
            if (placed >= period_start_[p] && placed <= period_end_[p]) {
                add_fee(kProcessingFee, std::llround(HeadOn(moves, placed) * fraction * 1200));
            }
            // 30% of periods charge vet work at $3 a head times 5% to 30%.
            if (dice_.Chance(0.3)) add_fee(kVetFee, std::llround(HeadOn(moves, from) * fraction * 300 * dice_.Real(0.05, 0.3)));
            int64_t credit_cents = 0;
            // Credit is 2% of the period's ration cents, with a tenth of that as "other": 100000
            // gives 2000 and 200.
            if (credit_agreement && ration_total > 0 && dice_.Chance(0.4)) {
                credit_cents = ration_total * 2 / 100;
                credit.CreditAmount[slot] += static_cast<int32_t>(credit_cents);
                credit.CreditOther[slot] += static_cast<int32_t>(credit_cents / 10);
                credit.CreditAgreement = credit_agreement;
                has_credit = true;
            }
            int64_t interest = 0;
            if (note) {
                // Note interest is 0.75% of the face amount each period.
                interest = std::llround(cattle_note.NoteFaceAmount * 0.0075);
                cattle_note.NoteSecond[slot] += static_cast<int32_t>(interest);
            }

            // Slot 2 adds up across all earlier periods.
            info.ChargeAmounts[slot] += static_cast<int32_t>(ration_total + fee_total);
            info.ChargePaid[slot] += static_cast<int32_t>(paid_c);
            info.FeedFinanceAmounts[slot] += static_cast<int32_t>(finance);
            info.FeedFinancePaid[slot] += static_cast<int32_t>(paid_f);
            info.CattleFinanceAmounts[slot] += static_cast<int32_t>(interest);
            info.CattleFinancePaid[slot] += static_cast<int32_t>(paid_i);
            info.CreditAmounts[slot] += static_cast<int32_t>(credit_cents);
            if (note) cattle_note.NoteInterestReceived[slot] += static_cast<int32_t>(paid_i);

            // The next period's finance base is the net bill; finance and interest are owed
            // separately.
            last_bill = ration_total + fee_total - credit_cents;
            charge_out += last_bill;
            finance_out += finance;
            interest_out += interest;
            // History records only closed periods. Invoice numbers rise from 1001 in writing order
            // across all records, and HistTotal includes finance and interest.
            if (p != kCurrent) {
                BillingHistoryRecord h;
                h.HistDay = DayNumber(kPeriodEnds[p]);
                h.HistLot = static_cast<int16_t>(lot);
                h.HistAccount = account;
                h.HistRations = static_cast<int32_t>(ration_total);
                h.HistFees = static_cast<int32_t>(fee_total);
                h.HistCattleFinance = static_cast<int32_t>(interest);
                h.HistFeedFinance = static_cast<int32_t>(finance);
                h.HistCredits = static_cast<int32_t>(credit_cents);
                h.HistChargePaid = static_cast<int32_t>(paid_c);
                h.HistCattleFinancePaid = static_cast<int32_t>(paid_i);
                h.HistFeedFinancePaid = static_cast<int32_t>(paid_f);
                h.HistInvoiceNo = PadRight(std::to_string(++invoice_), 6);
                h.HistTotal = static_cast<int32_t>(ration_total + fee_total + interest + finance - credit_cents);
                h.HistInfoRecord = number;
                history.push_back(h);
            }
        }
        // A note on a lot that closed out this period is paid off when the cattle are sold.
        if (note && last_fed < processing_ && last_fed >= period_start_[kCurrent]) {
            cattle_note.NotePrincipal[0] = cattle_note.NoteFaceAmount;
            payments.push_back({last_fed + 1, 'P', cattle_note.NoteFaceAmount});
        }

        // The chains, each linked newest first as the feeding programs link them.
        for (int r : ration_order) Chain(kRationChainFile, info.RationHead, rations[r]);
        for (int f : fee_order) Chain(kFeeChainFile, info.FeeHead, fees[f]);
        if (has_credit) Chain(kCreditChainFile, info.CreditHead, credit);
        int32_t note_record = 0;
        if (note) note_record = Chain(kCattleNoteChainFile, info.CattleNoteHead, cattle_note);
        // Special, locked, commodity and daily chains also need a charged record.
        if (charged) OtherChains(info, number, placed, last_fed, moves, fraction);
        std::sort(payments.begin(), payments.end(), [](const Payment& a, const Payment& b) { return a.date < b.date; });
        // Check numbers run on from a drawn start, one per payment, in date order.
        int check = dice_.Between(1000, 9000);
        for (const Payment& pay : payments) {
            PaymentRecord r;
            r.PayDay = DayNumber(DateOf(pay.date));
            r.PayAccount = account;
            r.PayCheckNo = PadRight(std::to_string(check++), 6);
            r.PayAmount = pay.amount;
            r.PayKind = std::string(1, pay.kind);
            const bool on_note = pay.kind == 'P' || pay.kind == 'I';
            // Principal and interest payments point at the note: the padded lot id plus two spaces
            // fills 10 characters.
            r.PayNoteLot = on_note && note ? lot_id + "  " : std::string(10, ' ');
            r.PayNoteRecord = on_note && note ? note_record : 0;
            r.PayInfoRecord = number;
            yard_.Link(kPaymentFile, info.PaymentHead, r);
        }
        for (const BillingHistoryRecord& h : history) yard_.Link(kBillingHistoryFile, info.BillHistoryRecord, h);
        // Aging: newest is the last net bill, and previous is what remains owed beyond it.
        SetInfoTailLong(info, kAgingNewestAt, static_cast<int32_t>(last_bill));
        SetInfoTailLong(info, kAgingPreviousAt, static_cast<int32_t>(charge_out - last_bill));
        SetInfoTailLong(info, kAgingOlderAt, 0);
        yard_.Put(kLotInfoFile, number, info);
        yard_.Put(kLotStatFile, number, LotStatRecord{});  // cleared by the last close
        return number;
    }

    // Each chain record is counted in the summary before it is linked.
    template <class R>
    int32_t Chain(const FileLayout& layout, int32_t& head, const R& record) {
        ++summary_.chain_records;
        return yard_.Link(layout, head, record);
    }

    // Special rations, locked rations, commodities and the daily ration detail.
    void OtherChains(LotInfoRecord& info, int32_t number, int32_t placed, int32_t last_fed, const std::vector<Move>& moves,
                     double fraction) {
        // The head on the last day fed, times the share, truncated.
        const int head = static_cast<int>(HeadOn(moves, std::min(processing_, last_fed)) * fraction);
        if (dice_.Chance(0.3)) {
            const int slot = dice_.Between(1, 2);
            for (int k = dice_.Between(1, 3); k > 0; --k) {
                LotRationRecord special;
                special.RationNo = static_cast<int16_t>(dice_.Between(kRegularRations + 1, static_cast<int>(std::size(kRations))));
                const RationKind& kind = kRations[special.RationNo - 1];
                // 120 head on HOSPITAL at a draw of 5: 12 × 14 × 5 = 840 pounds, and 840 × 0.13
                // gives 10920 cents.
                special.RationQuantity[0] = std::max(1, head / 10) * kind.pounds * dice_.Between(2, 9);
                special.RationSecondQuantity[0] = special.RationQuantity[0] * 88 / 100;
                special.RationAmount[0] = static_cast<int32_t>(Cents(special.RationQuantity[0] * kind.price));
                special.Carried43 = "  ";
                Chain(kSpecialRationChainFile, info.SpecialRationHeads[static_cast<size_t>(slot)], special);
            }
        }
        if (dice_.Chance(0.2)) {
            for (int k = dice_.Between(1, 2); k > 0; --k) {
                LockedRationRecord locked;
                locked.RationNo = static_cast<int16_t>(dice_.Between(1, kRegularRations));
                locked.Carried3 = MKL(0) + PadRight(DateOf(placed + dice_.Between(0, 20)), 14);
                Chain(kLockedRationChainFile, info.LockedRationHead, locked);
            }
        }
        // Lots get commodity records only when the yard has commodities.
        if (commodities_ > 0 && dice_.Chance(0.25)) {
            for (int k = dice_.Between(1, 2); k > 0; --k) {
                LotCommodityRecord commodity;
                commodity.CommodityNo = static_cast<int16_t>(dice_.Between(1, commodities_));
                commodity.CommodityQuantity[0] = std::max(1, head) * dice_.Between(20, 200);
                commodity.CommodityAmount[0] = commodity.CommodityQuantity[0] * dice_.Between(4, 15) / 100;
                commodity.CommodityQuantity[2] = commodity.CommodityQuantity[0] * dice_.Between(0, 3);
                commodity.CommodityAmount[2] = commodity.CommodityAmount[0] * dice_.Between(0, 3);
                commodity.Carried27 = std::string(10, ' ');
                Chain(kCommodityChainFile, info.CommodityHead, commodity);
            }
        }
        // Covers from Feb 1 or placement, whichever is later, to the last day fed; days with no
        // head are skipped.
        for (int32_t day = std::max(placed, Julian(kDailyDetailFrom)); day <= std::min(processing_, last_fed); ++day) {
            const double on_feed = HeadOn(moves, day) * fraction;
            if (on_feed <= 0) continue;
            DailyRationRecord daily;
            daily.DailyRationNo = static_cast<int16_t>(RationOfDay(day - placed));
            daily.DailyQuantity = static_cast<int32_t>(std::llround(on_feed * kRations[daily.DailyRationNo - 1].pounds));
            daily.DailyDay = DayNumber(DateOf(day));
            daily.DailyInfoRecord = number;
            Chain(kDailyRationChainFile, info.DailyRationHead, daily);
        }
    }

    void Lot(int i) {
        // Placed from 20 days before the first period to 3 days before the processing date.
        const int32_t placed = dice_.Between(period_start_[0] - 20, processing_ - 3);
        const int head_in = dice_.Between(60, 250);
        int32_t last_fed = processing_;
        const std::vector<Move> moves = Movements(placed, head_in, last_fed);
        // Must match the count in Accounts; owners run from 2, so the house never owns a lot.
        const int count = large_ ? 600 : 15;
        const int owner = dice_.Between(2, count);

        LotRecord lot;
        const std::string id = std::to_string(1101 + i);
        lot.LotId = PadRight(id, 8);
        lot.Carried9 = "  ";
        lot.LotDate = DateOf(placed);
        lot.OwnerAccount = static_cast<int16_t>(owner);
        lot.Carried309 = PadRight(kOwnerNames[owner % std::size(kOwnerNames)], 100);
        // The number is taken now because movements and pens need it; the lot is written again
        // with its totals below.
        const int32_t number = yard_.AddLot(lot);  // its number; written again below

        // The movements, newest first, and the head counts they give up to the period's end.
        for (const Move& m : moves) {
            MovementRecord r;
            r.MoveLotId = lot.LotId;
            // Pens follow the lot number and wrap: with 30 pens, lot 31 is in pen 1.
            r.MovePen = static_cast<int16_t>((number - 1) % pens_ + 1);
            r.MoveDate = DateOf(m.date);
            r.MoveHead = m.head;
            r.MoveWeight = m.kind == 'I' ? m.weight : 0;
            r.MoveWeightOut = m.kind == 'O' ? m.weight : 0;
            r.MoveRemark = PadRight(m.remark, 32);
            r.MoveKind = std::string(1, m.kind);
            r.Carried81 = std::string(64, ' ');
            Chain(kMovementFile, lot.MovementHead, r);
            // Every movement is chained, voided ones included; totals skip voided moves and those
            // after the current period's end.
            if (!Counts(m) || m.date > period_end_[kCurrent]) continue;
            if (m.kind == 'I') {
                lot.HeadIn = static_cast<int16_t>(lot.HeadIn + m.head);
                lot.WeightIn += m.weight;
            } else if (m.kind == 'O') {
                lot.HeadOut = static_cast<int16_t>(lot.HeadOut + m.head);
                lot.WeightOut += m.weight;
            } else if (m.kind == 'D') {
                lot.HeadDead = static_cast<int16_t>(lot.HeadDead + m.head);
            }
        }
        lot.HeadOnHand = static_cast<int16_t>(lot.HeadIn - lot.HeadDead - lot.HeadOut);

        // The billing records: the owner's, and for a partnership one per partner.
        auto partners = partners_.find(owner);
        lot.MainInfoRecord = BillingRecord(number, lot.LotId, static_cast<int16_t>(owner), placed, last_fed, moves, 1.0,
                                           false, 0, partners == partners_.end());
        std::vector<int32_t> billing = {lot.MainInfoRecord};
        if (partners != partners_.end()) {
            for (auto [account, share] : partners->second) {
                // Each partner record points at the previous head, and then becomes the new head.
                lot.PartialInfoHead = BillingRecord(number, lot.LotId, account, placed, last_fed, moves, share / 10000.0,
                                                    true, lot.PartialInfoHead, true);
                billing.push_back(lot.PartialInfoHead);
            }
        }
        // The records are read back from the yard, so BillingRecord must have written them in
        // full, to add up the current (slot 0) and earlier (slot 2) charges.
        for (int32_t b : billing) {
            const LotInfoRecord info = yard_.Get<LotInfoRecord>(kLotInfoFile, b);
            lot.PeriodValueBilled += info.ChargeAmounts[0];
            lot.PeriodValueEarlier += info.ChargeAmounts[2];
        }
        lot.CategoryBilled[1] = lot.PeriodValueBilled;
        lot.CategoryEarlier[1] = lot.PeriodValueEarlier;
        yard_.PutLot(number, lot);

        // Its pens: one, or two for a large lot.
        if (lot.HeadOnHand > 0) {
            const int16_t pen = static_cast<int16_t>((number - 1) % pens_ + 1);
            if (lot.HeadOnHand > 150 && dice_.Chance(0.3)) {
                const int16_t first = static_cast<int16_t>(lot.HeadOnHand / 2);
                yard_.MapLotToPen(static_cast<int16_t>(number), pen, first);
                yard_.MapLotToPen(static_cast<int16_t>(number), static_cast<int16_t>(pen % pens_ + 1),
                                  static_cast<int16_t>(lot.HeadOnHand - first));
            } else {
                yard_.MapLotToPen(static_cast<int16_t>(number), pen, lot.HeadOnHand);
            }
        }
    }

    // The lot "MISCZZZZ" of the yard's period summaries, with the summaries of the last two
    // closes.
    void YardSummaryLot() {
        LotRecord lot;
        lot.LotId = kYardSummaryLotId;
        lot.LotDate = "01-01-10";
        lot.OwnerAccount = 1;
        const int32_t number = yard_.AddLot(lot);
        LotInfoRecord info;
        info.InfoAccount = 1;
        info.InfoTail = std::string(30, ' ');
        SetInfoTailLong(info, kSummarySeedAt, 0);
        // Appended directly rather than through BillingRecord; it still counts as a billing
        // record.
        lot.MainInfoRecord = yard_.Append(kLotInfoFile, info);
        yard_.Put(kLotStatFile, lot.MainInfoRecord, LotStatRecord{});
        ++summary_.billing_records;
        yard_.PutLot(number, lot);

        BillingMiscRecord misc;
        misc.SummaryFlag = "Y";
        misc.Carried6 = std::string(7, ' ');
        // Summaries of periods 2 and 3, the last two closes before the current period.
        for (int p = kCurrent - 2; p < kCurrent; ++p) {
            LotSummaryRecord s;
            s.SummaryDay = DayNumber(kPeriodEnds[p]);
            s.SummaryLot = static_cast<int16_t>(number);
            s.SummaryOwner = 1;
            s.SummaryMiscPen = 125000;
            s.SummaryHeadOnHand = large_ ? 300000 : 4000;
            s.SummaryInfoRecord = lot.MainInfoRecord;
            yard_.Link(kLotSummaryFile, misc.SummaryHead, s);
        }
        yard_.Put(kBillingMiscFile, number, misc);
    }

    void Settings() {
        yard_.CalendarDays(kPeriodStarts[0], kDemoPeriodEnd);
        yard_.Put(kClassNameFile, 1, ClassNameRecord{PadRight("FEEDYARD", 30)});
        NextInvoiceRecord next;
        // invoice_ is incremented before each use, so it holds the last invoice issued, or 1000 if
        // none was issued.
        next.InvoiceCounter = invoice_;
        next.Carried5 = std::string(124, ' ');
        yard_.Put(kNextInvoiceFile, 1, next);
        // One empty pointer record for each account, 1 to the count.
        for (int a = 1; a <= summary_.accounts; ++a) yard_.Put(kAccountPointerFile, a, AccountPointerRecord{});
    }

    YardBuilder& yard_;
    Dice dice_;
    bool large_;
    int commodities_;
    int pens_ = 0;
    std::array<int32_t, 5> period_start_{};
    std::array<int32_t, 5> period_end_{};
    int32_t processing_ = 0;
    std::vector<int> types_;
    std::vector<Agreements> agreements_;
    std::map<int, std::vector<std::pair<int16_t, int16_t>>> partners_;
    int32_t invoice_ = 1000;
    DemoLotsSummary summary_;
};

}  // namespace

// The Bulk object lives until the writer has returned its summary.
DemoLotsSummary WriteDemoLots(YardBuilder& yard, uint32_t seed, YardSize size, int commodity_count) {
    YardBuilder::Bulk bulk(yard);
    return LotSideWriter(yard, seed, size, commodity_count).Write();
}

}  // namespace corvane
