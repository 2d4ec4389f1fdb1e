/*
 * Writes a test yard's data files record by record: record factories fill the fixed-width text
 * fields, and YardBuilder writes settings, commodities with dockage tables, contracts, vendors,
 * shippers, tickets, account tables and a ledger folder. Each master record is paired with its
 * slot index entry, and per-type counters remember the highest number written so the Add methods
 * append after it. Each write goes through WriteRecordBytes, which either opens the file for that
 * one write or, in bulk mode, reuses a handle kept open per file and record length. Index files
 * are prepared lazily before the first slot write.
 */
#include "support/yard_builder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "common/records/codecs.h"
#include "common/settings/company_name.h"
#include "common/records/slot_index.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"

namespace corvane {
namespace {

// Record length of the contract and ticket slot index files.
constexpr int kIndexRecordLength = 256;

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// A record of free slots followed by blanks up to the record length.
std::string FreeIndexRecord(int slots_per_record, int key_width) {
    // Holds one FreeSlot per slot; resize pads with spaces or cuts to exactly 256 bytes.
    std::string record;
    for (int s = 0; s < slots_per_record; ++s) record += FreeSlot(key_width);
    record.resize(kIndexRecordLength, ' ');
    return record;
}

std::string EncodeDockage(const DockageTable& table) {
    // Each value is stored as MKS bytes in table order, then the record is NUL-padded or cut to
    // the dockage record length.
    std::string record;
    for (float v : table) record += MKS(v);
    record.resize(kDockageRecordLength, '\0');
    return record;
}

}  // namespace

CommodityRecord MakeCommodity(const std::string& id, const std::string& name) {
    // Fields not set here keep the record's default value.
    CommodityRecord r;
    r.CommodityId = PadRight(id, 4);
    r.CommodityName = PadRight(name, 16);
    r.FixedPriceFlag = "N";
    return r;
}

ContractRecord MakeContract(const std::string& id, const std::string& commodity, const std::string& vendor) {
    // The contract id, commodity and vendor are padded to their fixed widths; the owner and
    // remarks are left blank.
    ContractRecord r;
    r.ContractId = PadRight(id, 9);
    r.CommodityId = PadRight(commodity, 4);
    r.VendorId = PadRight(vendor, 8);
    r.OwnerId = Blanks(4);
    r.ContractType = "D";
    r.ContractRemarks = Blanks(50);
    return r;
}

VendorRecord MakeVendor(const std::string& id, const std::string& name) {
    VendorRecord r;
    r.VendorId = PadRight(id, 8);
    r.VendorName = PadRight(name, 32);
    r.VendorAddress = Blanks(32);
    r.VendorCityStateZip = Blanks(32);
    // An empty initializer gives five zero rates.
    r.CheckoffRates = CheckoffRatesText({});
    return r;
}

ShipperRecord MakeShipper(const std::string& id, const std::string& name) {
    ShipperRecord r;
    r.ShipperId = PadRight(id, 8);
    r.ShipperName = PadRight(name, 32);
    r.ShipperAddress = Blanks(32);
    r.ShipperCityStateZip = Blanks(32);
    return r;
}

TicketRecord MakeTicket(const std::string& number) {
    TicketRecord r;
    r.TicketNo = PadRight(number, 8);
    // Each listed field is overwritten with spaces of its current length, so its width comes from
    // the record's default.
    for (std::string* text : {&r.ContractId, &r.CommodityId, &r.VendorId, &r.ShipperId, &r.InvoiceNo,
                              &r.InventoryNo, &r.ShipperCheckNo, &r.CheckNo}) {
        *text = Blanks(static_cast<int>(text->size()));
    }
    return r;
}

std::string CheckoffRatesText(const std::array<float, 5>& rates) {
    // Five rates of MKS bytes each, concatenated in order.
    std::string text;
    for (float rate : rates) text += MKS(rate);
    return text;
}

YardBuilder::YardBuilder(std::string folder) : folder_(std::move(folder)) {
    // Adding the trailing slash lets every file name be appended directly.
    if (folder_.empty() || folder_.back() != '/') folder_ += '/';
    std::filesystem::create_directories(folder_);
}

YardBuilder& YardBuilder::WriteRecordBytes(const std::string& file, int record_length, int64_t record,
                                           const std::string& bytes) {
    // The bytes are cut or NUL-padded to exactly one record, so callers may pass shorter text.
    std::string exact = bytes.substr(0, static_cast<size_t>(record_length));
    exact.resize(static_cast<size_t>(record_length), '\0');
    if (bulk_) {
        Held(file, record_length).Put(record, exact);
        return *this;
    }
    RecordFile f(folder_ + file, record_length, Access::ReadWrite, Share::LockReadWrite);
    f.Put(record, exact);
    return *this;
}

// Uses the held handle in bulk mode so that records written in bulk and not yet released are read
// back.
std::string YardBuilder::ReadRecordBytes(const std::string& file, int record_length, int64_t record) const {
    if (bulk_) return Held(file, record_length).Get(record);
    RecordFile f(folder_ + file, record_length, Access::Read, Share::Default);
    return f.Get(record);
}

RecordFile& YardBuilder::Held(const std::string& file, int record_length) const {
    // Keyed by file and record length, so a file opened with two lengths gets two handles; each is
    // opened on first use and kept.
    std::unique_ptr<RecordFile>& held = held_[file + "|" + std::to_string(record_length)];
    if (!held) held = std::make_unique<RecordFile>(folder_ + file, record_length, Access::ReadWrite, Share::LockReadWrite);
    return *held;
}

int64_t YardBuilder::RecordCount(const FileLayout& layout) const {
    if (bulk_) return Held(layout.name, layout.length).RecordCount();
    // A file that does not exist counts zero records and is not created.
    if (!std::filesystem::exists(ResolvePath(folder_ + layout.name))) return 0;
    RecordFile f(folder_ + layout.name, layout.length, Access::Read, Share::Default);
    return f.RecordCount();
}

YardBuilder& YardBuilder::StandardSettings() {
    // The three dates match kDemoProcessingDate, kDemoPeriodStart and kDemoPeriodEnd; the indexes
    // are prepared before the first ticket number is written.
    System(SystemSettings{});
    Dates("03-17-11", "03-01-11", "03-31-11");
    PriceLock("Y");
    Company("HIGH PLAINS CATTLE FEEDERS", {"4410 COUNTY ROAD 12", "GARDEN CITY, KS 67846", "(620) 555-0142", ""});
    PrinterCodes({"\x1b" "M", "\x1b" "P", "\x0f", "\x1b" "E", "", ""});
    DefaultPrinter("yard-office", 0);
    PrepareIndexes();
    NextTicket(1);
    return *this;
}

YardBuilder& YardBuilder::System(const SystemSettings& s) {
    // SYSTEM.DAT holds three records, each built from the same settings.
    for (int record = 1; record <= 3; ++record)
        WriteRecordBytes("SYSTEM.DAT", kSystemRecordLength, record, SystemRecordBytes(s, record));
    return *this;
}

YardBuilder& YardBuilder::SystemText(int record, int position, const std::string& text) {
    // Read-modify-write at a 1-based position: position 5 with "AB" replaces bytes 5 and 6; text
    // running past the end is cut by the write.
    std::string bytes = ReadRecordBytes("SYSTEM.DAT", kSystemRecordLength, record);
    bytes.replace(static_cast<size_t>(position - 1), text.size(), text);
    return WriteRecordBytes("SYSTEM.DAT", kSystemRecordLength, record, bytes);
}

YardBuilder& YardBuilder::Dates(const std::string& processing, const std::string& start, const std::string& end) {
    // Records 1 to 3 of 8 bytes hold the processing date, the period start and the period end.
    WriteRecordBytes("DATEMAST.DAT", 8, 1, PadRight(processing, 8));
    WriteRecordBytes("DATEMAST.DAT", 8, 2, PadRight(start, 8));
    return WriteRecordBytes("DATEMAST.DAT", 8, 3, PadRight(end, 8));
}

YardBuilder& YardBuilder::PriceLock(const std::string& flag) {
    return WriteRecordBytes("COMLOCK.DAT", 128, 1, PadRight(flag, 128));
}

YardBuilder& YardBuilder::Company(const std::string& name, const std::vector<std::string>& address) {
    // Record 1 holds the scrambled name; address line i goes to record i+2, so four lines fill
    // records 2 to 5.
    WriteRecordBytes("MASTER.DAT", 30, 1, ScrambleCompanyName(PadRight(name, 30)));
    for (size_t i = 0; i < address.size(); ++i) {
        WriteRecordBytes("MASTER.DAT", 30, static_cast<int64_t>(i) + 2, PadRight(address[i], 30));
    }
    return *this;
}

YardBuilder& YardBuilder::PrinterCodes(const std::vector<std::string>& codes) {
    for (size_t i = 0; i < codes.size(); ++i) {
        WriteRecordBytes("PCODES.DAT", 32, static_cast<int64_t>(i) + 1, codes[i]);  // NUL-padded
    }
    return *this;
}

YardBuilder& YardBuilder::DefaultPrinter(const std::string& device, int list_index) {
    WriteRecordBytes("PRINTERS.DAT", 32, 1, PadRight(device, 32));
    // Record 2 holds the list index as text, padded to 32 bytes.
    return WriteRecordBytes("PRINTERS.DAT", 32, 2, PadRight(std::to_string(list_index), 32));
}

YardBuilder& YardBuilder::ReportOption(int report, int k, const std::string& value) {
    // Each report owns 32 records: report 2, option 3 lands at record 64-32+3 = 35.
    return WriteRecordBytes("WRPTDFLT.DAT", 32, 32 * static_cast<int64_t>(report) - 32 + k, PadRight(value, 32));
}

YardBuilder& YardBuilder::PrepareIndexes() {
    // Only records that are still all NULs are filled, so keys already written survive and a
    // second call changes nothing there.
    for (const SlotIndexShape* shape : {&kContractIndex, &kTicketIndex}) {
        RecordFile index(folder_ + shape->file, kIndexRecordLength, Access::ReadWrite, Share::LockReadWrite);
        const std::string free_record = FreeIndexRecord(shape->slots_per_record, shape->key_width);
        for (int r = 1; r <= shape->records; ++r) {
            if (index.Get(r) == Nuls(kIndexRecordLength)) index.Put(r, free_record);
        }
    }
    // The vendor and shipper id indexes start with one block of free slots.
    GrowIdIndex("VENDLIST.DAT", 1);
    GrowIdIndex("SHIPLIST.DAT", 1);
    indexes_prepared_ = true;
    return *this;
}

void YardBuilder::WriteSlot(const std::string& file, int record_length, int slots_per_record, int key_width,
                            int slot, const std::string& key) {
    // The index must exist with free slots before a key is put into one.
    if (!indexes_prepared_) PrepareIndexes();
    // Each slot takes key_width+1 bytes (key then ":"); with 20 slots per record and width 8, slot
    // 23 is record 2 at byte offset 2*9 = 18.
    const int record = (slot - 1) / slots_per_record + 1;
    const size_t at = static_cast<size_t>((slot - 1) % slots_per_record) * static_cast<size_t>(key_width + 1);
    std::string bytes = ReadRecordBytes(file, record_length, record);
    bytes.replace(at, static_cast<size_t>(key_width) + 1, PadRight(key, key_width) + ":");
    WriteRecordBytes(file, record_length, record, bytes);
}

void YardBuilder::GrowIdIndex(const std::string& file, int slot) {
    RecordFile index(folder_ + file, kIdSlotLength, Access::ReadWrite, Share::LockReadWrite);
    // Rounds the slot up to a whole block: with 50 slots per block, slot 51 asks for 100 records
    // and slot 1 for 50; the index never shrinks.
    const int64_t wanted = (static_cast<int64_t>(slot) + kIdBlockSlots - 1) / kIdBlockSlots * kIdBlockSlots;
    for (int64_t n = index.RecordCount() + 1; n <= wanted; ++n) index.Put(n, FreeSlot(kIdSlotLength - 1));
}

int YardBuilder::AddCommodity(const CommodityRecord& record, const DockageTables& tables) {
    // Appends after the highest number written so far and returns the new number.
    PutCommodityAt(commodities_ + 1, record, tables);
    return commodities_;
}

YardBuilder& YardBuilder::PutCommodityRecord(int number, const CommodityRecord& record) {
    WriteRecordBytes("COMMODS.DAT", CommodityRecord::kLength, number, EncodeRecord(record));
    // Writing below the highest number keeps the count unchanged.
    commodities_ = std::max(commodities_, number);
    return *this;
}

YardBuilder& YardBuilder::PutCommodityAt(int number, const CommodityRecord& record, const DockageTables& tables) {
    PutCommodityRecord(number, record);
    // Four dockage records per commodity at 4*number+k, in order pay, inv, test, foreign:
    // commodity 2 fills records 9 to 12.
    const DockageTable* parts[4] = {&tables.pay, &tables.inv, &tables.test, &tables.foreign};
    for (int k = 1; k <= 4; ++k) {
        WriteRecordBytes("COMMDOCK.DAT", kDockageRecordLength, 4 * static_cast<int64_t>(number) + k,
                         EncodeDockage(*parts[k - 1]));
    }
    return *this;
}

int YardBuilder::AddContract(const ContractRecord& record) {
    PutContractAt(contracts_ + 1, record);
    return contracts_;
}

YardBuilder& YardBuilder::PutContractAt(int slot, const ContractRecord& record) {
    // The index slot and the CONTRACT.DAT record share the same number.
    WriteSlot(kContractIndex.file, kIndexRecordLength, kContractIndex.slots_per_record, kContractIndex.key_width,
              slot, record.ContractId);
    WriteRecordBytes("CONTRACT.DAT", ContractRecord::kLength, slot, EncodeRecord(record));
    contracts_ = std::max(contracts_, slot);
    return *this;
}

int YardBuilder::AddVendor(const VendorRecord& record) {
    PutVendorAt(vendors_ + 1, record);
    return vendors_;
}

YardBuilder& YardBuilder::PutVendorAt(int slot, const VendorRecord& record) {
    PutIdMaster("VENDLIST.DAT", "VENDOR.DAT", slot, record.VendorId, EncodeRecord(record));
    vendors_ = std::max(vendors_, slot);
    return *this;
}

int YardBuilder::AddShipper(const ShipperRecord& record) {
    PutShipperAt(shippers_ + 1, record);
    return shippers_;
}

YardBuilder& YardBuilder::PutShipperAt(int slot, const ShipperRecord& record) {
    PutIdMaster("SHIPLIST.DAT", "SHIPPER.DAT", slot, record.ShipperId, EncodeRecord(record));
    shippers_ = std::max(shippers_, slot);
    return *this;
}

void YardBuilder::PutIdMaster(const std::string& index_file, const std::string& master_file, int slot,
                              const std::string& id, const std::string& bytes) {
    // Growing the index first leaves every slot before this one as a free slot; the key is padded
    // to one less than the slot length and closed with ":".
    GrowIdIndex(index_file, slot);
    WriteRecordBytes(index_file, kIdSlotLength, slot, PadRight(id, kIdSlotLength - 1) + ":");
    // The master record length is taken from the encoded bytes.
    WriteRecordBytes(master_file, static_cast<int>(bytes.size()), slot, bytes);
}

int YardBuilder::AddTicket(const TicketRecord& record) {
    PutTicketAt(tickets_ + 1, record);
    return tickets_;
}

YardBuilder& YardBuilder::PutTicketAt(int slot, const TicketRecord& record) {
    // A slot outside 1 to kTicketSlots is refused before anything is written.
    if (slot < 1 || slot > kTicketSlots) throw std::out_of_range("ticket slot beyond the index");
    WriteSlot(kTicketIndex.file, kIndexRecordLength, kTicketIndex.slots_per_record, kTicketIndex.key_width, slot,
              record.TicketNo);
    WriteRecordBytes("TICKET.DAT", TicketRecord::kLength, slot, EncodeRecord(record));
    tickets_ = std::max(tickets_, slot);
    return *this;
}

YardBuilder& YardBuilder::NextTicket(int32_t next) {
    // The next number is stored as MKL bytes followed by blanks; the write fits it to the record
    // length.
    return WriteRecordBytes("NXTICK.DAT", NextTicketRecord::kLength, 1, MKL(next) + Blanks(124));
}

YardBuilder& YardBuilder::LedgerAccounts(const std::vector<std::string>& accounts) {
    // Account i of the list goes to record i+1, padded to 6 characters.
    for (size_t i = 0; i < accounts.size(); ++i) AccountTable("LEDGACCT.DAT", 6, static_cast<int>(i) + 1, accounts[i]);
    return *this;
}

YardBuilder& YardBuilder::CommodityAccounts(int commodity, const std::array<std::string, 3>& accounts) {
    // Each commodity owns three records at 3*commodity+1 onward: commodity 2 uses records 7, 8 and
    // 9.
    for (int k = 0; k < 3; ++k) AccountTable("COMMACCT.DAT", 6, 3 * commodity + 1 + k, accounts[k]);
    return *this;
}

YardBuilder& YardBuilder::AccountTable(const std::string& file, int width, int record, const std::string& account) {
    return WriteRecordBytes(file, width, record, PadRight(account, width));
}

YardBuilder& YardBuilder::Ledger(const LedgerSetup& setup) {
    // The path is stored as given; backslashes become slashes, and a relative path is resolved
    // against the yard folder, so "LEDGER\" becomes folder_+"LEDGER/".
    WriteRecordBytes("LEDGRPOS.DAT", 128, 1, PadRight(setup.stored_path, 128));
    std::string relative = setup.stored_path;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (!relative.empty() && relative.back() != '/') relative += '/';
    ledger_folder_ = relative.front() == '/' ? relative : folder_ + relative;
    std::filesystem::create_directories(ledger_folder_);

    // Ledger files are written directly through fresh handles, outside bulk mode.
    auto write = [&](const std::string& file, int length, int64_t record, const std::string& bytes) {
        RecordFile f(ledger_folder_ + file, length, Access::ReadWrite, Share::LockReadWrite);
        std::string exact = bytes;
        exact.resize(static_cast<size_t>(length), '\0');
        f.Put(record, exact);
    };

    // The chart key list: 36 entries of ":" and a 6-character account in each of records 36-50.
    std::string chart;
    // 540 entries of 7 bytes make 3780 bytes, exactly 15 slices of 252; accounts past 540 are
    // ignored and missing ones are blank.
    for (int i = 0; i < 540; ++i) {
        chart += ':';
        chart += PadRight(i < static_cast<int>(setup.chart.size()) ? setup.chart[i] : "", 6);
    }
    // Each 252-byte slice is NUL-padded to the 256-byte record.
    for (int r = 0; r < 15; ++r) write("ENTMASTR.DAT", 256, 36 + r, chart.substr(static_cast<size_t>(r) * 252, 252));

    std::string cash_list;
    // Each cash account is stored as its 1-based chart position in MKI bytes, so the third chart
    // account gives 3; an account not in the chart throws after the chart is already written.
    for (const std::string& account : setup.cash) {
        auto at = std::find(setup.chart.begin(), setup.chart.end(), account);
        if (at == setup.chart.end()) throw std::invalid_argument("cash account not in the chart: " + account);
        cash_list += MKI(static_cast<int16_t>(at - setup.chart.begin() + 1));
    }
    write("MAINACCT.DAT", 80, 1, cash_list);
    // 26 balance records, each two zero MKD values.
    for (int b = 1; b <= 26; ++b) write("CHECKBAL.DAT", 16, b, MKD(0) + MKD(0));
    // Record 1 is the journal header holding the line count as MKS bytes.
    write("GENJRNL.DAT", 165, 1, MKS(setup.line_count));
    return *this;
}

}  // namespace corvane

