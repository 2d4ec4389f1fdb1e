/*
 * Builds the sorted key list for the report from the ticket index TICKLIST.DAT and from
 * TICKET.DAT, with both files opened and other programs locked out. Each non-blank slot of an
 * index record points to a ticket record by its position. That ticket is decoded and tested by
 * TicketSelected, and if it passes, TicketSortKey gives it a key. The record number sits at the
 * end of each key, so KeyRecord can find the ticket again after ExternalSort has ordered the keys.
 */
#include "tickreport/ticket_selection.h"

#include <cmath>
#include <memory>

#include "common/records/codecs.h"
#include "common/records/structure_record.h"
#include "common/text/text_helpers.h"
#include "common/trap/error_trap.h"
#include "platform/files/record_file.h"
#include "platform/runtime/external_sort.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/number_text.h"
#include "tickreport/report_records.h"

namespace corvane {
namespace {

// The index holds 500 records of 28 slots, each 9 characters: an 8-character ticket number and one
// more character, a colon in an empty record. That uses 252 of the 256 bytes.
constexpr int kIndexRecords = 500;
constexpr int kIndexRecordLength = 256;
constexpr int kSlotsPerRecord = 28;
constexpr int kSlotLength = 9;
constexpr int kNumberLength = 8;

const std::string& EmptyIndexText() {
    static const std::string text = [] {
        std::string t;
        for (int s = 0; s < kSlotsPerRecord; ++s) t += std::string(kNumberLength, ' ') + ":";
        return t;
    }();
    return text;
}

// A blank filter passes every value; otherwise both sides are trimmed before they are compared.
bool Differs(const std::string& filter, const std::string& value) {
    const std::string f = TrimBoth(filter);
    return !f.empty() && f != TrimBoth(value);
}

}  // namespace

bool TicketUnpaid(const TicketRecord& t) {
    const double due = t.NetToSupplier > 0 ? t.NetToSupplier / 100.0 : t.CommodityCost / 100.0;
    return t.AmountPaid / 100.0 != due;
}

std::string TicketSortKey(const std::string& slot_number, const std::string& vendor_id, int record, bool by_vendor) {
    // The slot number is read as a number, its sign is dropped, and it is cut to its last 8
    // digits: " 1234" becomes "00001234".
    std::string digits = TrimBoth(Str(std::fabs(Val(slot_number))));
    digits = "00000000" + digits;
    std::string key = by_vendor ? vendor_id : std::string();
    key += digits.substr(digits.size() - kNumberLength);
    key += MKI(static_cast<int16_t>(record));
    return key;
}

int KeyRecord(const std::string& key) { return CVI(key.substr(key.size() - 2)); }

bool TicketSelected(const TicketRecord& t, const TicketFilters& f, ReportRecords& records) {
    if (TrimBoth(t.ContractId).empty()) return false;
    if (t.TicketDate < f.first_day || t.TicketDate > f.last_day) return false;
    // The contract must be on file, and reading it also loads the owner that is checked below.
    if (!records.ReadContract(t.ContractId)) return false;
    if (Differs(f.commodity, t.CommodityId)) return false;
    // The contract filter is cut to 9 characters and the shipper and vendor filters to 8; the
    // commodity and owner filters are used whole.
    if (Differs(f.contract.substr(0, 9), t.ContractId)) return false;
    if (Differs(f.owner, records.Contract().OwnerId)) return false;
    if (Differs(f.shipper.substr(0, 8), t.ShipperId)) return false;
    if (Differs(f.vendor.substr(0, 8), t.VendorId)) return false;
    if (f.unpaid_only && !TicketUnpaid(t)) return false;
    return true;
}

std::vector<std::string> SelectTickets(const TicketFilters& filters, ReportRecords& records) {
    std::vector<std::string> keys(kSortKeySlots + 1);
    int count = 0;
    const std::string& folder = records.folder();
    GuardedSteps step(ErrorTrap);
    std::unique_ptr<RecordFile> index, tickets;
    // The tickets first, then their index, in the order the run holds them (report_run.cpp).
    step([&] {
        tickets = std::make_unique<RecordFile>(DataFile(folder, "TICKET.DAT"), TicketRecord::kLength,
                                               Access::ReadWrite, Share::LockReadWrite);
    });
    step([&] {
        index = std::make_unique<RecordFile>(DataFile(folder, "TICKLIST.DAT"), kIndexRecordLength, Access::ReadWrite,
                                             Share::LockReadWrite);
    });
    // If either file fails to open, the keys come back all empty and unsorted.
    if (!index || !tickets || step.left()) return keys;
    for (int r = 1; r <= kIndexRecords; ++r) {
        std::string slots;
        if (!step([&] { slots = index->Get(r).substr(0, kSlotsPerRecord * kSlotLength); })) return keys;
        if (slots.empty() || slots == EmptyIndexText()) continue;
        for (int s = 1; s <= kSlotsPerRecord; ++s) {
            const std::string number = slots.substr(static_cast<size_t>(kSlotLength * (s - 1)), kNumberLength);
            if (number == std::string(kNumberLength, ' ')) continue;
            // Slot s of index record r names ticket record 28 × (r − 1) + s, so record 3, slot 5
            // is ticket record 61.
            const int record = kSlotsPerRecord * (r - 1) + s;
            bool selected = false;
            TicketRecord ticket;
            if (!step([&] { ticket = DecodeRecord<TicketRecord>(tickets->Get(record)); })) return keys;
            if (!step([&] { selected = TicketSelected(ticket, filters, records); })) return keys;
            // Once 15000 tickets are selected, later ones are left out without notice.
            if (selected && count < kSortKeySlots) {
                ++count;
                keys[static_cast<size_t>(count)] = TicketSortKey(number, ticket.VendorId, record, filters.by_vendor);
            }
        }
    }
    index->Close();
    tickets->Close();
    ExternalSort().Sort(keys);
    return keys;
}

}  // namespace corvane
