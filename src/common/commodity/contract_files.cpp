/*
 * Reads and writes purchase contracts in CONTRACT.DAT by record number, and finds that number
 * through the CONTLIST.DAT slot index. A caller gets a slot from FindContractSlot or FindContract
 * and stores it in ContractSlot. GetContract and PutContract then move CurContract at that record.
 * A start-up check counts the index records to tell whether the contract conversion has been run.
 */
#include "common/commodity/current_records.h"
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
// The get and the put share this one description, so both open the file for reading and writing
// with others locked out.
constexpr RecordPlace kContractPlace{kContractFile, ContractRecord::kLength, Access::ReadWrite,
                                     Share::LockReadWrite};
}  // namespace

void LoadContractList(const std::string& folder, CurrentRecords& cur) {
    // The key width of 9 matches the 9-character ContractId at the start of each record.
    LoadKeyList(folder, kContractFile, ContractRecord::kLength, 9, cur.ContractKeyList);
}

void FindContractSlot(const std::string& folder, int& mode, std::string& key, int& slot, int flag) {
    std::string new_key;
    RunGuarded(ErrorTrap, {
        [&] {
            // For an add, the key, cut or padded to the index key width, moves into new_key and
            // the key is emptied. The search that follows then seeks a free slot to put new_key
            // in, not the key itself.
            if (mode == 1 && flag == 0) {
                new_key = SlotNeedle(key, kContractIndex.key_width).substr(0, kContractIndex.key_width);
                key.clear();
            }
        },
        [&] { SearchSlotIndex(folder, kContractIndex, key, mode, flag, new_key, false, slot); },
    });
}

int FindContract(const std::string& folder, const std::string& key) {
    int mode = 0, slot = 0;
    std::string sought = key;
    // Mode 0 makes this a find only. The key is taken by non-const reference, so a copy is passed
    // and the caller's key is never touched.
    FindContractSlot(folder, mode, sought, slot, 0);
    return slot;
}

void GetContract(const std::string& folder, CurrentRecords& cur) { ReadRecordGuarded(folder, kContractPlace, cur.ContractSlot, cur.CurContract); }

void PutContract(const std::string& folder, CurrentRecords& cur) { WriteRecordGuarded(folder, kContractPlace, cur.ContractSlot, cur.CurContract); }

bool ContractIndexNeedsConversion(const std::string& folder) {
    RecordFile index(DataFile(folder, kContractIndex.file), kContractIndex.record_length, Access::ReadWrite,
                     Share::LockReadWrite);
    const int64_t records = index.RecordCount();
    // The file is closed before the comparison, so the exclusive lock is not held beyond the
    // count.
    index.Close();
    // For example, an index of 40 records gives true, and one of 60 or more gives false.
    return records < kContractIndexRecords;
}

void RefuseUnconvertedContractIndex() {
    MsgBox("Err....Conversion needs to be done !!", mb::Refusal,
           "COMMODITY CONTRACT CONVERSION");
    // Every file is closed after the message, so nothing stays open once the clerk has been told.
    CloseAllFiles();
}

}  // namespace corvane
