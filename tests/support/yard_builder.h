#pragma once
// Writes typed records into a data folder, so that a test states only what matters to it and
// makeyard can write a whole demo yard: the settings files, the commodity-side masters with their
// slot indexes prepared as the programs expect them, tickets, the next-ticket counter, the ledger
// account tables and a ledger folder.
//
// The builder writes through the record files directly and keeps its own count of the slots it
// has used; it never calls the programs' find or put routines, so tests can check those routines
// against what the builder wrote.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/ledger/check_batch.h"
#include "common/records/file_layout.h"
#include "common/settings/system_settings.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "masters/feed_masters.h"
#include "platform/files/record_file.h"

namespace corvane {

struct DockageTables {
    DockageTable pay{};      // record 4c+1
    DockageTable inv{};      // record 4c+2
    DockageTable test{};     // record 4c+3
    DockageTable foreign{};  // record 4c+4
};

// The ledger folder and what the journal posting reads there.
struct LedgerSetup {
    // LEDGRPOS.DAT record 1 as stored: a path relative to the data folder, "\" as separator,
    // ending in "\".
    std::string stored_path = "LEDGER\\";
    std::vector<std::string> chart;  // account numbers in chart order (chart index 1, 2, ...)
    std::vector<std::string> cash;   // those of the chart that are cash (bank) accounts
    float line_count = 1;            // GENJRNL.DAT header: the record number of the last line
};

// Records as the product's other programs write them: text fields blank-padded, numbers 0.
CommodityRecord MakeCommodity(const std::string& id, const std::string& name);
ContractRecord MakeContract(const std::string& id, const std::string& commodity, const std::string& vendor);
VendorRecord MakeVendor(const std::string& id, const std::string& name);
ShipperRecord MakeShipper(const std::string& id, const std::string& name);
TicketRecord MakeTicket(const std::string& number);

// The field text of five check-off rates (MKS each).
std::string CheckoffRatesText(const std::array<float, 5>& rates);

class YardBuilder {
public:
    explicit YardBuilder(std::string folder);
    const std::string& folder() const { return folder_; }

    // Every settings file below with ordinary values (processing date 03-17-11 in the period
    // 03-01-11 to 03-31-11, prices that change, one printer, codes for the three pitches), and
    // the prepared indexes: what a program needs to start.
    YardBuilder& StandardSettings();

    YardBuilder& System(const SystemSettings& settings);
    // Characters at a 1-based position of a SYSTEM.DAT record, the rest of the record kept.
    YardBuilder& SystemText(int record, int position, const std::string& text);
    // DATEMAST.DAT records 1 to 3: processing date, period start, period end ("MM-DD-YY").
    YardBuilder& Dates(const std::string& processing, const std::string& start, const std::string& end);
    // COMLOCK.DAT record 1: the flag, then 127 blanks.
    YardBuilder& PriceLock(const std::string& flag);
    // MASTER.DAT: the company name scrambled in line 1, address lines from line 2.
    YardBuilder& Company(const std::string& name, const std::vector<std::string>& address);
    // PCODES.DAT records 1 to 6: each control string followed by NULs.
    YardBuilder& PrinterCodes(const std::vector<std::string>& codes);
    // PRINTERS.DAT records 1 and 2.
    YardBuilder& DefaultPrinter(const std::string& device, int list_index);
    // WRPTDFLT.DAT: option k of report n (record 32n - 32 + k), blank-padded to 32.
    YardBuilder& ReportOption(int report, int k, const std::string& value);

    // CONTLIST.DAT at 60 records and TICKLIST.DAT at 500 records of free slots; VENDLIST.DAT and
    // SHIPLIST.DAT at one block of 100 free slots. Existing slots are kept.
    YardBuilder& PrepareIndexes();

