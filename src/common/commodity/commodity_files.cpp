/*
 * Reads and writes a screen's commodity files through the shared CurrentRecords. Each routine runs
 * under the error trap, except the key-list search. The commodity and price-lock records go
 * through fixed record descriptions: opened with Share::Default for reading and
 * Share::LockReadWrite for writing.
 */
#include "common/text/text_helpers.h"
#include "common/commodity/current_records.h"
#include "common/commodity/commodity_files.h"

#include "common/trap/error_trap.h"
#include "common/records/key_list.h"
#include "common/records/record_io.h"
#include "common/records/slot_index.h"
#include "common/records/step_file.h"

namespace corvane {
namespace {
constexpr int kPriceLockLength = 128;
constexpr const char* kCommodityFile = "COMMODS.DAT";
constexpr RecordPlace kCommodityRead{kCommodityFile, CommodityRecord::kLength, Access::Read, Share::Default};
constexpr RecordPlace kCommodityWrite{kCommodityFile, CommodityRecord::kLength, Access::Write,
                                      Share::LockReadWrite};
constexpr RecordPlace kPriceLockRead{"COMLOCK.DAT", kPriceLockLength, Access::Read, Share::Default};
constexpr RecordPlace kPriceLockWrite{"COMLOCK.DAT", kPriceLockLength, Access::ReadWrite, Share::LockReadWrite};
}  // namespace

void LoadCommodityList(const std::string& folder, CurrentRecords& cur) {
    LoadKeyList(folder, kCommodityFile, CommodityRecord::kLength, 4, cur.CommodityKeyList);
}

int FindListSlot(const std::string& list, const std::string& key) {
    // InStr gives the 1-based character position of the needle, and EntryAtPosition turns it into
    // an entry number; with 5-character entries, entry 3 starts at position 11.
    return EntryAtPosition(InStr(list, SlotNeedle(key, 4)), 5);
}

void GetCommodity(const std::string& folder, CurrentRecords& cur) { ReadRecordGuarded(folder, kCommodityRead, cur.CommodityNo, cur.CurCommodity); }

void PutCommodity(const std::string& folder, CurrentRecords& cur) { WriteRecordGuarded(folder, kCommodityWrite, cur.CommodityNo, cur.CurCommodity); }

void GetPriceLock(const std::string& folder, CurrentRecords& cur) {
    ReadRecordBytesGuarded(folder, kPriceLockRead, 1, [&](const std::string& bytes) {
        cur.PriceLockRecord = bytes;
        // The flag is the record's first character, or empty if the record comes back empty.
        cur.PriceLockFlag = bytes.substr(0, 1);
    });
}

void PutPriceLock(const std::string& folder, CurrentRecords& cur) {
    WriteRecordBytesGuarded(folder, kPriceLockWrite, 1, [&] {
        std::string record = cur.PriceLockRecord;
        // The kept record is padded with NULs or cut to 128 bytes before its first character is
        // replaced, and the result is kept in PriceLockRecord for the next write.
        record.resize(kPriceLockLength, '\0');
        if (!cur.PriceLockFlag.empty()) record[0] = cur.PriceLockFlag[0];
        cur.PriceLockRecord = record;
        return record;
    });
}

void LoadDockageTables(const std::string& folder, CurrentRecords& cur) {
    StepFile dock;
    DockageTable* tables[4] = {&cur.ShrinkPayTable, &cur.ShrinkInvTable, &cur.TestWeightTable, &cur.ForeignMatterTable};
    RunGuarded(ErrorTrap, {
        [&] { dock.Open(folder + "COMMDOCK.DAT", kDockageRecordLength, Access::ReadWrite,
                        Share::LockReadWrite); },
        [&] {
            for (int k = 1; k <= 4; ++k) {
                RunGuarded(ErrorTrap, {[&] {
                    // Commodity c owns records 4c+1 to 4c+4, so commodity 2 reads records 9 to 12,
                    // shrink pay first. The table is assigned only after all its values are read,
                    // so a failed read leaves that table as it was.
                    std::string record = dock->Get(4 * static_cast<int64_t>(cur.CommodityNo) + k);
                    DockageTable table;
                    // 28 four-byte singles fill the first 112 of the record's 256 bytes.
                    for (int i = 0; i < 28; ++i) table[i] = CVS(record.substr(4 * i, 4));
                    *tables[k - 1] = table;
                }});
            }
        },
        [&] { dock.Close(); },
    });
}

}  // namespace corvane
