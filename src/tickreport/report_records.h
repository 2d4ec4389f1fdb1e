#pragma once
// The records the ticket report reads besides its walk over the ticket index: one ticket by
// record number, the commodity, contract and vendor of a key. Each read goes through the
// program's record routines (one open of the file for the one read) into the program's
// current records, and the result is what those records then hold.
//
// Within one report a contract or a commodity is read from its file once: later look-ups of the
// same ID take the record read then (the report holds the ticket files, so no ticket save can
// change them meanwhile). Forget starts a report afresh.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "common/commodity/current_records.h"

namespace corvane {

class ReportRecords {
public:
    ReportRecords(std::string folder, CurrentRecords& current) : folder_(std::move(folder)), cur_(&current) {}
    const std::string& folder() const { return folder_; }
    CurrentRecords& current() const { return *cur_; }
    void Forget();

    // TICKET.DAT record `record` (GetTicket). No error trap of its own.
    const TicketRecord& ReadTicket(int record);
    // The commodity of a 4-character ID in the program's commodity key list: its COMMODS.DAT record read
    // (GetCommodity); false, with nothing read, when the ID is not in the list.
    bool ReadCommodity(const std::string& id);
    const CommodityRecord& Commodity() const;
    // The contract of an ID in CONTLIST.DAT (FindContract, GetContract); false when absent.
    bool ReadContract(const std::string& id);
    const ContractRecord& Contract() const;
    // The vendor of an ID in VENDLIST.DAT (FindVendorRecord, GetVendor); false when it is not
    // on file. A blank ID names no vendor (the index's first free slot is not a vendor).
    bool ReadVendor(const std::string& id);
    const VendorRecord& Vendor() const;

private:
    struct Found {
        int number = 0;  // 0: not on file
        std::string bytes;
    };
    std::string folder_;
    CurrentRecords* cur_;
    std::map<std::string, Found> contracts_;
    std::map<std::string, Found> commodities_;
};

}  // namespace corvane
