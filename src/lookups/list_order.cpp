#include "lookups/list_order.h"

#include "common/trap/error_trap.h"
#include "common/records/step_file.h"
#include "common/settings/system_settings.h"

namespace corvane {

char ReadListOrderFlag(const std::string& folder) {
    // Other programs of the product write the file, so it is opened shared.
    StepFile system;
    char flag = 'L';
    RunGuarded(ErrorTrap, {
        [&] { system.Open(DataFile(folder, "SYSTEM.DAT"), kSystemRecordLength, Access::ReadWrite, Share::Shared); },
        [&] { flag = SystemSettingsOf(system->Get(1)).ListOrderFlag; },
        [&] { system.Close(); },
    });
    return flag == 'N' || flag == 'D' ? flag : 'L';
}

}  // namespace corvane
