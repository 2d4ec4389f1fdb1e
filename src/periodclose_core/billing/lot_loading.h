#pragma once
// A lot as the billing loop bills it: the lot record with its head figures recounted from the
// movements up to the period's end, its main billing record, and the pen its statement names.
// Nothing is written back; the recount lives in memory only.
#include <cstdint>
#include <string>

#include "lots/lot_records.h"

namespace corvane::billing {

inline constexpr int kMovementCountLimit = 500;
inline constexpr int kPenMapLimit = 500;
inline constexpr const char* kUnknownPen = "??????";

// The pens of PENS.DAT in record order: the 6-character IDs, each followed by ":", and the kind
// characters.
struct PenLists {
    std::string keys;
    std::string kinds;

    // Pen p's ID: the 6 characters from position 7p - 6 of the key list; a pen beyond the list
    // gives what is left there (nothing); pen 0 or below is run-time error 5.
    std::string IdOf(int p) const;
    // Pen p's kind code; 0 for a pen beyond the list.
    int KindOf(int p) const;
};

// Reads PENS.DAT (read only, other writers denied).
PenLists ReadPenLists(const std::string& folder);

// The names of pen types 1 to 16 (PENTYPES.DAT characters 3-14 of records 1 to 16), 12
// characters each, as the Quicken edition's pass reads them at its start (read only).
std::string ReadPenTypeNames(const std::string& folder);

struct BillingLot {
    int32_t number = 0;
    LotRecord lot;            // HeadIn ... HeadOnHand recounted
    LotInfoRecord main;       // the main billing record (ReadBillingRecord of MainInfoRecord)
    std::string pen;          // the statement pen: up to 6 characters, or "??????"
};

// Loads lot `number` for billing up to the day number period_end_day.
BillingLot LoadLotForBilling(const std::string& folder, int32_t number, int16_t period_end_day,
                             const PenLists& pens);

}  // namespace corvane::billing
