#pragma once
// The vendor's open tickets for the ticket pop-up: the rows the screen offers and the check
// stub later takes its ticket cells from.
#include <string>
#include <vector>

#include "common/commodity/ticket_files.h"
#include "vendorpay_core/payment_edition.h"

namespace corvane {

// A listed ticket's row: TicketNo (8), " ", the ticket date "MM/DD/YY", and the amount due
// (NetToSupplier - AmountPaid) / 100 with two decimals, right-justified in 12: 37 characters.
std::string OpenTicketRow(const TicketRecord& ticket);

// The rows of the vendor's open tickets, sorted ascending. The index is read up to the records
// that TICKET.DAT's size calls for (at most max_index_records); blank slots are skipped without
// reading a ticket. TICKLIST.DAT and TICKET.DAT are each opened once for the walk (read and
// write, no sharing clause) and closed. Run-time errors go to the caller's trap.
std::vector<std::string> BuildOpenTicketList(const std::string& folder, const std::string& vendor_key,
                                             int max_index_records, OpenTicketRule rule);

}  // namespace corvane
