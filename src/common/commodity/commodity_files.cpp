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

void LoadCommodityList(const std::string& folder) {
    LoadKeyList(folder, kCommodityFile, CommodityRecord::kLength, 4, CommodityKeyList);
}

int FindListSlot(const std::string& list, const std::string& key) {
    return EntryAtPosition(FindFrom1(list, SlotNeedle(key, 4)), 5);
}

void GetCommodity(const std::string& folder) { ReadRecordGuarded(folder, kCommodityRead, CommodityNo, CurCommodity); }

void PutCommodity(const std::string& folder) { WriteRecordGuarded(folder, kCommodityWrite, CommodityNo, CurCommodity); }

void GetPriceLock(const std::string& folder) {
    ReadRecordBytesGuarded(folder, kPriceLockRead, 1, [](const std::string& bytes) {
        PriceLockRecord = bytes;
        PriceLockFlag = bytes.substr(0, 1);
    });
}

void PutPriceLock(const std::string& folder) {
    WriteRecordBytesGuarded(folder, kPriceLockWrite, 1, [] {
        std::string record = PriceLockRecord;
        record.resize(kPriceLockLength, '\0');
        if (!PriceLockFlag.empty()) record[0] = PriceLockFlag[0];
        PriceLockRecord = record;
        return record;
    });
}

void LoadDockageTables(const std::string& folder) {
    StepFile dock;
    DockageTable* tables[4] = {&ShrinkPayTable, &ShrinkInvTable, &TestWeightTable, &ForeignMatterTable};
    RunGuarded(ErrorTrap, {
        [&] { dock.Open(folder + "COMMDOCK.DAT", kDockageRecordLength, Access::ReadWrite,
                        Share::LockReadWrite); },
        [&] {
            for (int k = 1; k <= 4; ++k) {
                RunGuarded(ErrorTrap, {[&] {
                    std::string record = dock->Get(4 * static_cast<int64_t>(CommodityNo) + k);
                    DockageTable table;
                    for (int i = 0; i < 28; ++i) table[i] = CVS(record.substr(4 * i, 4));
                    *tables[k - 1] = table;
                }});
            }
        },
        [&] { dock.Close(); },
    });
}

}  // namespace corvane
