/*
 * Builds and sorts the SORT.TMP work file for the account pop-up. WriteSortFile reads every record
 * of the account list file, turns each taken slot into one 16-byte key record, and rewrites
 * SORT.TMP from them. SortIndexFile then reads those records back and fills a 1-based index of
 * record numbers in their byte order. The two calls must run in that order, because the index is
 * built from what the write left.
 */
#include "acctpayments/account_sort.h"

#include <algorithm>

#include "common/records/codecs.h"
#include "common/text/text_helpers.h"
#include "masters/account_masters.h"
#include "platform/files/record_file.h"

namespace corvane {
namespace {

constexpr int kIdWidth = 8;

// A slot holding four blanks or four NULs names no account, so it gets no sort record.
bool FreeSlotId(const std::string& id) { return id == "    " || id == std::string(4, '\0'); }

}  // namespace

std::string SortKeyRecord(const std::string& id, int account) {
    // The ID padded to 8 bytes, plus a 4-byte Single, plus 4 blanks, makes the 16 bytes of
    // kSortKeyLength.
    return PadRight(id, int{kIdWidth}) + MKS(static_cast<float>(account)) + "    ";
}

int64_t WriteSortFile(const std::string& folder) {
    std::string records;
    {
        RecordFile list(DataFile(folder, kAccountListFile.name), kAccountListFile.length, Access::ReadWrite,
                        Share::Shared);
        const int64_t count = list.RecordCount();
        for (int64_t r = 1; r <= count; ++r) {
            AccountListRecord record;
            record.AccountSlots = list.Get(r);
            for (int k = 1; k <= AccountListRecord::kSlots; ++k) {
                const std::string id = AccountSlotId(record, k);
                if (FreeSlotId(id)) continue;
                // Slots are numbered on across records, so slot 1 of record 2 comes right after
                // the last slot of record 1.
                records += SortKeyRecord(id, static_cast<int>(AccountListRecord::kSlots * (r - 1) + k));
            }
        }
    }
    RecordFile sort(DataFile(folder, kSortFile), kSortKeyLength, Access::ReadWrite, Share::Shared);
    // Truncating first means a shorter account list leaves no old records past the new end.
    sort.Truncate(0);
    const int64_t n = static_cast<int64_t>(records.size()) / kSortKeyLength;
    for (int64_t i = 0; i < n; ++i) sort.Put(i + 1, std::string_view(records).substr(i * kSortKeyLength, kSortKeyLength));
    return n;
}

void SortIndexFile(const std::string& folder, std::vector<int16_t>& index) {
    RecordFile sort(DataFile(folder, kSortFile), kSortKeyLength, Access::ReadWrite, Share::Shared);
    const int64_t n = sort.RecordCount();
    std::vector<std::string> records(static_cast<size_t>(n) + 1);
    for (int64_t i = 1; i <= n; ++i) records[static_cast<size_t>(i)] = sort.Get(i);
    // This gives n + 2 elements, with elements 0 and n + 1 left at 0.
    index.assign(static_cast<size_t>(n) + 2, 0);
    for (int64_t i = 1; i <= n; ++i) index[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    // A stable sort keeps records with equal bytes in ascending record-number order.
    std::stable_sort(index.begin() + 1, index.begin() + 1 + n, [&](int16_t a, int16_t b) {
        return records[static_cast<size_t>(a)] < records[static_cast<size_t>(b)];
    });
    sort.Close();
}

}  // namespace corvane