    // Masters: Add* takes the next record or slot after the highest this builder has used and
    // returns it; Put*At writes a given one. Contracts, vendors, shippers and tickets also get
    // their key into their index slot (the indexes are prepared first if they are not).
    int AddCommodity(const CommodityRecord& record, const DockageTables& tables = {});
    YardBuilder& PutCommodityAt(int number, const CommodityRecord& record, const DockageTables& tables = {});
    // The commodity record alone, its dockage tables left as they are.
    YardBuilder& PutCommodityRecord(int number, const CommodityRecord& record);
    int AddContract(const ContractRecord& record);
    YardBuilder& PutContractAt(int slot, const ContractRecord& record);
    int AddVendor(const VendorRecord& record);
    YardBuilder& PutVendorAt(int slot, const VendorRecord& record);
    int AddShipper(const ShipperRecord& record);
    YardBuilder& PutShipperAt(int slot, const ShipperRecord& record);
    int AddTicket(const TicketRecord& record);
    YardBuilder& PutTicketAt(int slot, const TicketRecord& record);
    // NXTICK.DAT record 1: the next ticket number, then 124 blanks.
    YardBuilder& NextTicket(int32_t next);

    // Ledger account tables: LEDGACCT.DAT records 1 to 25, COMMACCT.DAT records 3c+1 to 3c+3,
    // RATNACCT.DAT record r, FEEACCT.DAT record f (6 characters each), and any table by name.
    YardBuilder& LedgerAccounts(const std::vector<std::string>& accounts);
    YardBuilder& CommodityAccounts(int commodity, const std::array<std::string, 3>& accounts);
    YardBuilder& AccountTable(const std::string& file, int width, int record, const std::string& account);
    // LEDGRPOS.DAT, and in the ledger folder MAINACCT.DAT, ENTMASTR.DAT records 36 to 50 (the
    // chart key list), CHECKBAL.DAT (26 zero balances) and the GENJRNL.DAT header.
    YardBuilder& Ledger(const LedgerSetup& setup);
    // In the ledger folder (after Ledger): CHECKFMT.DAT from a check layout (records 1-19) and
    // PRINTER.DAT records 1 to 8 (each control string cut or NUL-padded to 6 characters).
    YardBuilder& CheckFormat(const CheckLayout& layout);
    YardBuilder& CheckPrinterCodes(const std::vector<std::string>& codes);
    // The Quicken account tables: QLEDGACT.DAT records 1 to 25 and QCOMMACT.DAT records 3c+1 to
    // 3c+3, 40-character names, blank-padded.
    YardBuilder& QuickenAccounts(const std::vector<std::string>& accounts);
    YardBuilder& QuickenCommodityAccounts(int commodity, const std::array<std::string, 3>& accounts);
    // The ledger folder as a path (after Ledger), ending in "/".
    const std::string& ledger_folder() const { return ledger_folder_; }

    // Typed records of any file by its layout: Put writes record `number`, Append writes at the
    // file's record count + 1 and returns that number, Get reads one back.
    template <class R>
    YardBuilder& Put(const FileLayout& layout, int64_t number, const R& record) {
        return WriteRecordBytes(layout.name, layout.length, number, EncodeRecord(record));
    }
    template <class R>
    int32_t Append(const FileLayout& layout, const R& record) {
        const int32_t number = static_cast<int32_t>(RecordCount(layout)) + 1;
        Put(layout, number, record);
        return number;
    }
    template <class R>
    R Get(const FileLayout& layout, int64_t number) const {
        return DecodeRecord<R>(ReadRecordBytes(layout.name, layout.length, number));
    }
    int64_t RecordCount(const FileLayout& layout) const;

