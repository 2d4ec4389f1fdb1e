/*
 * Builds and chains the yard summary records. MiscPenValue reads the yard pen's value.
 * BuildLotSummary copies run, feed and movement totals into one summary record. AddLotSummary
 * appends that record at the end of the summary file and links it into a per-lot chain, whose head
 * is kept in the billing misc record. FindYardSummaryLot and ReadSummaryLot locate the lot
 * carrying the yard summary and the seed that starts its chain.
 */
#include "periodclose_core/billing/yard_summary.h"

#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "common/text/text_helpers.h"
#include "lots/lot_files.h"
#include "masters/feed_masters.h"
#include "platform/runtime/conversions.h"

namespace corvane::billing {

double MiscPenValue(const std::string& folder) {
    LayoutFile pens(folder, kPenFile, kOpenDenyWriters);
    double value = 0;
    const int64_t count = pens.RecordCount();
    for (int64_t n = 1; n <= count; ++n) {
        const PenRecord pen = GetRecord<PenRecord>(pens, n);
        // The first pen with the yard ID wins; with none the value is 0.
        if (pen.PenId == kYardPenId) {
            value = pen.PenYardValue;
            break;
        }
    }
    pens.Close();
    return value;
}

LotSummaryRecord BuildLotSummary(const YardRunTotals& run, const FeedUseTotals& feed, const YardMovements& moves,
                                 double misc_pen, int16_t lot, int16_t owner, int32_t info_record,
                                 bool other_fees_only) {
    LotSummaryRecord s;
    s.SummaryDay = run.period_end_day;
    s.SummaryLot = lot;
    s.SummaryOwner = owner;
    s.SummaryMiscPen = misc_pen;
    s.SummaryHeadOnHand = run.selected_head_total;
    s.SummaryBilledValue = run.billed_lot_value_total;
    s.SummaryRationQuantity = feed.RationQuantityTotal;
    s.SummaryRationAmount = feed.RationAmountTotal;
    // The code and commodity figures are divided by 100, while ration and fee totals are copied as
    // they are.
    s.SummaryCode1Quantity = feed.CodeQuantity[0] / 100;
    s.SummaryCode1Amount = feed.CodeAmount[0] / 100;
    s.SummaryCode2Quantity = feed.CodeQuantity[1] / 100;
    s.SummaryCode2Amount = feed.CodeAmount[1] / 100;
    s.SummaryCode3Quantity = feed.CodeQuantity[2] / 100;
    s.SummaryCode3Amount = feed.CodeAmount[2] / 100;
    s.SummaryCommodityQuantity = feed.CommodityQuantityTotal / 100;
    s.SummaryCommodityAmount = feed.CommodityAmountTotal / 100;
    s.SummaryHeadIn = moves.HeadIn;
    s.SummaryAverageInWeight = moves.AverageInWeight;
    s.SummaryHeadOut = moves.HeadOut;
    s.SummaryAverageOutWeight = moves.AverageOutWeight;
    s.SummaryHeadDead = moves.HeadDead;
    s.SummaryFeeKind1 = feed.FeeKind1Total;
    s.SummaryFeeKind9 = feed.FeeKind9Total;
    s.SummaryFeeKind10 = feed.FeeKind10Total;
    s.SummaryOtherCharges =
        other_fees_only ? feed.OtherFeeTotal : feed.FeeKind11Total - feed.SpecialRationAmount + feed.OtherFeeTotal;
    s.SummaryInfoRecord = info_record;
    return s;
}

int32_t AddLotSummary(const std::string& folder, int32_t lot, int32_t seed, LotSummaryRecord summary) {
    LayoutFile misc(folder, kBillingMiscFile, kOpenDenyWriters);
    BillingMiscRecord head = GetRecord<BillingMiscRecord>(misc, lot);
    // On a lot's first summary the flag is blank, so the head is set to the seed and written at
    // once; the first new record then links back to the seed.
    if (TrimBoth(NulsToSpaces(std::string(head.SummaryFlag))).empty()) {
        head.SummaryFlag = "Y";
        head.SummaryHead = seed;
        PutRecord(misc, lot, head);
    }
    int32_t number = 0;
    {
        LayoutFile summaries(folder, kLotSummaryFile, kOpenPlain);
        // The new record goes one past the records already in the file; e.g. a file of 3 records
        // gives 4.
        number = CLng(static_cast<double>(summaries.ByteLength()) / LotSummaryRecord::kLength + 1);
        // Each new record points back at the previous chain head and then becomes the head; the
        // misc file stays open across both writes.
        summary.SummaryPrevious = head.SummaryHead;
        PutRecord(summaries, number, summary);
        summaries.Close();
    }
    head.SummaryHead = number;
    PutRecord(misc, lot, head);
    misc.Close();
    return number;
}

int32_t FindYardSummaryLot(const std::string& folder) {
    int64_t last = 0;
    {
        LayoutFile data(folder, kLotDataFile, kOpenDenyWriters);
        last = data.RecordCount() + 1;
        data.Close();
    }
    LayoutFile list(folder, kLotListFile, kOpenDenyWriters);
    int32_t found = 0;
    // The search runs one slot past the lot data count and stops at the first exact, untrimmed
    // match; 0 means none was found.
    for (int64_t n = 1; n <= last && found == 0; ++n) {
        if (GetRecord<LotListRecord>(list, n).LotId == kYardSummaryLotId) found = static_cast<int32_t>(n);
    }
    list.Close();
    return found;
}

SummaryLot ReadSummaryLot(const std::string& folder, int32_t number, const RecordFile& lot_info) {
    SummaryLot s;
    s.number = number;
    {
        LayoutFile data(folder, kLotDataFile, kOpenDenyWriters);
        s.lot = GetRecord<LotRecord>(data, number);
        data.Close();
    }
    s.info_record = ValidMainInfoRecord(s.lot.MainInfoRecord, lot_info);
    // The seed is read only for a positive info record; otherwise it keeps its default.
    if (s.info_record > 0) s.seed = InfoTailLong(GetRecord<LotInfoRecord>(lot_info, s.info_record), kSummarySeedAt);
    return s;
}

}  // namespace corvane::billing
