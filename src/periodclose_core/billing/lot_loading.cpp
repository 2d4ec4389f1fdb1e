/*
 * Builds the in-memory view of a lot that billing works on. LoadLotForBilling reads the lot record
 * and overwrites its head and weight figures with a recount of the movement chain up to the period
 * end day. It then attaches the main billing record and picks the statement pen from the lot's pen
 * map. When the map gives no pen, it falls back to the pen of the latest counted non-incoming
 * movement. PenLists packs the pen file into two strings, so pen IDs and kinds are found by pen
 * number without reopening the file.
 */
#include "periodclose_core/billing/lot_loading.h"

#include <vector>

#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "common/text/lenient_dates.h"
#include "lots/lot_files.h"
#include "masters/feed_masters.h"
#include "periodclose_core/billing/billing_record.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/runtime_error.h"

namespace corvane::billing {
namespace {

// Running totals of one recount; fallback_pen starts as the unknown marker, so a lot with no
// counted non-incoming movement keeps it.
struct HeadFigures {
    int16_t in = 0, out = 0, dead = 0;
    int32_t weight_in = 0, weight_out = 0;
    std::string fallback_pen = kUnknownPen;
};

HeadFigures RecountMovements(const std::string& folder, const LotRecord& lot, int16_t period_end_day,
                             const PenLists& pens) {
    HeadFigures h;
    int16_t latest_day = 0;
    // A lot with no movement chain gets all zeros and the unknown pen, and the movement file is
    // never opened.
    if (lot.MovementHead <= 0) return h;
    LayoutFile moves(folder, kMovementFile, kOpenRead);
    WalkRecords<MovementRecord>(moves, lot.MovementHead, kMovementCountLimit, [&](int32_t, const MovementRecord& m) {
        const int16_t day = DayNumberLenient(m.MoveDate);
        // A movement dated after the period end, or a void one, adds nothing at all.
        if (day > period_end_day || IsVoidMovement(m)) return false;
        // Incoming movements add head and weight but never move the fallback pen.
        if (m.MoveKind == "I") {
            h.in = CInt(h.in + m.MoveHead);
            h.weight_in = CLng(static_cast<int64_t>(h.weight_in) + m.MoveWeight);
            return false;
        }
        // A strictly later day is needed, so among movements on the same day the first one walked
        // sets the pen; pen 0 is read as pen 1. Kinds other than "I", "O" and "D" still reach this
        // step.
        if (day > latest_day) {
            latest_day = day;
            h.fallback_pen = pens.IdOf(m.MovePen == 0 ? 1 : m.MovePen);
        }
        if (m.MoveKind == "O") {
            h.out = CInt(h.out + m.MoveHead);
            h.weight_out = CLng(static_cast<int64_t>(h.weight_out) + m.MoveWeightOut);
        } else if (m.MoveKind == "D") {
            h.dead = CInt(h.dead + m.MoveHead);
        }
        return false;
    });
    moves.Close();
    return h;
}

struct PenHead {
    int16_t pen;
    int16_t head;
};

std::vector<PenHead> LotPens(const std::string& folder, int32_t number) {
    int32_t head = 0;
    {
        // A lot beyond the end of LMAPLINK.DAT reads as a 0 link: no pens.
        LayoutFile link(folder, kLotMapLinkFile, kOpenRead);
        head = GetRecord<MapLinkRecord>(link, number).MapFirst;
        link.Close();
    }
    std::vector<PenHead> list;
    // A link of 0 or below means the lot has no pens.
    if (head <= 0) return list;
    LayoutFile map(folder, kLotPenMapFile, kOpenRead);
    WalkRecords<LotPenMapNode>(map, head, kPenMapLimit, [&](int32_t, const LotPenMapNode& node) {
        // Nodes of other lots on the chain, and nodes with no head, are passed over.
        if (node.MapLot == number && node.MapHead > 0) list.push_back({node.MapPen, node.MapHead});
        return false;
    });
    map.Close();
    return list;
}

// Among pens of kind 1 the one with most head wins, the first on ties; e.g. (3,20), (5,40), (7,40)
// with pens 5 and 7 of kind 1 gives pen 5. With no kind-1 pen the first listed pen is used, and an
// unknown result falls back to the movement pen.
std::string StatementPen(const std::vector<PenHead>& list, const PenLists& pens, const std::string& fallback) {
    std::string pen = kUnknownPen;
    if (!list.empty()) {
        const PenHead* best = nullptr;
        for (const PenHead& entry : list) {
            if (pens.KindOf(entry.pen) != 1) continue;
            if (!best || entry.head > best->head) best = &entry;
        }
        if (!best) best = &list.front();
        if (best->pen > 0) pen = pens.IdOf(best->pen);
    }
    return pen == kUnknownPen ? fallback : pen;
}

}  // namespace

std::string PenLists::IdOf(int p) const {
    // Each pen takes 7 characters (6-character ID plus ":"), so pen 1 starts at 1 and pen 2 at 8.
    const int64_t start = 7LL * p - 6;
    if (start < 1) Raise(err::IllegalFunctionCall);
    if (static_cast<size_t>(start) > keys.size()) return "";
    return keys.substr(static_cast<size_t>(start - 1), 6);
}

int PenLists::KindOf(int p) const {
    if (p < 1 || static_cast<size_t>(p) > kinds.size()) return 0;
    // The kind is the raw character code, 0 to 255.
    return static_cast<unsigned char>(kinds[static_cast<size_t>(p - 1)]);
}

PenLists ReadPenLists(const std::string& folder) {
    PenLists pens;
    LayoutFile file(folder, kPenFile, kOpenReadDenyWriters);
    const int64_t count = file.RecordCount();
    // IdOf's 7p − 6 arithmetic holds only while every PenId is exactly 6 characters.
    pens.keys.reserve(static_cast<size_t>(count) * 7);
    for (int64_t n = 1; n <= count; ++n) {
        const PenRecord pen = GetRecord<PenRecord>(file, n);
        pens.keys += pen.PenId + ":";
        pens.kinds += pen.PenKind;
    }
    file.Close();
    return pens;
}

std::string ReadPenTypeNames(const std::string& folder) {
    constexpr int kPenTypes = 16;
    std::string names;
    names.reserve(kPenTypes * 12);
    LayoutFile file(folder, kPenTypeFile, kOpenRead);
    // Names are concatenated, so type k's name starts at character 12(k − 1) + 1.
    for (int k = 1; k <= kPenTypes; ++k) names += GetRecord<PenTypeRecord>(file, k).Name;
    file.Close();
    return names;
}

BillingLot LoadLotForBilling(const std::string& folder, int32_t number, int16_t period_end_day,
                             const PenLists& pens) {
    BillingLot b;
    b.number = number;
    {
        LayoutFile data(folder, kLotDataFile, kOpenDenyWriters);
        b.lot = GetRecord<LotRecord>(data, number);
        data.Close();
    }
    const HeadFigures h = RecountMovements(folder, b.lot, period_end_day, pens);
    b.lot.HeadIn = h.in;
    b.lot.HeadOut = h.out;
    b.lot.HeadDead = h.dead;
    b.lot.WeightIn = h.weight_in;
    b.lot.WeightOut = h.weight_out;
    // The figures change in this copy only; e.g. 100 in, 2 dead and 30 out gives 68 on hand.
    b.lot.HeadOnHand = CInt(h.in - h.dead - h.out);
    b.main = ReadBillingRecord(folder, b.lot.MainInfoRecord);
    b.pen = StatementPen(LotPens(folder, number), pens, h.fallback_pen);
    return b;
}

}  // namespace corvane::billing
