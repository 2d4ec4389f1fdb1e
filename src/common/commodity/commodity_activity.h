#pragma once
// The daily and monthly commodity activity: every saved ticket adds its receipt to the
// commodity's node of the day (DLYPOINT.DAT day slots heading chains in DYRATCOM.DAT) and of the
// month (MONTHPNT.DAT month records heading chains in MONTHTRL.DAT). New nodes are appended at
// the end of the file and linked in at the head, so a chain runs from the newest node back.
#include <cstdint>
#include <string>

#include "common/records/structure_record.h"

namespace corvane {

struct CurrentRecords;

// DLYPOINT.DAT, 16 bytes; records 1 to 90 are the day slots.
struct DayPointerRecord {
    static constexpr int kLength = 16;
    int16_t DayNo = 0;              // 1: day number of the slot, 0 = never used
    std::string Unused3 = Nuls(4);  // 3
    int32_t Head = 0;               // 7: newest DYRATCOM.DAT node of the day, 0 = none
    std::string Unused11 = Nuls(6);  // 11
};

template <class F>
void VisitFields(DayPointerRecord& r, F& f) {
    f.Integer(r.DayNo);
    f.Text(r.Unused3, 4);
    f.Long(r.Head);
    f.Text(r.Unused11, 6);
}

// DYRATCOM.DAT, 48 bytes: one node per day, commodity and kind.
struct DayActivityRecord {
    static constexpr int kLength = 48;
    int16_t DayNo = 0;        // 1
    int16_t Commodity = 0;    // 3: COMMODS.DAT record
    std::string Unused5 = Nuls(4);  // 5
    int32_t UnitCost = 0;     // 9: the commodity's UnitCost at the last posting, x 10000
    int32_t UnitPrice = 0;    // 13: x 10000
    int32_t Quantity = 0;     // 17: received on the day, hundredths
    double InventoryQuantity = 0;  // 21: the commodity's InventoryQuantity at the last posting
    std::string Kind = Nuls(1);    // 29: "C" for commodity receipts
    int32_t Cost = 0;         // 30: received on the day, cents
    int32_t Next = 0;         // 34: next node, 0 = end
    std::string Unused38 = Nuls(11);  // 38
};

template <class F>
void VisitFields(DayActivityRecord& r, F& f) {
    f.Integer(r.DayNo);
    f.Integer(r.Commodity);
    f.Text(r.Unused5, 4);
    f.Long(r.UnitCost);
    f.Long(r.UnitPrice);
    f.Long(r.Quantity);
    f.Double(r.InventoryQuantity);
    f.Text(r.Kind, 1);
    f.Long(r.Cost);
    f.Long(r.Next);
    f.Text(r.Unused38, 11);
}

// MONTHPNT.DAT, 32 bytes: one per month, appended in the order the months first occur.
struct MonthPointerRecord {
    static constexpr int kLength = 32;
    std::string MonthKey = Nuls(8);  // 1: "MM-01-YY"
    int32_t Head = 0;                // 9: newest MONTHTRL.DAT node of the month, 0 = none
    std::string Unused13 = Nuls(20);  // 13
};

template <class F>
void VisitFields(MonthPointerRecord& r, F& f) {
    f.Text(r.MonthKey, 8);
    f.Long(r.Head);
    f.Text(r.Unused13, 20);
}

// MONTHTRL.DAT, 128 bytes: one node per month and commodity. Quantities in hundredths, money in
// cents. The period close fills the opening, out and closing columns.
struct MonthTotalRecord {
    static constexpr int kLength = 128;
    std::string MonthKey = Nuls(8);  // 1
    std::string Kind = Nuls(1);      // 9: "C"
    int16_t Commodity = 0;           // 10
    double OpeningQuantity = 0;   // 12
    double OpeningCost = 0;       // 20
    double ReceivedQuantity = 0;  // 28: ticket postings add; the period close sets it
    double ReceivedCost = 0;      // 36
    double QuantityOut = 0;       // 44
    double CostOut = 0;           // 52
    double ClosingQuantity = 0;   // 60
    double ClosingValue = 0;      // 68
    double TicketQuantity = 0;    // 76: received by ticket postings
    double TicketCost = 0;        // 84
    std::string Unused92 = Nuls(1);  // 92
    int32_t Next = 0;                // 93: next node, 0 = end
    std::string Unused97 = Nuls(32);  // 97
};

template <class F>
void VisitFields(MonthTotalRecord& r, F& f) {
    f.Text(r.MonthKey, 8);
    f.Text(r.Kind, 1);
    f.Integer(r.Commodity);
    f.Double(r.OpeningQuantity);
    f.Double(r.OpeningCost);
    f.Double(r.ReceivedQuantity);
    f.Double(r.ReceivedCost);
    f.Double(r.QuantityOut);
    f.Double(r.CostOut);
    f.Double(r.ClosingQuantity);
    f.Double(r.ClosingValue);
    f.Double(r.TicketQuantity);
    f.Double(r.TicketCost);
    f.Text(r.Unused92, 1);
    f.Long(r.Next);
    f.Text(r.Unused97, 32);
}

inline constexpr int kDaySlots = 90;
inline constexpr int kDayChainLimit = 500;
inline constexpr int kMonthChainLimit = 400;

// Adds a receipt to the day's and the month's activity of a commodity: quantity in hundredths of
// the quantity unit, cost in currency units, the commodity number, the day number of the ticket
// date and the date as "MM-DD-YY". Overwrites cur.CurCommodity with the commodity's stored record.
// Guarded by the error trap.
void PostCommodityActivity(const std::string& folder, CurrentRecords& cur, double quantity, double cost, int16_t commodity,
                           int16_t day, const std::string& dateText);

// The month key of a date text: characters 1 to 3, "01", characters 6 to 8 ("03-17-11" gives
// "03-01-11").
std::string MonthKeyOf(const std::string& dateText);

}  // namespace corvane
