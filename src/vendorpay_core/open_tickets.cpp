/*
 * Lists a vendor's open tickets by walking TICKLIST.DAT, whose 256-character records each hold 28
 * nine-character slots, and reading the TICKET.DAT record that each non-blank slot stands for.
 * Tickets of other vendors, and those with nothing due under the edition's rule, are dropped. The
 * rest become rows from OpenTicketRow, which are sorted before they are returned.
 */
#include "vendorpay_core/open_tickets.h"

#include <algorithm>

#include "common/commodity/ticket_files.h"
#include "common/records/structure_record.h"
#include "common/text/formatters.h"
#include "common/text/julian_date_text.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/external_sort.h"

namespace corvane {
namespace {
constexpr int kIndexRecordLength = 256;
constexpr int kSlotsPerRecord = 28;
constexpr int kSlotLength = 9;
}  // namespace

std::string OpenTicketRow(const TicketRecord& ticket) {
    const std::string amount = FormatAmount((ticket.NetToSupplier - static_cast<double>(ticket.AmountPaid)) / 100, 2);
    std::string tail = std::string(12, ' ') + amount;
    // The last 12 characters of the padded text right-justify the amount; an amount longer than 12
    // would lose its leading characters.
    return ticket.TicketNo + " " + JulianToDateL(ticket.TicketDate) + tail.substr(tail.size() - 12);
}

std::vector<std::string> BuildOpenTicketList(const std::string& folder, const std::string& vendor_key,
                                             int max_index_records, OpenTicketRule rule) {
    RecordFile index(DataFile(folder, "TICKLIST.DAT"), kIndexRecordLength, Access::ReadWrite, Share::Default);
    RecordFile tickets(DataFile(folder, "TICKET.DAT"), TicketRecord::kLength, Access::ReadWrite, Share::Default);
    const int64_t count = tickets.RecordCount();
    // With 100 tickets, 100/28+1 is about 4.57, which rounds to 5 index records; with no tickets
    // it is 1.
    int records = static_cast<int>(RoundHalfEven(static_cast<double>(count) / kSlotsPerRecord + 1));
    records = std::min(records, max_index_records);
    std::vector<std::string> rows;
    for (int r = 1; r <= records; ++r) {
        const std::string slots = index.Get(r);
        for (int k = 1; k <= kSlotsPerRecord; ++k) {
            const std::string number = slots.substr(static_cast<size_t>((k - 1) * kSlotLength), 8);
            if (number == std::string(8, ' ')) continue;
            // Slot k of index record r stands for ticket record 28*(r-1)+k, so slot 1 of record 2
            // is record 29.
            const TicketRecord ticket = DecodeRecord<TicketRecord>(tickets.Get(kSlotsPerRecord * (r - 1) + k));
            if (ticket.VendorId != vendor_key) continue;
            const int32_t due = rule == OpenTicketRule::NetToSupplierDue ? ticket.NetToSupplier : ticket.CommodityCost;
            // The due is widened to 64 bits so the subtraction cannot overflow.
            if (static_cast<int64_t>(due) - ticket.AmountPaid == 0) continue;
            rows.push_back(OpenTicketRow(ticket));
        }
    }
    index.Close();
    tickets.Close();
    // Each row starts with its ticket number, so the sort orders the rows by ticket number as
    // text.
    ExternalSort().Sort(rows);
    return rows;
}

}  // namespace corvane