namespace corvane {

// Needs Ledger first, since ledger_folder_ is set there. Records of 2 bytes: 1 and 2 are the stub
// and check line counts, fields 1 to 8 take records 3 to 18 (line at 2k+1, column at 2k+2), and
// the order flag is record 19; fields[0] is not written.
YardBuilder& YardBuilder::CheckFormat(const CheckLayout& layout) {
    RecordFile f(ledger_folder_ + "CHECKFMT.DAT", 2, Access::ReadWrite, Share::Default);
    f.Put(1, MKI(layout.stub_lines));
    f.Put(2, MKI(layout.check_lines));
    for (int k = 1; k <= 8; ++k) {
        f.Put(2 * k + 1, MKI(layout.fields[static_cast<size_t>(k)].line));
        f.Put(2 * k + 2, MKI(layout.fields[static_cast<size_t>(k)].column));
    }
    f.Put(19, MKI(layout.order_flag));
    return *this;
}

YardBuilder& YardBuilder::CheckPrinterCodes(const std::vector<std::string>& codes) {
    RecordFile f(ledger_folder_ + "PRINTER.DAT", 6, Access::ReadWrite, Share::Default);
    // Always eight 6-byte records; codes that are missing are NULs and longer codes are cut.
    for (size_t i = 0; i < 8; ++i) {
        std::string code = i < codes.size() ? codes[i] : "";
        code.resize(6, '\0');
        f.Put(static_cast<int64_t>(i) + 1, code);
    }
    return *this;
}

YardBuilder& YardBuilder::QuickenAccounts(const std::vector<std::string>& accounts) {
    // Account i goes to record i+1, padded to 40 characters.
    for (size_t i = 0; i < accounts.size(); ++i) AccountTable("QLEDGACT.DAT", 40, static_cast<int>(i) + 1, accounts[i]);
    return *this;
}

YardBuilder& YardBuilder::QuickenCommodityAccounts(int commodity, const std::array<std::string, 3>& accounts) {
    // Uses the same 3*commodity+1 record numbering as CommodityAccounts, with 40-character
    // records.
    for (int k = 0; k < 3; ++k) AccountTable("QCOMMACT.DAT", 40, 3 * commodity + 1 + k, accounts[static_cast<size_t>(k)]);
    return *this;
}

}  // namespace corvane
