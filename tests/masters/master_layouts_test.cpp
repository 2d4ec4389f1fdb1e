// The feedyard masters at hand-worked positions, the drug roll, partnership shares and credit
// agreements.
#include <gtest/gtest.h>

#include "masters/account_masters.h"
#include "masters/feed_masters.h"
#include "support/layout_checks.h"
#include "support/raised_error.h"
#include "support/record_checks.h"

namespace corvane {
namespace {

using testing::RaisedError;

// Each type must encode to exactly its record length and decode then re-encode any bytes
// unchanged.
TEST(MasterLayouts, EveryRecordTypeFillsItsLengthAndRoundTripsAnyBytes) {
    CheckRecordType<PenRecord>("PenRecord");
    CheckRecordType<CodeNameRecord>("CodeNameRecord");
    CheckRecordType<RationRecord>("RationRecord");
    CheckRecordType<FeeRecord>("FeeRecord");
    CheckRecordType<DrugRecord>("DrugRecord");
    CheckRecordType<AccountRecord>("AccountRecord");
    CheckRecordType<AccountTypeRecord>("AccountTypeRecord");
    CheckRecordType<AccountListRecord>("AccountListRecord");
    CheckRecordType<AgreementPointerRecord>("AgreementPointerRecord");
    CheckRecordType<AgreementRecord>("AgreementRecord");
}

// Positions are 1-based byte offsets into the encoded record, each paired with the record length.
// PenRecord's "999999\x01" shows the six-character PenId followed at position 7 by the code byte 1
// of PenKind. The fee and ration IDs are blank-padded to four characters.
TEST(MasterLayouts, FieldsAtTheirPositions) {
    CheckLayouts({
        {"PenRecord", Encoded<PenRecord>([](auto& r) { r.PenId = "999999"; r.PenKind = CodeText(1); r.PenYardValue = 1515; }), 64,
         {{1, std::string("999999\x01")}, {15, int32_t{1515}}}},
        {"SexClassRecord", Encoded<SexClassRecord>([](auto& r) { r.Code = "ST"; r.Name = "STEERS"; }), 16,
         {{1, std::string("STSTEERS      ")}}},
        {"FeeRecord", Encoded<FeeRecord>([](auto& r) { r.FeeId = "YD"; r.FeeKind = CodeText(10); }), 64,
         {{1, std::string("YD  ")}, {21, std::string("\x0a")}}},
        {"RationRecord", Encoded<RationRecord>([](auto& r) { r.RationId = "R1"; r.RationName = "STARTER"; }), 256,
         {{1, std::string("R1  STARTER         ")}}},
        {"DrugRecord",
         Encoded<DrugRecord>([](auto& r) {
             // Each figure equals its own expected position, so a field found at another offset
             // shows up as a mismatch. The figures sit 4 bytes apart, from 49 to 93.
             r.DrugId = "IVOMEC";
             r.DrugBaseQuantity = 49;
             r.DrugBaseCost = 53;
             r.DrugInventoryValue = 57;
             r.DrugInventoryQuantity = 61;
             r.DrugPurchasedQuantity = {65, 69};
             r.DrugPurchasedCost = {73, 77};
             r.DrugQuantityOut = {81, 85};
             r.DrugCostOut = {89, 93};
         }),
         128,
         {{1, std::string("IVOMEC ")}, {49, int32_t{49}}, {53, int32_t{53}}, {57, int32_t{57}}, {61, int32_t{61}},
          {65, int32_t{65}}, {69, int32_t{69}}, {73, int32_t{73}}, {77, int32_t{77}}, {81, int32_t{81}},
          {85, int32_t{85}}, {89, int32_t{89}}, {93, int32_t{93}}}},
        {"AccountRecord", Encoded<AccountRecord>([](auto& r) { r.AccountId = "A001"; r.AccountName = "HOLT"; r.AccountAddress1 = "BOX 4"; }), 320,
         {{1, std::string("A001HOLT")}, {37, std::string("BOX 4 ")}}},
        {"AccountListRecord", Encoded<AccountListRecord>([](auto& r) { SetAccountSlot(r, 1, "A001"); SetAccountSlot(r, 50, "ZZ"); }), 250,
         {{1, std::string("A001:")}, {6, std::string(5, '\0')}, {246, std::string("ZZ  :")}}},
        {"AgreementPointerRecord",
         Encoded<AgreementPointerRecord>([](auto& r) {
             // The 32 codes fill positions 1 to 32, blank-padded. The 32 four-byte pointers run
             // from 33, with pointer 31 (0-based) at 157, ending at byte 160, the record length.
             r.AgreementCodes = "P";
             r.AgreementPointers[0] = 33;
             r.AgreementPointers[31] = 157;
         }),
         160, {{1, std::string("P ")}, {33, int32_t{33}}, {157, int32_t{157}}}},
        {"AgreementRecord (partnership)",
         Encoded<AgreementRecord>([](auto& r) {
             // The partner accounts are 2-byte values from position 4, so slot 31 sits at 4 + 2 ×
             // 30 = 64. The shares follow from 66, with slot 31 at 126, and the code byte closes
             // the record at 128.
             r.AgreementType = "P";
             r.AgreementAccount = 3;
             SetPartner(r, 1, 11, 5000);
             SetPartner(r, 2, 12, 3000);
             SetPartner(r, 31, 13, 2000);
             r.AgreementCode = "Z";
         }),
         128,
         {{1, std::string("P")}, {2, int16_t{3}}, {4, int16_t{11}}, {6, int16_t{12}}, {64, int16_t{13}},
          {66, int16_t{5000}}, {68, int16_t{3000}}, {126, int16_t{2000}}, {128, std::string("Z")}}},
    });
}

// The record is round-tripped through its bytes first, so the partner reads come from the decoded
// layout. Slots 3 to 30 read as zero, and slot 32 raises error 9.
TEST(MasterLayouts, PartnersInSlotsOneTwoAndThirtyOneOnly) {
    AgreementRecord a;
    a.AgreementType = "P";
    SetPartner(a, 1, 11, 5000);
    SetPartner(a, 2, 12, 3000);
    SetPartner(a, 31, 13, 2000);
    a = DecodeRecord<AgreementRecord>(EncodeRecord(a));
    EXPECT_EQ(PartnerAccount(a, 1), 11);
    EXPECT_EQ(PartnerShare(a, 2), 3000);
    EXPECT_EQ(PartnerAccount(a, 31), 13);
    for (int k = 3; k <= 30; ++k) EXPECT_EQ(PartnerAccount(a, k), 0) << k;
    EXPECT_EQ(RaisedError([&] { PartnerAccount(a, 32); }), 9);
}

// The agreement type moves the credit block: its kind byte is at position 5 for C, 6 for R and 4
// for F. The two 4-byte figures follow it, 4 bytes apart.
TEST(MasterLayouts, CreditAgreementsKeepKindAndFiguresWhereTheirTypePutsThem) {
    struct Case {
        char type;
        int kind_at;
    };
    for (Case c : {Case{'C', 5}, Case{'R', 6}, Case{'F', 4}}) {
        AgreementRecord a;
        a.AgreementType = std::string(1, c.type);
        SetAgreementCredit(a, {'D', 12345, -6});
        const std::string bytes = EncodeRecord(a);
        EXPECT_EQ(bytes[static_cast<size_t>(c.kind_at - 1)], 'D') << c.type;
        EXPECT_EQ(RawLong(bytes, static_cast<size_t>(c.kind_at + 1)), 12345) << c.type;
        EXPECT_EQ(RawLong(bytes, static_cast<size_t>(c.kind_at + 5)), -6) << c.type;
        AgreementCredit back = ReadAgreementCredit(DecodeRecord<AgreementRecord>(bytes));
        EXPECT_EQ(back.kind, 'D');
        EXPECT_EQ(back.year_to_date, 12345);
    }
    // A default record's type is NUL, so it reads as a NUL kind with zero figures.
    AgreementRecord none;  // type NUL: no credit
    EXPECT_EQ(ReadAgreementCredit(none).kind, '\0');
    EXPECT_EQ(ReadAgreementCredit(none).period_to_date, 0);
}

// A NUL in the codes is read as a blank.
TEST(MasterLayouts, AgreementCodesReadNulsAsBlanks) {
    AgreementPointerRecord p;
    p.AgreementCodes = std::string("P") + std::string(31, '\0');
    EXPECT_EQ(AgreementCode(p, 1), 'P');
    EXPECT_EQ(AgreementCode(p, 2), ' ');
}

// The base quantity is the amount on hand less the following period's purchases plus its use, with
// quantities counted in hundredths of a unit: 5000 − 100 × 10 + 100 × 4 = 4400. The base cost is
// 90000 − 1000 + 400 = 89400. Each two-slot pair then shifts the second value into the first and
// zeroes the second, and Carried8 passes through untouched.
TEST(MasterLayouts, TheDrugRollFollowsTheFollowingPeriodsReceiptsAndUse) {
    DrugRecord drug;
    drug.DrugId = "IVOMEC";
    drug.DrugInventoryQuantity = 5000;  // 50.00 on hand
    drug.DrugInventoryValue = 90000;
    drug.DrugPurchasedQuantity = {7, 10};
    drug.DrugQuantityOut = {3, 4};
    drug.DrugPurchasedCost = {700, 1000};
    drug.DrugCostOut = {300, 400};
    const std::string carried = drug.Carried8 = std::string(41, 'q');
    RollDrugRecord(drug);
    EXPECT_EQ(drug.DrugBaseQuantity, 4400);
    EXPECT_EQ(drug.DrugBaseCost, 89400);
    EXPECT_EQ(drug.DrugPurchasedQuantity, (std::array<int32_t, 2>{10, 0}));
    EXPECT_EQ(drug.DrugQuantityOut, (std::array<int32_t, 2>{4, 0}));
    EXPECT_EQ(drug.DrugPurchasedCost, (std::array<int32_t, 2>{1000, 0}));
    EXPECT_EQ(drug.DrugCostOut, (std::array<int32_t, 2>{400, 0}));
    EXPECT_EQ(drug.Carried8, carried);

    // An ID of blanks and NULs counts as an empty drug.
    DrugRecord blank;
    blank.DrugId = std::string(3, ' ') + std::string(4, '\0');
    EXPECT_TRUE(IsEmptyDrug(blank));
    EXPECT_FALSE(IsEmptyDrug(drug));
}

}  // namespace
}  // namespace corvane
