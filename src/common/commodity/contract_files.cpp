#include "common/commodity/contract_files.h"

#include "common/trap/error_trap.h"
#include "common/records/key_list.h"
#include "common/records/slot_index.h"
#include "common/records/record_io.h"
#include "platform/files/record_file.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {
constexpr const char* kContractFile = "CONTRACT.DAT";
constexpr RecordPlace kContractPlace{kContractFile, ContractRecord::kLength, Access::ReadWrite,
                                     Share::LockReadWrite};
}  // namespace

void LoadContractList(const std::string& folder) {
    LoadKeyList(folder, kContractFile, ContractRecord::kLength, 9, ContractKeyList);
}

void FindContractSlot(const std::string& folder, int& mode, std::string& key, int& slot, int flag) {
    std::string new_key;
    RunGuarded(ErrorTrap, {
        [&] {
            if (mode == 1 && flag == 0) {
                new_key = SlotNeedle(key, kContractIndex.key_width).substr(0, kContractIndex.key_width);
                key.clear();
            }
        },
        [&] { SearchSlotIndex(folder, kContractIndex, key, mode, flag, new_key, false, slot); },
    });
}

void GetContract(const std::string& folder) { ReadRecordGuarded(folder, kContractPlace, ContractSlot, CurContract); }

void PutContract(const std::string& folder) { WriteRecordGuarded(folder, kContractPlace, ContractSlot, CurContract); }

bool ContractIndexNeedsConversion(const std::string& folder) {
    RecordFile index(DataFile(folder, kContractIndex.file), kContractIndex.record_length, Access::ReadWrite,
                     Share::LockReadWrite);
    const int64_t records = index.RecordCount();
    index.Close();
    return records < kContractIndexRecords;
}

void RefuseUnconvertedContractIndex() {
    MsgBox("Err....Conversion needs to be done !!", mb::Critical | mb::DefaultButton2,
           "COMMODITY CONTRACT CONVERSION");
    CloseAllFiles();
}

}  // namespace corvane
