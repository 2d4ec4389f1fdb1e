#include "lookups/list_order.h"

#include "common/trap/error_trap.h"
#include "common/records/step_file.h"
#include "common/settings/system_settings.h"

namespace corvane {

char ReadListOrderFlag(const std::string& folder) {
    // SYSTEM.DAT read as 1-byte records, so that the flag's place in record 1 is its record
    // number. Other programs of the product write the file, so it is opened shared.
    StepFile system;
    std::string flag;
    RunGuarded(ErrorTrap, {
        [&] { system.Open(DataFile(folder, "SYSTEM.DAT"), 1, Access::ReadWrite, Share::Shared); },
        [&] { flag = system->Get(kListOrderFlag); },
        [&] { system.Close(); },
    });
    return flag == "N" || flag == "D" ? flag[0] : 'L';
}

}  // namespace corvane
