/*
 * Fills the list under the shared error trap, with the open, the count, the reads and the close
 * each guarded as a step of its own.
 */
#include "common/records/key_list.h"

#include "common/trap/error_trap.h"
#include "common/records/slot_index.h"
#include "common/records/step_file.h"

namespace corvane {

void LoadKeyList(const std::string& folder, const char* file, int record_length, int key_width,
                 std::string& list) {
    StepFile master;
    int64_t n = 0;
    RunGuarded(ErrorTrap, {
        [&] { list.clear(); },
        [&] { master.Open(folder + file, record_length, Access::Read, Share::LockWrite); },
        [&] { n = master->RecordCount(); },
        [&] {
            for (int64_t k = 1; k <= n; ++k) {
                // A nested guard for each record, so a Continue after one failed Get resumes with
                // the next record instead of leaving the loop.
                RunGuarded(ErrorTrap, {[&] {
                    list += master->Get(k).substr(0, static_cast<size_t>(key_width)) + ":";
                }});
            }
        },
        [&] { list += FreeSlot(key_width); },
        [&] { master.Close(); },
    });
}

}  // namespace corvane
