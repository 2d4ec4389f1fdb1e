#pragma once
// The feedyard masters of pens, pen types, sex classes, rations, fees and drugs, as the period
// close reads them; other programs of the product maintain them. Fields this system does not
// interpret are Carried<position> texts, written back as read.
//
// Other names for these fields, as the Quicken-edition programs call them:
//   PenRecord   PenYardValue: the Long read from the pen "999999" (YardPenValue)
//   FeeRecord   FeeKind: the fee type code
#include <array>
#include <cstdint>
#include <string>

#include "common/records/file_layout.h"
#include "common/records/structure_record.h"

namespace corvane {

// PENS.DAT, 64 characters; record number = pen number.
struct PenRecord {
    static constexpr int kLength = 64;
    std::string PenId = Nuls(6);       // 1
    std::string PenKind = Nuls(1);     // 7: a code; 1 marks the pens a statement pen is chosen from
    std::string Carried8 = Nuls(7);    // 8
    int32_t PenYardValue = 0;          // 15: read for the pen "999999"
    std::string Carried19 = Nuls(46);  // 19
};

template <class F>
void VisitFields(PenRecord& r, F& f) {
    f.Text(r.PenId, 6);
    f.Text(r.PenKind, 1);
    f.Text(r.Carried8, 7);
    f.Long(r.PenYardValue);
    f.Text(r.Carried19, 46);
}

inline constexpr const char* kYardPenId = "999999";

// PENTYPES.DAT and SEXES.DAT, 16 characters: record k (1 to 16) holds pen type or sex class k's
// code and name. The further records (PENTYPES.DAT 16 + k; SEXES.DAT 16 + k and 32 + k) hold
// other characters of the same type, carried whole in the same shape. No step of the period
// close depends on them.
struct CodeNameRecord {
    static constexpr int kLength = 16;
    std::string Code = Nuls(2);        // 1: PenTypeCode, SexCode
    std::string Name = Nuls(12);       // 3: PenTypeName, SexName
    std::string Carried15 = Nuls(2);   // 15
};

template <class F>
void VisitFields(CodeNameRecord& r, F& f) {
    f.Text(r.Code, 2);
    f.Text(r.Name, 12);
    f.Text(r.Carried15, 2);
}

using PenTypeRecord = CodeNameRecord;
using SexClassRecord = CodeNameRecord;

// RATIONS.DAT, 256 bytes; record number = ration number.
struct RationRecord {
    static constexpr int kLength = 256;
    std::string RationId = Nuls(4);      // 1
    std::string RationName = Nuls(16);   // 5
    std::string Carried21 = Nuls(236);   // 21
};

template <class F>
void VisitFields(RationRecord& r, F& f) {
    f.Text(r.RationId, 4);
    f.Text(r.RationName, 16);
    f.Text(r.Carried21, 236);
}

// FEES.DAT, 64 characters; record number = fee number.
struct FeeRecord {
    static constexpr int kLength = 64;
    std::string FeeId = Nuls(4);       // 1
    std::string Carried5 = Nuls(16);   // 5
    std::string FeeKind = Nuls(1);     // 21: a code; 1, 9, 10 and 11 have yard-summary totals
    std::string Carried22 = Nuls(43);  // 22
};

template <class F>
void VisitFields(FeeRecord& r, F& f) {
    f.Text(r.FeeId, 4);
    f.Text(r.Carried5, 16);
    f.Text(r.FeeKind, 1);
    f.Text(r.Carried22, 43);
}

// A one-character code field's number (its character code, 0 to 255), and back.
inline int CodeValue(const std::string& code) { return code.empty() ? 0 : static_cast<unsigned char>(code[0]); }
inline std::string CodeText(int value) { return std::string(1, static_cast<char>(value)); }

// DRUGS.DAT, 128 bytes. Quantities in hundredths, values in cents; element 0 of each pair is
// the billing period being closed, element 1 the following period.
struct DrugRecord {
    static constexpr int kLength = 128;
    std::string DrugId = Nuls(7);        // 1: blank (NULs count as blanks) = empty record
    std::string Carried8 = Nuls(41);     // 8
    int32_t DrugBaseQuantity = 0;        // 49
    int32_t DrugBaseCost = 0;            // 53
    int32_t DrugInventoryValue = 0;      // 57
    int32_t DrugInventoryQuantity = 0;   // 61
    std::array<int32_t, 2> DrugPurchasedQuantity{};  // 65, 69
    std::array<int32_t, 2> DrugPurchasedCost{};      // 73, 77
    std::array<int32_t, 2> DrugQuantityOut{};        // 81, 85
    std::array<int32_t, 2> DrugCostOut{};            // 89, 93
    std::string Carried97 = Nuls(32);    // 97
};

template <class F>
void VisitFields(DrugRecord& r, F& f) {
    f.Text(r.DrugId, 7);
    f.Text(r.Carried8, 41);
    f.Long(r.DrugBaseQuantity);
    f.Long(r.DrugBaseCost);
    f.Long(r.DrugInventoryValue);
    f.Long(r.DrugInventoryQuantity);
    f.Longs(r.DrugPurchasedQuantity);
    f.Longs(r.DrugPurchasedCost);
    f.Longs(r.DrugQuantityOut);
    f.Longs(r.DrugCostOut);
    f.Text(r.Carried97, 32);
}

// True when the drug's ID is blank (NULs counting as blanks): an empty record, never rolled.
bool IsEmptyDrug(const DrugRecord& drug);

// The drug's period figures one period on: the base quantity and cost from what is on hand
// less the following period's receipts plus its use, then each pair's following element into
// the billing element and 0 into the following one. Error 6 when a figure leaves the Long
// range; the record is then unchanged.
void RollDrugRecord(DrugRecord& drug);

inline constexpr FileLayout kPenFile{"PENS.DAT", PenRecord::kLength};
inline constexpr FileLayout kPenTypeFile{"PENTYPES.DAT", CodeNameRecord::kLength};
inline constexpr FileLayout kSexClassFile{"SEXES.DAT", CodeNameRecord::kLength};
inline constexpr FileLayout kRationFile{"RATIONS.DAT", RationRecord::kLength};
inline constexpr FileLayout kFeeFile{"FEES.DAT", FeeRecord::kLength};
inline constexpr FileLayout kDrugFile{"DRUGS.DAT", DrugRecord::kLength};

}  // namespace corvane
