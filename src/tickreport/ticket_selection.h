#pragma once
// The choice of the tickets to report: a walk over the ticket index, holding the index and the
// ticket file for its whole length with other programs locked out, that keeps every ticket of
// the date range that passes the filters and the unpaid test; then one sort key a ticket,
// sorted by the sorting component.
#include <cstdint>
#include <string>
#include <vector>

#include "common/commodity/ticket_files.h"

namespace corvane {

class ReportRecords;

struct TicketFilters {
    int32_t first_day = 0;  // Julian day numbers, both ends included
    int32_t last_day = 0;
    std::string contract;   // each as typed; blank: every ticket
    std::string commodity;
    std::string owner;
    std::string shipper;
    std::string vendor;
    bool unpaid_only = false;
    bool by_vendor = false;  // keys begin with the vendor ID
};

// The keys hold at most this many tickets, from index 1 (index 0 stays empty).
inline constexpr int kSortKeySlots = 15000;

// A ticket is unpaid while its paid amount differs from its amount due: the net to supplier
// when that is above 0, else the commodity cost.
bool TicketUnpaid(const TicketRecord& ticket);

// The sort key of a ticket: its vendor ID as stored (only by vendor), the ticket number of its
// index slot read as a number in 8 digits with leading zeros, and its record number in field
// form (2 bytes).
std::string TicketSortKey(const std::string& slot_number, const std::string& vendor_id, int record, bool by_vendor);
// The record number at the end of a key.
int KeyRecord(const std::string& key);

// Whether a ticket passes the filters (the contract's owner among them: the contract is read
// into the records' buffer).
bool TicketSelected(const TicketRecord& ticket, const TicketFilters& filters, ReportRecords& records);

// Walks the ticket index of the data folder and returns the keys of the tickets that pass,
// sorted, in an array of kSortKeySlots + 1 elements whose empty elements come first. Errors go
// to the shared error trap.
std::vector<std::string> SelectTickets(const TicketFilters& filters, ReportRecords& records);

}  // namespace corvane
