#pragma once
// The files of the billing period: the day calendar, the Quicken class name, the invoice
// counter, the account pointers, the statement register, the yard summary chain, the billing
// history and the payments of the lot accounts.
//
// Other names for these fields, as the Quicken-edition programs call them:
//   BillingHistoryRecord  HistDay: billing day; HistPrevious: previous history record
//   PaymentRecord         the fields by content: day paid, payer account, check number, amount,
//                         kind, note lot, note record, previous payment, billing record
//   LotSummaryRecord      SummaryMiscPen: YardPenValue; SummaryBilledValue: ActiveLotTotal;
//                         SummaryCode1..3: CommodityA..C; SummaryHeadIn/Out/Dead: InHead,
//                         OutHead, DeadHead; SummaryAverageIn/OutWeight: In/OutWeightPerHead;
//                         SummaryFeeKind1/9/10: FeeTypeTotal1/9/10
//   StatementRecord       StmtPrevBilled: ToDateCharges; StmtPrevCredit: ToDateCredits;
//                         StmtCurrentBilling: PeriodCharges; StmtCurrentCredit: PeriodCredits;
//                         StmtPenId: MainPenId; StmtShareText: ShareText
#include <cstdint>
#include <string>

#include "common/records/structure_record.h"

namespace corvane {

// CALENDAR.DAT, 9 characters; record number = day number. Other programs write the date and,
// once the day's feeding update is done, "Y".
struct CalendarDayRecord {
    static constexpr int kLength = 9;
    std::string CalendarDate = Nuls(8);     // 1: "MM-DD-YY"
    std::string CalendarUpdated = Nuls(1);  // 9: "Y" = updated
};

template <class F>
void VisitFields(CalendarDayRecord& r, F& f) {
    f.Text(r.CalendarDate, 8);
    f.Text(r.CalendarUpdated, 1);
}

// CLASS.DAT, 30 characters, record 1 only: the Quicken class name, blank-padded.
struct ClassNameRecord {
    static constexpr int kLength = 30;
    std::string ClassName = Nuls(30);
};

template <class F>
void VisitFields(ClassNameRecord& r, F& f) {
    f.Text(r.ClassName, 30);
}

// NXTINVC.DAT, 128 bytes, record 1 only.
struct NextInvoiceRecord {
    static constexpr int kLength = 128;
    int32_t InvoiceCounter = 0;          // 1: the last invoice number issued
    std::string Carried5 = Nuls(124);    // 5: blanks once the billing pass has written it
};

template <class F>
void VisitFields(NextInvoiceRecord& r, F& f) {
    f.Long(r.InvoiceCounter);
    f.Text(r.Carried5, 124);
}

// FBTOTPNT.DAT, 2 bytes; record n = account n. This system only ever writes 0.
struct AccountPointerRecord {
    static constexpr int kLength = 2;
    int16_t AccountTotalsPointer = 0;
};

template <class F>
void VisitFields(AccountPointerRecord& r, F& f) {
    f.Integer(r.AccountTotalsPointer);
}

// STATMENT.DAT, 128 characters: one billed lot of the account being billed; every account
// writes again from record 1. Amounts are Doubles in currency units.
struct StatementRecord {
    static constexpr int kLength = 128;
    std::string StmtLotId = Nuls(8);      // 1
    double StmtTotalFinance = 0;          // 9
    double StmtPrevBilled = 0;            // 17
    double StmtPrevCredit = 0;            // 25
    double StmtReceived = 0;              // 33
    double StmtCurrentBilling = 0;        // 41
    double StmtCurrentCredit = 0;         // 49
    double StmtBalance = 0;               // 57
    std::string StmtPenId = Nuls(6);      // 65
    std::string StmtShareText = Nuls(8);  // 71: a partner's share, e.g. "  50.00%"; owner: blanks
    std::string Filler79 = Nuls(50);      // 79: blanks
};

template <class F>
void VisitFields(StatementRecord& r, F& f) {
    f.Text(r.StmtLotId, 8);
    f.Double(r.StmtTotalFinance);
    f.Double(r.StmtPrevBilled);
    f.Double(r.StmtPrevCredit);
    f.Double(r.StmtReceived);
    f.Double(r.StmtCurrentBilling);
    f.Double(r.StmtCurrentCredit);
    f.Double(r.StmtBalance);
    f.Text(r.StmtPenId, 6);
    f.Text(r.StmtShareText, 8);
    f.Text(r.Filler79, 50);
}

// BMISC.DAT, 12 bytes; record number = lot number: the head of the lot's summary chain.
struct BillingMiscRecord {
    static constexpr int kLength = 12;
    int32_t SummaryHead = 0;             // 1: newest MAINTAIN.DAT record; 0 = none
    std::string SummaryFlag = Nuls(1);   // 5: "Y" once set up
    std::string Carried6 = Nuls(7);      // 6
};

template <class F>
void VisitFields(BillingMiscRecord& r, F& f) {
    f.Long(r.SummaryHead);
    f.Text(r.SummaryFlag, 1);
    f.Text(r.Carried6, 7);
}

// MAINTAIN.DAT, 256 bytes, appended: the yard's period summary, chained per lot (newest first)
// from the lot's BMISC.DAT record. Doubles; amounts in currency units.
struct LotSummaryRecord {
    static constexpr int kLength = 256;
    int16_t SummaryDay = 0;               // 1: day number of the closed period's end
    int32_t SummaryPrevious = 0;          // 3: the next older summary; 0 = none
    int16_t SummaryLot = 0;               // 7
    int16_t SummaryOwner = 0;             // 9
    double SummaryMiscPen = 0;            // 11
    double SummaryHeadOnHand = 0;         // 19
    double SummaryBilledValue = 0;        // 27
    double SummaryRationQuantity = 0;     // 35
    double SummaryRationAmount = 0;       // 43
    double SummaryCode1Quantity = 0;      // 51
    double SummaryCode1Amount = 0;        // 59
    double SummaryCode2Quantity = 0;      // 67
    double SummaryCode2Amount = 0;        // 75
    double SummaryCode3Quantity = 0;      // 83
    double SummaryCode3Amount = 0;        // 91
    double SummaryCommodityQuantity = 0;  // 99
    double SummaryCommodityAmount = 0;    // 107
    double SummaryHeadIn = 0;             // 115
    double SummaryAverageInWeight = 0;    // 123
    double SummaryHeadOut = 0;            // 131
    double SummaryAverageOutWeight = 0;   // 139
    double SummaryHeadDead = 0;           // 147
    double SummaryFeeKind1 = 0;           // 155
    double SummaryFeeKind9 = 0;           // 163
    double SummaryFeeKind10 = 0;          // 171
    double SummaryOtherCharges = 0;       // 179
    int32_t SummaryInfoRecord = 0;        // 187
    std::string Filler191 = Nuls(66);     // 191: NULs
};

template <class F>
void VisitFields(LotSummaryRecord& r, F& f) {
    f.Integer(r.SummaryDay);
    f.Long(r.SummaryPrevious);
    f.Integer(r.SummaryLot);
    f.Integer(r.SummaryOwner);
    f.Double(r.SummaryMiscPen);
    f.Double(r.SummaryHeadOnHand);
    f.Double(r.SummaryBilledValue);
    f.Double(r.SummaryRationQuantity);
    f.Double(r.SummaryRationAmount);
    f.Double(r.SummaryCode1Quantity);
    f.Double(r.SummaryCode1Amount);
    f.Double(r.SummaryCode2Quantity);
    f.Double(r.SummaryCode2Amount);
    f.Double(r.SummaryCode3Quantity);
    f.Double(r.SummaryCode3Amount);
    f.Double(r.SummaryCommodityQuantity);
    f.Double(r.SummaryCommodityAmount);
    f.Double(r.SummaryHeadIn);
    f.Double(r.SummaryAverageInWeight);
    f.Double(r.SummaryHeadOut);
    f.Double(r.SummaryAverageOutWeight);
    f.Double(r.SummaryHeadDead);
    f.Double(r.SummaryFeeKind1);
    f.Double(r.SummaryFeeKind9);
    f.Double(r.SummaryFeeKind10);
    f.Double(r.SummaryOtherCharges);
    f.Long(r.SummaryInfoRecord);
    f.Text(r.Filler191, 66);
}

inline int32_t ChainLink(const LotSummaryRecord& r) { return r.SummaryPrevious; }

// BILLHIST.DAT, 64 bytes, appended: one entry per rolled billing record per period close,
// chained newest first from the billing record's BillHistoryRecord. Cents.
struct BillingHistoryRecord {
    static constexpr int kLength = 64;
    int16_t HistDay = 0;                  // 1
    int32_t HistPrevious = 0;             // 3: the billing record's previous entry; 0 = none
    int16_t HistLot = 0;                  // 7
    int16_t HistAccount = 0;              // 9
    int32_t HistRations = 0;              // 11
    int32_t HistFees = 0;                 // 15
    int32_t HistCattleFinance = 0;        // 19
    int32_t HistFeedFinance = 0;          // 23
    int32_t HistCredits = 0;              // 27
    int32_t HistChargePaid = 0;           // 31
    int32_t HistCattleNotes = 0;          // 35
    int32_t HistCattleFinancePaid = 0;    // 39
    int32_t HistFeedFinancePaid = 0;      // 43
    std::string HistInvoiceNo = Nuls(6);  // 47
    int32_t HistTotal = 0;                // 53
    int32_t HistInfoRecord = 0;           // 57
    std::string Carried61 = Nuls(4);      // 61: NULs
};

template <class F>
void VisitFields(BillingHistoryRecord& r, F& f) {
    f.Integer(r.HistDay);
    f.Long(r.HistPrevious);
    f.Integer(r.HistLot);
    f.Integer(r.HistAccount);
    f.Long(r.HistRations);
    f.Long(r.HistFees);
    f.Long(r.HistCattleFinance);
    f.Long(r.HistFeedFinance);
    f.Long(r.HistCredits);
    f.Long(r.HistChargePaid);
    f.Long(r.HistCattleNotes);
    f.Long(r.HistCattleFinancePaid);
    f.Long(r.HistFeedFinancePaid);
    f.Text(r.HistInvoiceNo, 6);
    f.Long(r.HistTotal);
    f.Long(r.HistInfoRecord);
    f.Text(r.Carried61, 4);
}

inline int32_t ChainLink(const BillingHistoryRecord& r) { return r.HistPrevious; }

// PAYMENTS.DAT, 48 bytes, appended: one payment row of a billing record, chained newest first
// from the billing record's PaymentHead.
struct PaymentRecord {
    static constexpr int kLength = 48;
    int16_t PayDay = 0;                    // 1: day number of the date paid
    int16_t PayAccount = 0;                // 3: the payer's account number
    std::string PayCheckNo = Nuls(6);      // 5
    int32_t PayAmount = 0;                 // 11: cents
    std::string PayKind = Nuls(1);         // 15: "C", "F", "P" or "I"
    std::string PayNoteLot = Nuls(10);     // 16: "P" and "I": lot ID and 2 blanks
    int32_t PayNoteRecord = 0;             // 26: "P" and "I": LOTCNOTE.DAT record
    std::string Reserved30 = Nuls(7);      // 30: NULs
    int32_t PayPrevious = 0;               // 37: the billing record's previous payment
    std::string Reserved41 = Nuls(4);      // 41: a Long 0
    int32_t PayInfoRecord = 0;             // 45: LOTINFO.DAT record
};

template <class F>
void VisitFields(PaymentRecord& r, F& f) {
    f.Integer(r.PayDay);
    f.Integer(r.PayAccount);
    f.Text(r.PayCheckNo, 6);
    f.Long(r.PayAmount);
    f.Text(r.PayKind, 1);
    f.Text(r.PayNoteLot, 10);
    f.Long(r.PayNoteRecord);
    f.Text(r.Reserved30, 7);
    f.Long(r.PayPrevious);
    f.Text(r.Reserved41, 4);
    f.Long(r.PayInfoRecord);
}

inline int32_t ChainLink(const PaymentRecord& r) { return r.PayPrevious; }

}  // namespace corvane
