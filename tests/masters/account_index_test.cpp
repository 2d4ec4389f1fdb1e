// The account index look-up and its growth, alone and with several programs growing it at once.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "masters/account_index.h"
#include "masters/account_masters.h"
#include "platform/files/record_file.h"
#include "platform/runtime/runtime_error.h"
#include "support/hang_guard.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

// Writes the strings as 250-byte records of ACCTLIST.DAT, numbered 1, 2, … in order.
void WriteIndex(const std::string& folder, const std::vector<std::string>& records) {
    RecordFile index(DataFile(folder, "ACCTLIST.DAT"), 250, Access::ReadWrite, Share::Shared);
    for (size_t r = 0; r < records.size(); ++r) index.Put(static_cast<int64_t>(r + 1), records[r]);
}

// Starts from an all-free record and fills only the listed slot numbers. It returns the raw slot
// text that the index stores.
std::string RecordWith(const std::vector<std::pair<int, std::string>>& slots) {
    AccountListRecord list;
    list.AccountSlots = FreeAccountListRecord();
    for (const auto& [k, id] : slots) SetAccountSlot(list, k, id);
    return list.AccountSlots;
}

// Fills all 50 slots, with slot k holding first + k, so FullRecord(100) holds 101 through 150 and
// has no free slot.
std::string FullRecord(int first) {
    std::vector<std::pair<int, std::string>> slots;
    for (int k = 1; k <= 50; ++k) slots.push_back({k, std::to_string(first + k)});
    return RecordWith(slots);
}

int64_t IndexRecords(const std::string& folder) {
    RecordFile index(DataFile(folder, "ACCTLIST.DAT"), 250, Access::Read, Share::Shared);
    return index.RecordCount();
}

// Trailing blanks in the ID are ignored, so "C   " finds slot 3. An ID that is not present returns
// 0. A blank or empty ID returns the first free slot, which here is 2, since only slots 1 and 3
// are used.
TEST(AccountIndex, FindsIdsByTheirSlotsAndTheFirstFreeSlotForABlankId) {
    TempFolder dir;
    WriteIndex(dir.path(), {RecordWith({{1, "AB"}, {3, "C"}})});
    struct Case { std::string id; int expected; };
    for (const Case& c : {Case{"AB", 1}, Case{"C", 3}, Case{"C   ", 3}, Case{"ABCDEF", 0}, Case{"ZZ", 0},
                          Case{"", 2}, Case{"    ", 2}}) {
        EXPECT_EQ(FindAccountSlot(dir.path(), c.id), c.expected) << "'" << c.id << "'";
    }
    // A blank-ID look-up that finds a free slot does not append a record.
    EXPECT_EQ(IndexRecords(dir.path()), 1);  // nothing grew
}

// Slot numbers run on across records: slot k of record r is 50 × (r − 1) + k. So X9 in slot 2 of
// record 2 is 52, and the first free slot of record 2 is 51.
TEST(AccountIndex, SecondRecordCountsFromFiftyOne) {
    TempFolder dir;
    WriteIndex(dir.path(), {FullRecord(100), RecordWith({{2, "X9"}})});
    EXPECT_EQ(FindAccountSlot(dir.path(), "X9"), 52);
    EXPECT_EQ(FindAccountSlot(dir.path(), "101"), 1);
    EXPECT_EQ(FindAccountSlot(dir.path(), ""), 51);
}

TEST(AccountIndex, AFullIndexGrowsByOneRecordOfFreeSlots) {
    TempFolder dir;
    WriteIndex(dir.path(), {FullRecord(100)});
    // A missing non-blank ID returns 0 without growing, even when the index is full.
    EXPECT_EQ(FindAccountSlot(dir.path(), "NEW"), 0);  // only a blank ID grows it
    EXPECT_EQ(IndexRecords(dir.path()), 1);
    EXPECT_EQ(FindAccountSlot(dir.path(), ""), 51);
    ASSERT_EQ(IndexRecords(dir.path()), 2);
    RecordFile index(DataFile(dir.path(), "ACCTLIST.DAT"), 250, Access::Read, Share::Shared);
    std::string expected;
    // A grown record holds 50 free slots, each four blanks and a colon, filling the 250 bytes.
    for (int k = 0; k < 50; ++k) expected += "    :";
    EXPECT_EQ(index.Get(2), expected);
}

// Six forked programs ask for a blank ID on a full index at once. Each must get slot 51, and the
// file must end with exactly two records, so only one of them grows it.
TEST(AccountIndex, ProgramsGrowingAFullIndexAtOnceAppendOneRecord) {
    TempFolder dir;
    WriteIndex(dir.path(), {FullRecord(100)});
    constexpr int kPrograms = 6;
    std::vector<pid_t> pids;
    for (int i = 0; i < kPrograms; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A look-up that meets another program's growth is refused (error 70) and asked again,
            // for as long as the growth takes (its syncs wait for the disk).
            int code = 1;
            // The deadline bounds the retries, so a child stuck behind a growth exits with code 1
            // instead of hanging the test.
            const auto give_up = std::chrono::steady_clock::now() + testing::kHangGuard;
            while (code == 1 && std::chrono::steady_clock::now() < give_up) {
                try {
                    code = FindAccountSlot(dir.path(), "") == 51 ? 0 : 2;
                } catch (const RuntimeError& e) {
                    // Only a permission-denied refusal is retried, after 10 ms. Any other error
                    // fails the child.
                    if (e.number() != err::PermissionDenied) code = 3;
                    else ::usleep(10000);
                } catch (...) {
                    code = 3;
                }
            }
            ::_exit(code);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        // Every child is reaped and must have exited normally with code 0 before the record count
        // is checked.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(IndexRecords(dir.path()), 2);
}

}  // namespace
}  // namespace corvane
