#pragma once
// The lot files: LOTLIST.DAT names the lots, LOTDATA.DAT holds each lot's master record,
// LOTINFO.DAT the billing records (the owner's main record and one partial record per partner)
// and LOTSTAT.DAT each billing record's invoice number for the period. Other programs of the
// product create lots and keep their head counts; the period close reads all four files.
//
// Every field is listed, those this system does not interpret as Carried<position> texts, so a
// record read and written back keeps every byte. Positions in the comments are 1-based.
//
// Other names for these fields, as the Quicken-edition programs call them:
//   LotRecord   HeadOnHand           the head count
//               PeriodValueEarlier, PeriodValueBilled, PeriodValueFollowing   P1, P2, P3
//               CategoryFollowing, CategoryBilled, CategoryEarlier            groups A, B, C
//               MainInfoRecord       MainLotInfo
//               PartialInfoHead      PartialLotInfoHead
//   LotInfoRecord
//               ChargeAmounts        FeedlotCharges
//               ChargePaid           FeedlotReceived
//               FeedFinanceAmounts   FeedFinanceCharges
//               FeedFinancePaid      FeedFinanceReceived
//               CattleFinanceAmounts CattleFinanceCharges
//               CattleFinancePaid    CattleFinanceReceived
//               CreditAmounts        CreditsTriple
//               PaymentHead          PaymentChainHead
//               BillHistoryRecord    BillingHistoryHead
//               RationHead, CommodityHead, FeeHead, CreditHead
//                                    RationChainHead, CommodityChainHead, FeeChainHead,
//                                    CreditChainHead
//               InfoAccount          LotInfoAccount
//               NextInfoRecord       NextLotInfo
//               InfoLot              LotInfoLot
//               AgingNewest/Previous/Older   the aging amounts a1, a2, a3
//   Three-slot amounts: slot 0 = (1) the period being closed, slot 1 = (2) carried for the
//   following period, slot 2 = (3) all earlier periods ("period triple").
#include <array>
#include <cstdint>
#include <string>

#include "common/records/structure_record.h"

