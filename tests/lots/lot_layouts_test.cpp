// The lot-side records at hand-worked positions, and every type's round trip of any bytes.
#include <gtest/gtest.h>

#include "lots/chain_records.h"
#include "lots/lot_records.h"
#include "lots/period_records.h"
#include "support/layout_checks.h"
#include "support/record_checks.h"

namespace corvane {
namespace {

// CheckRecordType checks each record type's length and its round trip of arbitrary bytes. The name
// string labels any failure.
TEST(LotLayouts, EveryRecordTypeFillsItsLengthAndRoundTripsAnyBytes) {
    CheckRecordType<LotListRecord>("LotListRecord");
    CheckRecordType<LotRecord>("LotRecord");
    CheckRecordType<LotInfoRecord>("LotInfoRecord");
    CheckRecordType<LotStatRecord>("LotStatRecord");
    CheckRecordType<LotRationRecord>("LotRationRecord");
    CheckRecordType<LockedRationRecord>("LockedRationRecord");
    CheckRecordType<LotFeeRecord>("LotFeeRecord");
    CheckRecordType<LotCreditRecord>("LotCreditRecord");
    CheckRecordType<LotCommodityRecord>("LotCommodityRecord");
    CheckRecordType<CattleNoteRecord>("CattleNoteRecord");
    CheckRecordType<DailyRationRecord>("DailyRationRecord");
    CheckRecordType<MovementRecord>("MovementRecord");
    CheckRecordType<MapLinkRecord>("MapLinkRecord");
    CheckRecordType<LotPenMapNode>("LotPenMapNode");
    CheckRecordType<PenLotMapNode>("PenLotMapNode");
    CheckRecordType<CalendarDayRecord>("CalendarDayRecord");
    CheckRecordType<ClassNameRecord>("ClassNameRecord");
    CheckRecordType<NextInvoiceRecord>("NextInvoiceRecord");
    CheckRecordType<AccountPointerRecord>("AccountPointerRecord");
    CheckRecordType<StatementRecord>("StatementRecord");
    CheckRecordType<BillingMiscRecord>("BillingMiscRecord");
    CheckRecordType<LotSummaryRecord>("LotSummaryRecord");
    CheckRecordType<BillingHistoryRecord>("BillingHistoryRecord");
    CheckRecordType<PaymentRecord>("PaymentRecord");
}

TEST(LotLayouts, LotFilesAtTheirPositions) {
    // Each entry gives a label, the encoded bytes, the expected length, and pairs of 1-based
    // position and expected value. Text is blank-padded to its field width, so "L-17" fills
    // positions 1 to 8 of LotListRecord, and byte 9, never set, stays NUL.
    CheckLayouts({
        {"LotListRecord", Encoded<LotListRecord>([](auto& r) { r.LotId = "L-17"; }), 9, {{1, std::string("L-17    ")}, {9, std::string(1, '\0')}}},
        {"LotRecord",
         Encoded<LotRecord>([](LotRecord& r) {
             r.LotId = "A1";
             // 0x1234 has distinct high and low bytes, so a wrong byte order at position 11 fails.
             r.HeadOnHand = 0x1234;
             r.PeriodValueEarlier = 111111;
             r.PeriodValueBilled = -5;
             r.PeriodValueFollowing = 70000;
             // The category arrays hold 4-byte Longs. CategoryFollowing[0] at 25 puts [16] at 25 +
             // 16*4 = 89, so that array ends at 92. CategoryBilled then starts at 93, putting [1]
             // at 97, and CategoryEarlier starts at 161, putting [16] at 225.
             r.CategoryFollowing[0] = 3;
             r.CategoryFollowing[16] = 7;
             r.CategoryBilled[1] = 9;
             r.CategoryEarlier[16] = -2;
             r.LotDate = "03-31-11";
             r.OwnerAccount = 12;
             r.HeadIn = 300;
             r.WeightIn = 210000;
             r.HeadOut = 40;
             r.WeightOut = 52000;
             r.HeadDead = 2;
             r.MainInfoRecord = 77;
             r.PartialInfoHead = 78;
             r.MovementHead = 1234567;
         }),
         512,
         {{1, std::string("A1      ")}, {11, int16_t{0x1234}}, {13, int32_t{111111}}, {17, int32_t{-5}},
          {21, int32_t{70000}}, {25, int32_t{3}}, {89, int32_t{7}}, {97, int32_t{9}}, {225, int32_t{-2}},
          {229, std::string("03-31-11")}, {261, int16_t{12}}, {279, int16_t{300}}, {281, int32_t{210000}},
          {293, int16_t{40}}, {299, int32_t{52000}}, {307, int16_t{2}}, {409, int32_t{77}},
          {417, int32_t{78}}, {449, int32_t{1234567}}}},
        {"LotInfoRecord",
         Encoded<LotInfoRecord>([](LotInfoRecord& r) {
             // Apart from ChargeAmounts, each value equals its field's 1-based position, so a
             // misplaced field shows the number of the place it belonged.
             r.ChargeAmounts = {101, 102, 103};
             r.ChargePaid[0] = 13;
             r.FeedFinanceAmounts[0] = 25;
             r.FeedFinancePaid[2] = 45;
             r.CattleFinanceAmounts[0] = 49;
             r.CattleFinancePaid[1] = 65;
             r.CreditAmounts[2] = 81;
             r.PaymentHead = 85;
             r.BillHistoryRecord = 89;
             r.CattleNoteHead = 93;
             r.RationHead = 101;
             r.CommodityHead = 109;
             r.FeeHead = 117;
             r.DailyRationHead = 125;
             r.CreditHead = 133;
             r.LockedRationHead = 141;
             // InfoAccount is a 16-bit Integer at 149, so NextInfoRecord follows at 151.
             r.InfoAccount = 149;
             r.NextInfoRecord = 151;
             // Element k of SpecialRationHeads lies at 159 + 4k: [1] at 163 and [15] at 219.
             // Element 0 is never set and reads 0 at 159.
             r.SpecialRationHeads[1] = 163;
             r.SpecialRationHeads[15] = 219;
             r.InfoLot = 223;
             // Only the seed's first two bytes are checked at 227, and they are the lowest bytes
             // first. The Long from 229 on must read 229229.
             SetInfoTailLong(r, kSummarySeedAt, 0x01020304);
             SetInfoTailLong(r, kAgingNewestAt, 229229);
             SetInfoTailLong(r, kAgingPreviousAt, 233233);
             SetInfoTailLong(r, kAgingOlderAt, -237);
         }),
         256,
         {{1, int32_t{101}}, {5, int32_t{102}}, {9, int32_t{103}}, {13, int32_t{13}}, {25, int32_t{25}},
          {45, int32_t{45}}, {49, int32_t{49}}, {65, int32_t{65}}, {81, int32_t{81}}, {85, int32_t{85}},
          {89, int32_t{89}}, {93, int32_t{93}}, {101, int32_t{101}}, {109, int32_t{109}}, {117, int32_t{117}},
          {125, int32_t{125}}, {133, int32_t{133}}, {141, int32_t{141}}, {149, int16_t{149}}, {151, int32_t{151}},
          {159, int32_t{0}}, {163, int32_t{163}}, {219, int32_t{219}}, {223, int32_t{223}},
          {227, std::string("\x04\x03")}, {229, int32_t{229229}}, {233, int32_t{233233}}, {237, int32_t{-237}}}},
        {"LotStatRecord (as the billing pass writes it)", EncodeRecord(InvoiceStatRecord(1234)), 64,
         {{1, std::string("   N")}, {5, int16_t{0}}, {7, std::string("1234  ")}, {13, std::string(52, ' ')}}},
    });
}

TEST(LotLayouts, ChainRecordsAtTheirPositions) {
    // Each chain record ends with ChainNext and ChainSelf Longs. As above, most values match their
    // positions.
    CheckLayouts({
        {"LotRationRecord",
         Encoded<LotRationRecord>([](auto& r) {
             r.RationNo = 4;
             // RationQuantity[0] at 7 and RationSecondQuantity[2] at 27 give three-Long arrays
             // starting at 7 and 19, ahead of RationAmount at 31, 35 and 39.
             r.RationQuantity[0] = 7;
             r.RationSecondQuantity[2] = 27;
             r.RationAmount = {31, 35, 39};
             r.ChainNext = 45;
             r.ChainSelf = 53;
         }),
         56,
         {{1, int16_t{4}}, {7, int32_t{7}}, {27, int32_t{27}}, {31, int32_t{31}}, {35, int32_t{35}}, {39, int32_t{39}},
          {45, int32_t{45}}, {53, int32_t{53}}}},
        {"LockedRationRecord", Encoded<LockedRationRecord>([](auto& r) { r.RationNo = 2; r.ChainNext = 21; r.ChainSelf = 29; }), 32,
         {{1, int16_t{2}}, {21, int32_t{21}}, {29, int32_t{29}}}},
        {"LotFeeRecord", Encoded<LotFeeRecord>([](auto& r) { r.FeeNo = 6; r.FeeAmount[1] = 7; r.ChainNext = 29; r.ChainSelf = 37; }), 40,
         {{1, int16_t{6}}, {7, int32_t{7}}, {29, int32_t{29}}, {37, int32_t{37}}}},
        {"LotCreditRecord",
         Encoded<LotCreditRecord>([](auto& r) {
             r.CreditOther[0] = 5;
             r.CreditAmount[0] = 17;
             r.CreditAgreement = 31;
             r.ChainNext = 37;
             r.ChainSelf = 45;
         }),
         48, {{5, int32_t{5}}, {17, int32_t{17}}, {31, int32_t{31}}, {37, int32_t{37}}, {45, int32_t{45}}}},
        {"LotCommodityRecord",
         Encoded<LotCommodityRecord>([](auto& r) {
             r.CommodityNo = 3;
             r.CommodityQuantity[0] = 3;
             r.CommodityAmount[0] = 15;
             r.ChainNext = 37;
             r.ChainSelf = 45;
         }),
         48, {{1, int16_t{3}}, {3, int32_t{3}}, {15, int32_t{15}}, {37, int32_t{37}}, {45, int32_t{45}}}},
        {"CattleNoteRecord",
         Encoded<CattleNoteRecord>([](auto& r) {
             // NoteId is a 10-character field padded with blanks.
             r.NoteId = "N-1";
             r.NoteFaceAmount = 500000;
             r.NotePrincipal[0] = 25;
             r.NoteSecond[0] = 37;
             r.NoteInterestReceived[0] = 49;
             r.ChainNext = 135;
             r.ChainSelf = 143;
         }),
         146,
         {{1, std::string("N-1       ")}, {15, int32_t{500000}}, {25, int32_t{25}}, {37, int32_t{37}}, {49, int32_t{49}},
          {135, int32_t{135}}, {143, int32_t{143}}}},
        {"DailyRationRecord",
         Encoded<DailyRationRecord>([](auto& r) {
             r.DailyRationNo = 1;
             r.DailyQuantity = 3;
             // DailyDay is a 16-bit day number at 19; DailyNext and DailyInfoRecord are Longs at
             // 25 and 33.
             r.DailyDay = 8000;
             r.DailyNext = 25;
             r.DailyInfoRecord = 33;
         }),
         36, {{1, int16_t{1}}, {3, int32_t{3}}, {19, int16_t{8000}}, {25, int32_t{25}}, {33, int32_t{33}}}},
        {"MovementRecord",
         Encoded<MovementRecord>([](auto& r) {
             r.MoveLotId = "LOT9";
             r.MovePen = 9;
             r.MoveDate = "03-05-11";
             r.MoveHead = 21;
             r.MoveWeight = 23000;
             r.MoveWeightOut = 27000;
             // MoveRemark is 32 characters, seven letters followed by 25 blanks, and MoveKind is a
             // single character at 153.
             r.MoveRemark = "BACKOUT";
             r.MoveNext = 145;
             r.MoveKind = "O";
         }),
         512,
         {{1, std::string("LOT9    ")}, {9, int16_t{9}}, {13, std::string("03-05-11")}, {21, int16_t{21}},
          {23, int32_t{23000}}, {27, int32_t{27000}}, {49, std::string("BACKOUT") + std::string(25, ' ')},
          {145, int32_t{145}}, {153, std::string("O")}}},
        {"MapLinkRecord", Encoded<MapLinkRecord>([](auto& r) { r.MapFirst = 0x0A0B0C0D; }), 4, {{1, int32_t{0x0A0B0C0D}}}},
        {"LotPenMapNode", Encoded<LotPenMapNode>([](auto& r) { r.MapLot = 1; r.MapPen = 3; r.MapHead = 5; r.MapNext = 7; }), 16,
         {{1, int16_t{1}}, {3, int16_t{3}}, {5, int16_t{5}}, {7, int32_t{7}}}},
        {"PenLotMapNode", Encoded<PenLotMapNode>([](auto& r) { r.MapPen = 1; r.MapLot = 3; r.MapHead = 5; r.MapNext = 7; }), 16,
         {{1, int16_t{1}}, {3, int16_t{3}}, {5, int16_t{5}}, {7, int32_t{7}}}},
    });
}

TEST(LotLayouts, PeriodFilesAtTheirPositions) {
    // CalendarDayRecord is the 8-character date followed directly by the one-character updated
    // flag, 9 bytes in all.
    CheckLayouts({
        {"CalendarDayRecord", Encoded<CalendarDayRecord>([](auto& r) { r.CalendarDate = "03-01-11"; r.CalendarUpdated = "Y"; }), 9,
         {{1, std::string("03-01-11Y")}}},
        {"ClassNameRecord", Encoded<ClassNameRecord>([](auto& r) { r.ClassName = "FEEDYARD"; }), 30,
         {{1, std::string("FEEDYARD") + std::string(22, ' ')}}},
        {"NextInvoiceRecord", Encoded<NextInvoiceRecord>([](auto& r) { r.InvoiceCounter = 999999; }), 128,
         {{1, int32_t{999999}}}},
        {"AccountPointerRecord", Encoded<AccountPointerRecord>([](auto& r) { r.AccountTotalsPointer = -1; }), 2, {{1, int16_t{-1}}}},
        {"StatementRecord",
         Encoded<StatementRecord>([](auto& r) {
             r.StmtLotId = "L1";
             // Statement amounts are 8-byte doubles from 9 through 64, fractional and negative
             // ones included. StmtPenId is 6 characters and StmtShareText is 8.
             r.StmtTotalFinance = 9.5;
             r.StmtPrevBilled = 17.25;
             r.StmtPrevCredit = 25;
             r.StmtReceived = 33;
             r.StmtCurrentBilling = 41;
             r.StmtCurrentCredit = 49;
             r.StmtBalance = -57.01;
             r.StmtPenId = "P12";
             r.StmtShareText = "  50.00%";
         }),
         128,
         {{1, std::string("L1      ")}, {9, 9.5}, {17, 17.25}, {25, 25.0}, {33, 33.0}, {41, 41.0}, {49, 49.0},
          {57, -57.01}, {65, std::string("P12   ")}, {71, std::string("  50.00%")}}},
        {"BillingMiscRecord", Encoded<BillingMiscRecord>([](auto& r) { r.SummaryHead = 42; r.SummaryFlag = "Y"; }), 12,
         {{1, int32_t{42}}, {5, std::string("Y")}}},
        {"LotSummaryRecord",
         Encoded<LotSummaryRecord>([](auto& r) {
             // Doubles sit at 11, 51, 115, 147 and 179, and the 66 bytes from 191 to 256 stay NUL.
             r.SummaryDay = 8100;
             r.SummaryPrevious = 3;
             r.SummaryLot = 7;
             r.SummaryOwner = 9;
             r.SummaryMiscPen = 11;
             r.SummaryCode1Quantity = 51;
             r.SummaryHeadIn = 115;
             r.SummaryHeadDead = 147;
             r.SummaryOtherCharges = 179.5;
             r.SummaryInfoRecord = 187;
         }),
         256,
         {{1, int16_t{8100}}, {3, int32_t{3}}, {7, int16_t{7}}, {9, int16_t{9}}, {11, 11.0}, {51, 51.0}, {115, 115.0},
          {147, 147.0}, {179, 179.5}, {187, int32_t{187}}, {191, std::string(66, '\0')}}},
        {"BillingHistoryRecord",
         Encoded<BillingHistoryRecord>([](auto& r) {
             // The values match their positions. HistInvoiceNo is 6 characters at 47, and the last
             // four bytes, 61 to 64, stay NUL.
             r.HistDay = 1;
             r.HistPrevious = 3;
             r.HistLot = 7;
             r.HistAccount = 9;
             r.HistRations = 11;
             r.HistFees = 15;
             r.HistCattleFinance = 19;
             r.HistFeedFinance = 23;
             r.HistCredits = 27;
             r.HistChargePaid = 31;
             r.HistCattleNotes = 35;
             r.HistCattleFinancePaid = 39;
             r.HistFeedFinancePaid = 43;
             r.HistInvoiceNo = "1001";
             r.HistTotal = 53;
             r.HistInfoRecord = 57;
         }),
         64,
         {{1, int16_t{1}}, {3, int32_t{3}}, {7, int16_t{7}}, {9, int16_t{9}}, {11, int32_t{11}}, {15, int32_t{15}},
          {19, int32_t{19}}, {23, int32_t{23}}, {27, int32_t{27}}, {31, int32_t{31}}, {35, int32_t{35}},
          {39, int32_t{39}}, {43, int32_t{43}}, {47, std::string("1001  ")}, {53, int32_t{53}}, {57, int32_t{57}},
          {61, std::string(4, '\0')}}},
        {"PaymentRecord",
         Encoded<PaymentRecord>([](auto& r) {
             // PayKind is one character at 15 and PayNoteLot ten at 16. The seven bytes from 30
             // and the Long at 41 are never set and read as zero.
             r.PayDay = 8111;
             r.PayAccount = 3;
             r.PayCheckNo = "4417";
             r.PayAmount = 123456;
             r.PayKind = "P";
             r.PayNoteLot = "LOT1";
             r.PayNoteRecord = 26;
             r.PayPrevious = 37;
             r.PayInfoRecord = 45;
         }),
         48,
         {{1, int16_t{8111}}, {3, int16_t{3}}, {5, std::string("4417  ")}, {11, int32_t{123456}}, {15, std::string("P")},
          {16, std::string("LOT1      ")}, {26, int32_t{26}}, {30, std::string(7, '\0')}, {37, int32_t{37}},
          {41, int32_t{0}}, {45, int32_t{45}}}},
    });
}

}  // namespace
}  // namespace corvane
