/*
 * Reads and writes fields of the account slot index and of agreement records. Slot IDs are cut
 * from, and written into, the 250-character slot text at 5-character strides. Agreement body
 * numbers and characters are addressed by 1-based file position, checked against the body's span
 * and converted through CVI/CVL/MKI/MKL. The partner and credit accessors are built on those
 * position accessors, so every out-of-range slot or position ends in a subscript-out-of-range
 * error before anything is read or written.
 */
#include "masters/account_masters.h"

#include "common/records/codecs.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// The body's first and last file positions. Body index 0 is file position 4, so a Long at position
// 10 sits at offset 6.
constexpr int kBodyAt = 4;
constexpr int kBodyEnd = 127;

// Offset into the body of `width` bytes at a file position; a position outside the body is a
// subscript out of range (error 9).
size_t BodyOffset(int position, int width) {
    // position + width - 1 is the last byte touched. A Long at 125 would end at 128, the closing
    // code, and is refused.
    if (position < kBodyAt || position + width - 1 > kBodyEnd) Raise(err::SubscriptOutOfRange);
    return static_cast<size_t>(position - kBodyAt);
}

}  // namespace

std::string AccountSlotId(const AccountListRecord& list, int k) {
    if (k < 1 || k > AccountListRecord::kSlots) Raise(err::SubscriptOutOfRange);
    // Slot k starts at 5(k - 1), so slot 3 starts at offset 10. Only its 4 ID characters are
    // returned, not the ":".
    return list.AccountSlots.substr(static_cast<size_t>(5 * (k - 1)), 4);
}

void SetAccountSlot(AccountListRecord& list, int k, const std::string& id) {
    if (k < 1 || k > AccountListRecord::kSlots) Raise(err::SubscriptOutOfRange);
    // All 5 characters of the slot are replaced, so the ":" is rewritten along with the ID.
    list.AccountSlots.replace(static_cast<size_t>(5 * (k - 1)), 5, PadRight(id, 4) + ":");
}

char AgreementCode(const AgreementPointerRecord& pointers, int k) {
    if (k < 1 || k > kAgreementSlots) Raise(err::SubscriptOutOfRange);
    char c = pointers.AgreementCodes[static_cast<size_t>(k - 1)];
    // An unwritten (NUL) code reads as a blank, so callers compare against blanks only.
    return c == '\0' ? ' ' : c;
}

int16_t AgreementInteger(const AgreementRecord& a, int position) {
    return CVI(a.AgreementBody.substr(BodyOffset(position, 2), 2));
}

int32_t AgreementLong(const AgreementRecord& a, int position) {
    return CVL(a.AgreementBody.substr(BodyOffset(position, 4), 4));
}

char AgreementChar(const AgreementRecord& a, int position) { return a.AgreementBody[BodyOffset(position, 1)]; }

void SetAgreementInteger(AgreementRecord& a, int position, int16_t value) {
    a.AgreementBody.replace(BodyOffset(position, 2), 2, MKI(value));
}

void SetAgreementLong(AgreementRecord& a, int position, int32_t value) {
    a.AgreementBody.replace(BodyOffset(position, 4), 4, MKL(value));
}

void SetAgreementChar(AgreementRecord& a, int position, char value) {
    a.AgreementBody[BodyOffset(position, 1)] = value;
}

int16_t PartnerAccount(const AgreementRecord& a, int k) {
    if (k < 1 || k > kPartnerSlots) Raise(err::SubscriptOutOfRange);
    // Partner 1's account is at 4 and partner 31's at 64, ending at 65. Shares follow from 66 to
    // 126, so both runs fit the body without overlapping.
    return AgreementInteger(a, 2 * k + 2);
}

int16_t PartnerShare(const AgreementRecord& a, int k) {
    if (k < 1 || k > kPartnerSlots) Raise(err::SubscriptOutOfRange);
    return AgreementInteger(a, 2 * k + 64);
}

void SetPartner(AgreementRecord& a, int k, int16_t account, int16_t share) {
    if (k < 1 || k > kPartnerSlots) Raise(err::SubscriptOutOfRange);
    SetAgreementInteger(a, 2 * k + 2, account);
    SetAgreementInteger(a, 2 * k + 64, share);
}

namespace {
// Where a credit agreement keeps its kind and its two figures; 0 when the type has none.
int CreditKindAt(const AgreementRecord& a) {
    // An empty type falls to the default and has no credit.
    switch (a.AgreementType.empty() ? '\0' : a.AgreementType[0]) {
        case 'C': return 5;
        case 'R': return 6;
        case 'F': return 4;
        default: return 0;
    }
}
}  // namespace

AgreementCredit ReadAgreementCredit(const AgreementRecord& a) {
    AgreementCredit credit;
    const int at = CreditKindAt(a);
    // Types without a credit give the default-constructed credit: kind NUL and both figures 0.
    if (at == 0) return credit;
    credit.kind = AgreementChar(a, at);
    credit.year_to_date = AgreementLong(a, at + 1);
    credit.period_to_date = AgreementLong(a, at + 5);
    return credit;
}

void SetAgreementCredit(AgreementRecord& a, const AgreementCredit& credit) {
    const int at = CreditKindAt(a);
    // The raise comes before any write, so a type without a credit leaves the record untouched.
    if (at == 0) Raise(err::IllegalFunctionCall);
    SetAgreementChar(a, at, credit.kind);
    SetAgreementLong(a, at + 1, credit.year_to_date);
    SetAgreementLong(a, at + 5, credit.period_to_date);
}

}  // namespace corvane