namespace corvane {

// A three-slot amount: [0] the billing period being closed, [1] already recorded for the
// following period, [2] all earlier periods. Cents, or quantity units for quantities.
using ThreeSlot = std::array<int32_t, 3>;

// One period on: slot 2 += slot 0, slot 0 = slot 1, slot 1 = 0.
void RollThreeSlot(ThreeSlot& amount);

// LOTLIST.DAT, 9 characters; record n names lot n.
struct LotListRecord {
    static constexpr int kLength = 9;
    std::string LotId = Nuls(8);    // 1: 8 blanks or 8 NULs = no lot; "MISCZZZZ" = yard summary lot
    std::string Carried9 = Nuls(1);  // 9
};

template <class F>
void VisitFields(LotListRecord& r, F& f) {
    f.Text(r.LotId, 8);
    f.Text(r.Carried9, 1);
}

inline constexpr const char* kYardSummaryLotId = "MISCZZZZ";

// LOTDATA.DAT, 512 bytes; record number = lot number.
struct LotRecord {
    static constexpr int kLength = 512;
    std::string LotId = Nuls(8);      // 1
    std::string Carried9 = Nuls(2);   // 9
    int16_t HeadOnHand = 0;           // 11: HeadIn - HeadDead - HeadOut
    int32_t PeriodValueEarlier = 0;   // 13
    int32_t PeriodValueBilled = 0;    // 17
    int32_t PeriodValueFollowing = 0;  // 21
    std::array<int32_t, 17> CategoryFollowing{};  // 25: elements 0 to 16, 1 to 16 in use
    std::array<int32_t, 17> CategoryBilled{};     // 93
    std::array<int32_t, 17> CategoryEarlier{};    // 161
    std::string LotDate = Nuls(8);      // 229: "MM-DD-YY"
    std::string Carried237 = Nuls(24);  // 237
    int16_t OwnerAccount = 0;           // 261: ACCOUNTS.DAT record; 0 = no owner
    std::string Carried263 = Nuls(16);  // 263
    int16_t HeadIn = 0;                 // 279
    int32_t WeightIn = 0;               // 281
    std::string Carried285 = Nuls(8);   // 285
    int16_t HeadOut = 0;                // 293
    std::string Carried295 = Nuls(4);   // 295
    int32_t WeightOut = 0;              // 299
    std::string Carried303 = Nuls(4);   // 303
    int16_t HeadDead = 0;               // 307
    std::string Carried309 = Nuls(100);  // 309
    int32_t MainInfoRecord = 0;         // 409: LOTINFO.DAT record of the owner's billing record
    std::string Carried413 = Nuls(4);   // 413
    int32_t PartialInfoHead = 0;        // 417: first partner billing record; 0 = none
    std::string Carried421 = Nuls(28);  // 421
    int32_t MovementHead = 0;           // 449: first INS.DAT record of the lot's movements
    std::string Carried453 = Nuls(60);  // 453
};

template <class F>
void VisitFields(LotRecord& r, F& f) {
    f.Text(r.LotId, 8);
    f.Text(r.Carried9, 2);
    f.Integer(r.HeadOnHand);
    f.Long(r.PeriodValueEarlier);
    f.Long(r.PeriodValueBilled);
    f.Long(r.PeriodValueFollowing);
    f.Longs(r.CategoryFollowing);
    f.Longs(r.CategoryBilled);
    f.Longs(r.CategoryEarlier);
    f.Text(r.LotDate, 8);
    f.Text(r.Carried237, 24);
    f.Integer(r.OwnerAccount);
    f.Text(r.Carried263, 16);
    f.Integer(r.HeadIn);
    f.Long(r.WeightIn);
    f.Text(r.Carried285, 8);
    f.Integer(r.HeadOut);
    f.Text(r.Carried295, 4);
    f.Long(r.WeightOut);
    f.Text(r.Carried303, 4);
    f.Integer(r.HeadDead);
    f.Text(r.Carried309, 100);
    f.Long(r.MainInfoRecord);
    f.Text(r.Carried413, 4);
    f.Long(r.PartialInfoHead);
    f.Text(r.Carried421, 28);
    f.Long(r.MovementHead);
    f.Text(r.Carried453, 60);
}

// The lot's period triples one period on: for elements 1 to 16 earlier += billed, billed =
// following, following = 0 (element 0 unchanged); the same for the three period values.
void RollLotRecord(LotRecord& lot);

inline constexpr int kSpecialRationSlots = 15;

// LOTINFO.DAT, 256 bytes: the billing record through which an account takes part in a lot.
struct LotInfoRecord {
    static constexpr int kLength = 256;
    ThreeSlot ChargeAmounts{};         // 1: feed charges (rations and fees)
    ThreeSlot ChargePaid{};            // 13
    ThreeSlot FeedFinanceAmounts{};    // 25
    ThreeSlot FeedFinancePaid{};       // 37
    ThreeSlot CattleFinanceAmounts{};  // 49
    ThreeSlot CattleFinancePaid{};     // 61
    ThreeSlot CreditAmounts{};         // 73
    int32_t PaymentHead = 0;           // 85: latest PAYMENTS.DAT record; 0 = none
    int32_t BillHistoryRecord = 0;     // 89: newest BILLHIST.DAT entry; 0 = none
    int32_t CattleNoteHead = 0;        // 93: LOTCNOTE.DAT
    std::string Carried97 = Nuls(4);   // 97
    int32_t RationHead = 0;            // 101: LOTRTN.DAT
    std::string Carried105 = Nuls(4);  // 105
    int32_t CommodityHead = 0;         // 109: LOTCOMM.DAT
    std::string Carried113 = Nuls(4);  // 113
    int32_t FeeHead = 0;               // 117: LOTFEE.DAT
    std::string Carried121 = Nuls(4);  // 121
    int32_t DailyRationHead = 0;       // 125: LOTDRTN.DAT
    std::string Carried129 = Nuls(4);  // 129
    int32_t CreditHead = 0;            // 133: LOTCRED.DAT
    std::string Carried137 = Nuls(4);  // 137
    int32_t LockedRationHead = 0;      // 141: LOCKRTN.DAT
    std::string Carried145 = Nuls(4);  // 145
    int16_t InfoAccount = 0;           // 149: the owner's or partner's account number
    int32_t NextInfoRecord = 0;        // 151: next record of the lot's partner chain; 0 = end
    std::string Carried155 = Nuls(4);  // 155
    // 159: element k (1 to 15) heads special-ration slot k's LOTSPRTN.DAT chain; element 0 is
    // not used.
    std::array<int32_t, kSpecialRationSlots + 1> SpecialRationHeads{};
    int32_t InfoLot = 0;               // 223: lot number of a partial record; 0 in a main record
    // 227: 30 characters; positions 229, 233 and 237 hold the aging amounts, and 227-230 are
    // read as one Long by the yard summary (see the accessors below).
    std::string InfoTail = Nuls(30);
};

template <class F>
void VisitFields(LotInfoRecord& r, F& f) {
    f.Longs(r.ChargeAmounts);
    f.Longs(r.ChargePaid);
    f.Longs(r.FeedFinanceAmounts);
    f.Longs(r.FeedFinancePaid);
    f.Longs(r.CattleFinanceAmounts);
    f.Longs(r.CattleFinancePaid);
    f.Longs(r.CreditAmounts);
    f.Long(r.PaymentHead);
    f.Long(r.BillHistoryRecord);
    f.Long(r.CattleNoteHead);
    f.Text(r.Carried97, 4);
    f.Long(r.RationHead);
    f.Text(r.Carried105, 4);
    f.Long(r.CommodityHead);
    f.Text(r.Carried113, 4);
    f.Long(r.FeeHead);
    f.Text(r.Carried121, 4);
    f.Long(r.DailyRationHead);
    f.Text(r.Carried129, 4);
    f.Long(r.CreditHead);
    f.Text(r.Carried137, 4);
    f.Long(r.LockedRationHead);
    f.Text(r.Carried145, 4);
    f.Integer(r.InfoAccount);
    f.Long(r.NextInfoRecord);
    f.Text(r.Carried155, 4);
    f.Longs(r.SpecialRationHeads);
    f.Long(r.InfoLot);
    f.Text(r.InfoTail, 30);
}

inline int32_t ChainLink(const LotInfoRecord& r) { return r.NextInfoRecord; }

// The Longs inside InfoTail, by their file position (227, 229, 233 or 237).
int32_t InfoTailLong(const LotInfoRecord& info, int position);
void SetInfoTailLong(LotInfoRecord& info, int position, int32_t value);
inline constexpr int kAgingNewestAt = 229;
inline constexpr int kAgingPreviousAt = 233;
inline constexpr int kAgingOlderAt = 237;
inline constexpr int kSummarySeedAt = 227;  // the yard summary lot's first summary record

// Each of the seven three-slot amounts one period on.
void RollLotInfoRecord(LotInfoRecord& info);

// LOTSTAT.DAT, 64 characters; record number = the LOTINFO.DAT record number of the billing
// record (not the lot number).
struct LotStatRecord {
    static constexpr int kLength = 64;
    std::string Carried1 = Nuls(3);      // 1: blanks when the billing pass writes it
    std::string LotStatFlag = Nuls(1);   // 4: "N"
    int16_t LotStatCount = 0;            // 5: 0
    std::string LotInvoiceNo = Nuls(6);  // 7: decimal digits, left-justified, blank-padded
    std::string Carried13 = Nuls(52);    // 13: blanks
};

template <class F>
void VisitFields(LotStatRecord& r, F& f) {
    f.Text(r.Carried1, 3);
    f.Text(r.LotStatFlag, 1);
    f.Integer(r.LotStatCount);
    f.Text(r.LotInvoiceNo, 6);
    f.Text(r.Carried13, 52);
}

// The record the billing pass writes for an invoice number: 3 blanks, "N", Integer 0, the
// number left-justified in 6 characters, blanks to 64.
LotStatRecord InvoiceStatRecord(int32_t invoice);

}  // namespace corvane
