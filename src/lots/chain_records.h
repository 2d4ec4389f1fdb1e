#pragma once
// The charge chains of a billing record (rations, special rations, locked rations, fees,
// credits, commodities, cattle notes, daily ration detail), the lot's movements (INS.DAT) and
// the two pairs of pen-map files. Other programs of the product append these records at the
// file's count + 1 and link them at the head of their chain; the period close reads them and
// moves their three-slot amounts one period on.
//
// Every charge-chain record ends in 12 bytes: ChainNext (the next record; 0 = end), 4 carried
// bytes and ChainSelf (the record's own number, written by the program that appends it).
//
// Other names for these fields, as the Quicken-edition programs call them:
//   LotRationRecord     RationQuantity, RationSecondQuantity   the two quantity triples
//                       RationAmount                           the ration charge triple
//   LotCreditRecord     CreditAgreement                        agreement pointer
//   CattleNoteRecord    NoteFaceAmount (15)                    NotePrincipal
//                       NotePrincipal (25)                     NotePrincipalReceived
//                       NoteSecond (37)                        NoteInterest
//                       NoteInterestReceived (49)              NoteInterestReceived
//                       ChainNext                              NextNote
//   ChainNext of the other chains                              the link
#include <cstdint>
#include <string>

#include "common/records/structure_record.h"
#include "lots/lot_records.h"

