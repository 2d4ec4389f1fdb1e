// The record readers: every record layout of the commodity and lot sides decoded from any
// bytes, the field codecs, the journal formats' number and date readers and the binary-format (MBF)
// conversions. A record of its own length encodes back to the same bytes, so that a record
// read and written unchanged is never altered.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/commodity/commodity_activity.h"
#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/ledger/journal_format.h"
#include "common/records/codecs.h"
#include "common/records/structure_record.h"
#include "fuzz_input.h"
#include "lots/chain_records.h"
#include "lots/lot_records.h"
#include "lots/period_records.h"
#include "platform/runtime/mbf.h"
#include "platform/runtime/runtime_error.h"

namespace {

template <class R>
void RoundTrip(const std::string& bytes) {
    std::string record = bytes.substr(0, R::kLength);
    R decoded = corvane::DecodeRecord<R>(record);
    std::string again = corvane::EncodeRecord(decoded);
    if (again.size() != static_cast<size_t>(R::kLength)) std::abort();
    if (record.size() == static_cast<size_t>(R::kLength) && again != record) std::abort();
}

void Journal(const corvane::JournalFormat& format, const std::string& bytes) {
    // The fields as a record gives them, 4 bytes each (a Long of another length ends the
    // program by design).
    std::string field = bytes.substr(0, 4);
    field.resize(4, '\0');
    (void)format.read_single(field);
    (void)format.read_long(field);
    try {
        (void)format.read_date(bytes);
    } catch (const corvane::RuntimeError&) {
        // a date the format cannot post is refused with its run-time error
    }
}

// An IEEE number taken to MBF and back is the same number, or zero when it was below the
// MBF range; beyond the range it is overflow (6).
template <class T, class ToMbf, class FromMbf>
void MbfRoundTrip(const std::string& bytes, ToMbf to_mbf, FromMbf from_mbf) {
    if (bytes.size() < sizeof(T)) return;
    T v;
    std::memcpy(&v, bytes.data(), sizeof v);
    if (!std::isfinite(v)) return;
    try {
        T back = from_mbf(to_mbf(v));
        if (back != v && back != 0) std::abort();
    } catch (const corvane::RuntimeError& e) {
        if (e.number() != 6) std::abort();
    }
}

template <class... R>
void RoundTripOneOf(uint32_t which, const std::string& bytes) {
    uint32_t i = 0;
    ((which % sizeof...(R) == i++ ? RoundTrip<R>(bytes) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    corvane::fuzz::FuzzInput in(data, size);
    const uint32_t which = in.Number(1);
    const std::string bytes = in.Rest();
    switch (which % 13) {
        case 0: RoundTrip<corvane::TicketRecord>(bytes); break;
        case 1: RoundTrip<corvane::NextTicketRecord>(bytes); break;
        case 2: RoundTrip<corvane::VendorRecord>(bytes); break;
        case 3: RoundTrip<corvane::ShipperRecord>(bytes); break;
        case 4: RoundTrip<corvane::ContractRecord>(bytes); break;
        case 5: RoundTrip<corvane::CommodityRecord>(bytes); break;
        case 6: RoundTrip<corvane::DayPointerRecord>(bytes); break;
        case 7: RoundTrip<corvane::DayActivityRecord>(bytes); break;
        case 8: RoundTrip<corvane::MonthPointerRecord>(bytes); break;
        case 9: RoundTrip<corvane::MonthTotalRecord>(bytes); break;
        case 10:
            Journal(corvane::kCurrentJournalFormat, bytes);
            Journal(corvane::kOlderJournalFormat, bytes);
            break;
        case 12: {
            using namespace corvane;
            RoundTripOneOf<LotRationRecord, LockedRationRecord, LotFeeRecord, LotCreditRecord, LotCommodityRecord,
                           CattleNoteRecord, DailyRationRecord, MovementRecord, MapLinkRecord, LotPenMapNode,
                           PenLotMapNode, LotListRecord, LotRecord, LotInfoRecord, LotStatRecord, CalendarDayRecord,
                           ClassNameRecord, NextInvoiceRecord, AccountPointerRecord, StatementRecord,
                           BillingMiscRecord, LotSummaryRecord, BillingHistoryRecord, PaymentRecord>(
                static_cast<uint8_t>(bytes.empty() ? 0 : bytes[0]), bytes.substr(bytes.empty() ? 0 : 1));
            break;
        }
        case 11: {
            (void)corvane::CVSFromMBF(bytes.substr(0, 4));
            corvane::MbfDouble d{};
            for (size_t i = 0; i < d.size() && i < bytes.size(); ++i) d[i] = static_cast<uint8_t>(bytes[i]);
            (void)corvane::MbfToDouble(d);
            MbfRoundTrip<float>(bytes, corvane::SingleToMbf, corvane::MbfToSingle);
            MbfRoundTrip<double>(bytes, corvane::DoubleToMbf, corvane::MbfToDouble);
            // Any length, as a damaged record gives them: the codecs convert the first bytes.
            (void)corvane::CVI(bytes.substr(0, 3));
            (void)corvane::CVL(bytes.substr(0, 6));
            (void)corvane::CVD(bytes.substr(0, 9));
            break;
        }
    }
    return 0;
}