    // Appends a chain record linked at the head of its chain, as the programs that keep the
    // chains do: its link is the old head, its ChainSelf (where it has one) its own number, and
    // head becomes that number.
    template <class R>
    int32_t Link(const FileLayout& layout, int32_t& head, R record) {
        const int32_t number = static_cast<int32_t>(RecordCount(layout)) + 1;
        if constexpr (requires { record.ChainNext; }) record.ChainNext = head;
        if constexpr (requires { record.ChainSelf; }) record.ChainSelf = number;
        if constexpr (requires { record.MoveNext; }) record.MoveNext = head;
        if constexpr (requires { record.MapNext; }) record.MapNext = head;
        if constexpr (requires { record.DailyNext; }) record.DailyNext = head;
        if constexpr (requires { record.PayPrevious; }) record.PayPrevious = head;
        if constexpr (requires { record.HistPrevious; }) record.HistPrevious = head;
        if constexpr (requires { record.SummaryPrevious; }) record.SummaryPrevious = head;
        Put(layout, number, record);
        head = number;
        return number;
    }

    // Lots: LOTLIST.DAT slot and LOTDATA.DAT record. AddLot takes the next lot number after the
    // highest this builder has used.
    int32_t AddLot(const LotRecord& lot);
    YardBuilder& PutLot(int32_t number, const LotRecord& lot);
    // Accounts: ACCOUNTS.DAT, ACCTTYPE.DAT (the type's code) and the ACCTLIST.DAT slot.
    int32_t AddAccount(const AccountRecord& account, int type);
    // A partnership of the owner account: an AGREEMNT.DAT "P" agreement with the partners'
    // accounts and shares (percent x 100), named by slot 1 ("P") of the owner's AGREEPNT.DAT
    // record. Returns the agreement's record number.
    int32_t AddPartnership(int16_t owner, const std::vector<std::pair<int16_t, int16_t>>& partners);
    // An agreement in slot `slot` (2 to 32) of the account's AGREEPNT.DAT record.
    int32_t AddAgreement(int16_t account, int slot, const AgreementRecord& agreement);
    // CALENDAR.DAT records of the days from `first` to `last` ("MM-DD-YY"): the date and "Y".
    YardBuilder& CalendarDays(const std::string& first, const std::string& last);
    // A lot's pen: a node at the head of the lot's LOTPMAP.DAT chain (LMAPLINK.DAT) and of the
    // pen's PENMAP.DAT chain (PMAPLINK.DAT).
    YardBuilder& MapLotToPen(int16_t lot, int16_t pen, int16_t head);

    // Holds every file this builder writes open until the returned guard ends, so that a large
    // yard is written with one open a file. Nothing else may close the files meanwhile.
    class Bulk {
    public:
        explicit Bulk(YardBuilder& yard) : yard_(yard) { yard_.bulk_ = true; }
        ~Bulk() {
            yard_.held_.clear();
            yard_.bulk_ = false;
        }
        Bulk(const Bulk&) = delete;
        Bulk& operator=(const Bulk&) = delete;

    private:
        YardBuilder& yard_;
    };

    // Raw bytes of one record, for fixtures that need what no typed record writes.
    YardBuilder& WriteRecordBytes(const std::string& file, int record_length, int64_t record,
                                  const std::string& bytes);
    std::string ReadRecordBytes(const std::string& file, int record_length, int64_t record) const;

private:
    void WriteSlot(const std::string& file, int record_length, int slots_per_record, int key_width,
                   int slot, const std::string& key);
    void GrowIdIndex(const std::string& file, int slot);
    void PutIdMaster(const std::string& index_file, const std::string& master_file, int slot,
                     const std::string& id, const std::string& bytes);

    RecordFile& Held(const std::string& file, int record_length) const;
    template <class Node>
    void LinkMapNode(const FileLayout& links, const FileLayout& nodes, int16_t owner, const Node& node);

    std::string folder_;
    std::string ledger_folder_;
    bool bulk_ = false;
    mutable std::map<std::string, std::unique_ptr<RecordFile>> held_;
    int lots_ = 0;
    int accounts_ = 0;
    int commodities_ = 0;
    int contracts_ = 0;
    int vendors_ = 0;
    int shippers_ = 0;
    int tickets_ = 0;
    bool indexes_prepared_ = false;
};

}  // namespace corvane