namespace corvane {

// LOTRTN.DAT and LOTSPRTN.DAT, 56 bytes.
struct LotRationRecord {
    static constexpr int kLength = 56;
    int16_t RationNo = 0;                 // 1: RATIONS.DAT and RATNACCT.DAT record
    std::string Carried3 = Nuls(4);       // 3
    ThreeSlot RationQuantity{};           // 7: quantity fed
    ThreeSlot RationSecondQuantity{};     // 19: rolled, not otherwise used here
    ThreeSlot RationAmount{};             // 31: charge, cents
    std::string Carried43 = Nuls(2);      // 43
    int32_t ChainNext = 0;                // 45
    std::string Carried49 = Nuls(4);      // 49
    int32_t ChainSelf = 0;                // 53
};

template <class F>
void VisitFields(LotRationRecord& r, F& f) {
    f.Integer(r.RationNo);
    f.Text(r.Carried3, 4);
    f.Longs(r.RationQuantity);
    f.Longs(r.RationSecondQuantity);
    f.Longs(r.RationAmount);
    f.Text(r.Carried43, 2);
    f.Long(r.ChainNext);
    f.Text(r.Carried49, 4);
    f.Long(r.ChainSelf);
}

// LOCKRTN.DAT, 32 bytes; never totalled or rolled by the period close.
struct LockedRationRecord {
    static constexpr int kLength = 32;
    int16_t RationNo = 0;               // 1
    std::string Carried3 = Nuls(18);    // 3
    int32_t ChainNext = 0;              // 21
    std::string Carried25 = Nuls(4);    // 25
    int32_t ChainSelf = 0;              // 29
};

template <class F>
void VisitFields(LockedRationRecord& r, F& f) {
    f.Integer(r.RationNo);
    f.Text(r.Carried3, 18);
    f.Long(r.ChainNext);
    f.Text(r.Carried25, 4);
    f.Long(r.ChainSelf);
}

// LOTFEE.DAT, 40 bytes.
struct LotFeeRecord {
    static constexpr int kLength = 40;
    int16_t FeeNo = 0;                  // 1: FEES.DAT and FEEACCT.DAT record
    ThreeSlot FeeAmount{};              // 3
    std::string Carried15 = Nuls(14);   // 15
    int32_t ChainNext = 0;              // 29
    std::string Carried33 = Nuls(4);    // 33
    int32_t ChainSelf = 0;              // 37
};

template <class F>
void VisitFields(LotFeeRecord& r, F& f) {
    f.Integer(r.FeeNo);
    f.Longs(r.FeeAmount);
    f.Text(r.Carried15, 14);
    f.Long(r.ChainNext);
    f.Text(r.Carried33, 4);
    f.Long(r.ChainSelf);
}

// LOTCRED.DAT, 48 bytes.
struct LotCreditRecord {
    static constexpr int kLength = 48;
    std::string Carried1 = Nuls(4);     // 1
    ThreeSlot CreditOther{};            // 5: rolled, not otherwise used here
    ThreeSlot CreditAmount{};           // 17
    std::string Carried29 = Nuls(2);    // 29
    int32_t CreditAgreement = 0;        // 31: AGREEMNT.DAT record of the credit's agreement
    std::string Carried35 = Nuls(2);    // 35
    int32_t ChainNext = 0;              // 37
    std::string Carried41 = Nuls(4);    // 41
    int32_t ChainSelf = 0;              // 45
};

template <class F>
void VisitFields(LotCreditRecord& r, F& f) {
    f.Text(r.Carried1, 4);
    f.Longs(r.CreditOther);
    f.Longs(r.CreditAmount);
    f.Text(r.Carried29, 2);
    f.Long(r.CreditAgreement);
    f.Text(r.Carried35, 2);
    f.Long(r.ChainNext);
    f.Text(r.Carried41, 4);
    f.Long(r.ChainSelf);
}

// LOTCOMM.DAT, 48 bytes.
struct LotCommodityRecord {
    static constexpr int kLength = 48;
    int16_t CommodityNo = 0;            // 1: COMMODS.DAT record; COMMACCT.DAT 3c+1 to 3c+3
    ThreeSlot CommodityQuantity{};      // 3
    ThreeSlot CommodityAmount{};        // 15
    std::string Carried27 = Nuls(10);   // 27
    int32_t ChainNext = 0;              // 37
    std::string Carried41 = Nuls(4);    // 41
    int32_t ChainSelf = 0;              // 45
};

template <class F>
void VisitFields(LotCommodityRecord& r, F& f) {
    f.Integer(r.CommodityNo);
    f.Longs(r.CommodityQuantity);
    f.Longs(r.CommodityAmount);
    f.Text(r.Carried27, 10);
    f.Long(r.ChainNext);
    f.Text(r.Carried41, 4);
    f.Long(r.ChainSelf);
}

// LOTCNOTE.DAT, 146 bytes: a cattle note (money lent on the cattle) of the billing record's
// owner.
struct CattleNoteRecord {
    static constexpr int kLength = 146;
    std::string NoteId = Nuls(10);      // 1
    std::string Carried11 = Nuls(4);    // 11: two Integers
    int32_t NoteFaceAmount = 0;         // 15: the note's principal as lent
    std::string Carried19 = Nuls(6);    // 19: a Long and an Integer
    ThreeSlot NotePrincipal{};          // 25: principal paid; slot 0 goes into the billing history
    ThreeSlot NoteSecond{};             // 37: the note's finance charge
    ThreeSlot NoteInterestReceived{};   // 49: finance charge paid
    std::string Carried61 = Nuls(74);   // 61
    int32_t ChainNext = 0;              // 135
    std::string Carried139 = Nuls(4);   // 139
    int32_t ChainSelf = 0;              // 143
};

template <class F>
void VisitFields(CattleNoteRecord& r, F& f) {
    f.Text(r.NoteId, 10);
    f.Text(r.Carried11, 4);
    f.Long(r.NoteFaceAmount);
    f.Text(r.Carried19, 6);
    f.Longs(r.NotePrincipal);
    f.Longs(r.NoteSecond);
    f.Longs(r.NoteInterestReceived);
    f.Text(r.Carried61, 74);
    f.Long(r.ChainNext);
    f.Text(r.Carried139, 4);
    f.Long(r.ChainSelf);
}

// LOTDRTN.DAT, 36 bytes: one ration fed on one day; no output of the period close depends on it.
struct DailyRationRecord {
    static constexpr int kLength = 36;
    int16_t DailyRationNo = 0;          // 1
    int32_t DailyQuantity = 0;          // 3
    std::string Carried7 = Nuls(12);    // 7
    int16_t DailyDay = 0;               // 19: day number of the feeding day
    std::string Carried21 = Nuls(4);    // 21
    int32_t DailyNext = 0;              // 25
    std::string Carried29 = Nuls(4);    // 29
    int32_t DailyInfoRecord = 0;        // 33: LOTINFO.DAT record of the entry
};

template <class F>
void VisitFields(DailyRationRecord& r, F& f) {
    f.Integer(r.DailyRationNo);
    f.Long(r.DailyQuantity);
    f.Text(r.Carried7, 12);
    f.Integer(r.DailyDay);
    f.Text(r.Carried21, 4);
    f.Long(r.DailyNext);
    f.Text(r.Carried29, 4);
    f.Long(r.DailyInfoRecord);
}

// INS.DAT, 512 bytes: one movement of cattle into, out of or within a lot, chained per lot from
// the lot record's MovementHead.
struct MovementRecord {
    static constexpr int kLength = 512;
    std::string MoveLotId = Nuls(8);     // 1
    int16_t MovePen = 0;                 // 9: PENS.DAT record; 0 = none
    std::string Carried11 = Nuls(2);     // 11
    std::string MoveDate = Nuls(8);      // 13: "MM-DD-YY"
    int16_t MoveHead = 0;                // 21
    int32_t MoveWeight = 0;              // 23: counted into WeightIn for kind "I"
    int32_t MoveWeightOut = 0;           // 27: counted into WeightOut for kind "O"
    std::string Carried31 = Nuls(18);    // 31
    std::string MoveRemark = Nuls(32);   // 49: "DELETE..." or "BACKOUT..." = void
    std::string Carried81 = Nuls(64);    // 81
    int32_t MoveNext = 0;                // 145
    std::string Carried149 = Nuls(4);    // 149
    std::string MoveKind = Nuls(1);      // 153: "I" in, "O" out, "D" dead
    std::string Carried154 = Nuls(359);  // 154
};

template <class F>
void VisitFields(MovementRecord& r, F& f) {
    f.Text(r.MoveLotId, 8);
    f.Integer(r.MovePen);
    f.Text(r.Carried11, 2);
    f.Text(r.MoveDate, 8);
    f.Integer(r.MoveHead);
    f.Long(r.MoveWeight);
    f.Long(r.MoveWeightOut);
    f.Text(r.Carried31, 18);
    f.Text(r.MoveRemark, 32);
    f.Text(r.Carried81, 64);
    f.Long(r.MoveNext);
    f.Text(r.Carried149, 4);
    f.Text(r.MoveKind, 1);
    f.Text(r.Carried154, 359);
}

// A movement whose remark begins with "DELETE" or "BACKOUT" is void where a reader skips void
// movements (the head-count recount and the billing history's day).
bool IsVoidMovement(const MovementRecord& move);

// LMAPLINK.DAT (record number = lot number) and PMAPLINK.DAT (record number = pen number), 4
// bytes: the first node of the lot's chain in LOTPMAP.DAT or the pen's chain in PENMAP.DAT.
struct MapLinkRecord {
    static constexpr int kLength = 4;
    int32_t MapFirst = 0;  // 1: 0 = none
};

template <class F>
void VisitFields(MapLinkRecord& r, F& f) {
    f.Long(r.MapFirst);
}

// LOTPMAP.DAT, 16 bytes: a node of a lot's pen chain (the lot number comes first).
struct LotPenMapNode {
    static constexpr int kLength = 16;
    int16_t MapLot = 0;               // 1
    int16_t MapPen = 0;               // 3
    int16_t MapHead = 0;              // 5: head of the lot in the pen
    int32_t MapNext = 0;              // 7
    std::string Carried11 = Nuls(6);  // 11
};

template <class F>
void VisitFields(LotPenMapNode& r, F& f) {
    f.Integer(r.MapLot);
    f.Integer(r.MapPen);
    f.Integer(r.MapHead);
    f.Long(r.MapNext);
    f.Text(r.Carried11, 6);
}

// PENMAP.DAT, 16 bytes: a node of a pen's lot chain (the pen number comes first).
struct PenLotMapNode {
    static constexpr int kLength = 16;
    int16_t MapPen = 0;               // 1
    int16_t MapLot = 0;               // 3
    int16_t MapHead = 0;              // 5
    int32_t MapNext = 0;              // 7
    std::string Carried11 = Nuls(6);  // 11
};

template <class F>
void VisitFields(PenLotMapNode& r, F& f) {
    f.Integer(r.MapPen);
    f.Integer(r.MapLot);
    f.Integer(r.MapHead);
    f.Long(r.MapNext);
    f.Text(r.Carried11, 6);
}

// The links that chain each kind of record.
inline int32_t ChainLink(const LotRationRecord& r) { return r.ChainNext; }
inline int32_t ChainLink(const LockedRationRecord& r) { return r.ChainNext; }
inline int32_t ChainLink(const LotFeeRecord& r) { return r.ChainNext; }
inline int32_t ChainLink(const LotCreditRecord& r) { return r.ChainNext; }
inline int32_t ChainLink(const LotCommodityRecord& r) { return r.ChainNext; }
inline int32_t ChainLink(const CattleNoteRecord& r) { return r.ChainNext; }
inline int32_t ChainLink(const DailyRationRecord& r) { return r.DailyNext; }
inline int32_t ChainLink(const MovementRecord& r) { return r.MoveNext; }
inline int32_t ChainLink(const LotPenMapNode& r) { return r.MapNext; }
inline int32_t ChainLink(const PenLotMapNode& r) { return r.MapNext; }

// Every three-slot amount of a chain record one period on (links and ChainSelf unchanged).
// Locked rations, daily rations and movements are never rolled.
void RollChainRecord(LotRationRecord& r);
void RollChainRecord(LotFeeRecord& r);
void RollChainRecord(LotCreditRecord& r);
void RollChainRecord(LotCommodityRecord& r);
void RollChainRecord(CattleNoteRecord& r);

}  // namespace corvane
