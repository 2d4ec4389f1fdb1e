/*
 * Works out the open balances of a billing record's items in Long cents, each through LongSum, so
 * a sum beyond a Long is run-time error 6 and does not wrap. WithChainTotals replaces elements 0
 * and 1 of the charge and credit amounts with the sums of the ration, fee and credit chains. It
 * walks them from the record's chain heads through ChainFile, which opens a file only at its first
 * walk, and FeedlotBalance then works from those sums. The other three balances use the stored
 * figures alone.
 */
#include "acctpayments_core/open_balances.h"

#include "common/records/record_io.h"
#include "platform/runtime/conversions.h"

namespace corvane {
namespace {

// A sum of Long cents: beyond a Long is run-time error 6, as the runtime's Long arithmetic.
int32_t LongSum(int64_t sum) { return CLng(static_cast<double>(sum)); }

// Adds element 0 of each chained record's amount triple to current and element 1 to following;
// element 2 is never read. Each step is widened to 64 bits before LongSum, so an overflow is
// caught instead of wrapping.
template <class R, class Amount>
void AddChain(ChainFile& file, int32_t head, int limit, Amount amount, int32_t& current, int32_t& following) {
    // A head of 0 or below is an empty chain: it returns before get(), so the chain's file is
    // never opened.
    if (head <= 0) return;
    WalkRecords<R>(file.get(), head, limit, [&](int32_t, const R& record) {
        const ThreeSlot& triple = amount(record);
        current = LongSum(int64_t{current} + triple[0]);
        following = LongSum(int64_t{following} + triple[1]);
        return false;
    });
}

}  // namespace

const RecordFile& ChainFile::get() {
    if (!file_) file_.emplace(folder_, layout_, kOpenRead);
    return *file_;
}

LotInfoRecord WithChainTotals(LotInfoRecord info, ChargeChainFiles chains) {
    // The sums start from zero, so the stored elements 0 and 1 are replaced, not added to, while
    // element 2 of each triple stays as stored.
    int32_t charges_current = 0;
    int32_t charges_following = 0;
    AddChain<LotRationRecord>(chains.rations, info.RationHead, kRationChainLimit,
                              [](const LotRationRecord& r) -> const ThreeSlot& { return r.RationAmount; },
                              charges_current, charges_following);
    AddChain<LotFeeRecord>(chains.fees, info.FeeHead, kFeeChainLimit,
                           [](const LotFeeRecord& r) -> const ThreeSlot& { return r.FeeAmount; }, charges_current,
                           charges_following);
    int32_t credits_current = 0;
    int32_t credits_following = 0;
    AddChain<LotCreditRecord>(chains.credits, info.CreditHead, kCreditChainLimit,
                              [](const LotCreditRecord& r) -> const ThreeSlot& { return r.CreditAmount; },
                              credits_current, credits_following);
    info.ChargeAmounts[0] = charges_current;
    info.ChargeAmounts[1] = charges_following;
    info.CreditAmounts[0] = credits_current;
    info.CreditAmounts[1] = credits_following;
    return info;
}

OpenBalance FeedlotBalance(const LotInfoRecord& i) {
    OpenBalance b;
    // Previous is the billed element 2 less the paid elements 2 and 0 and the credits' element 2.
    // For example, 10000 billed, 2000 and 1000 paid and 500 credited give 6500.
    b.previous = LongSum(int64_t{i.ChargeAmounts[2]} - i.ChargePaid[2] - i.ChargePaid[0] - i.CreditAmounts[2]);
    // Total adds the period's charges and takes off paid element 1 and the credits' elements 0 and
    // 1. Continuing the example, charges of 3000 and 0 with nothing else give 9500.
    b.total = LongSum(int64_t{b.previous} + i.ChargeAmounts[0] + i.ChargeAmounts[1] - i.ChargePaid[1] -
                      i.CreditAmounts[0] - i.CreditAmounts[1]);
    return b;
}

OpenBalance FeedFinanceBalance(const LotInfoRecord& i) {
    OpenBalance b;
    // Previous is only element 2 billed less element 2 paid; elements 0 and 1 enter the total net
    // of their own payments.
    b.previous = LongSum(int64_t{i.FeedFinanceAmounts[2]} - i.FeedFinancePaid[2]);
    b.total = LongSum(int64_t{b.previous} + i.FeedFinanceAmounts[0] - i.FeedFinancePaid[0] + i.FeedFinanceAmounts[1] -
                      i.FeedFinancePaid[1]);
    return b;
}

// In a cattle note, NoteFaceAmount is the principal lent, NotePrincipal the principal received,
// NoteSecond the interest charged and NoteInterestReceived the interest received.
OpenBalance NotePrincipalBalance(const CattleNoteRecord& n) {
    OpenBalance b;
    // For example, 50000 lent with 10000 received in element 2 gives a previous of 40000, and 5000
    // received in element 0 brings the total to 35000.
    b.previous = LongSum(int64_t{n.NoteFaceAmount} - n.NotePrincipal[2]);
    b.total = LongSum(int64_t{b.previous} - n.NotePrincipal[0] - n.NotePrincipal[1]);
    return b;
}

OpenBalance NoteInterestBalance(const CattleNoteRecord& n) {
    OpenBalance b;
    // Interest charged and received are matched element by element: element 2 for the previous
    // balance, elements 0 and 1 added on for the total.
    b.previous = LongSum(int64_t{n.NoteSecond[2]} - n.NoteInterestReceived[2]);
    b.total = LongSum(int64_t{b.previous} + n.NoteSecond[0] + n.NoteSecond[1] - n.NoteInterestReceived[0] -
                      n.NoteInterestReceived[1]);
    return b;
}

}  // namespace corvane
