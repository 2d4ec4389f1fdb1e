#include "lots/chain_records.h"

namespace corvane {

bool IsVoidMovement(const MovementRecord& move) {
    return move.MoveRemark.compare(0, 6, "DELETE") == 0 || move.MoveRemark.compare(0, 7, "BACKOUT") == 0;
}

namespace {
// Rolls the listed amounts of a copy and assigns it whole, so an overflow (error 6) in any of
// them leaves the record unchanged.
template <class R, class... Fields>
void RollFields(R& record, Fields... fields) {
    R rolled = record;
    (RollThreeSlot(rolled.*fields), ...);
    record = rolled;
}
}  // namespace

void RollChainRecord(LotRationRecord& r) {
    RollFields(r, &LotRationRecord::RationQuantity, &LotRationRecord::RationSecondQuantity,
               &LotRationRecord::RationAmount);
}

void RollChainRecord(LotFeeRecord& r) { RollFields(r, &LotFeeRecord::FeeAmount); }

void RollChainRecord(LotCreditRecord& r) {
    RollFields(r, &LotCreditRecord::CreditOther, &LotCreditRecord::CreditAmount);
}

void RollChainRecord(LotCommodityRecord& r) {
    RollFields(r, &LotCommodityRecord::CommodityQuantity, &LotCommodityRecord::CommodityAmount);
}

void RollChainRecord(CattleNoteRecord& r) {
    RollFields(r, &CattleNoteRecord::NotePrincipal, &CattleNoteRecord::NoteSecond,
               &CattleNoteRecord::NoteInterestReceived);
}

}  // namespace corvane
