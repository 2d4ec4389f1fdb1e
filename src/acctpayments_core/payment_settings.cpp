/*
 * Reads the payments program's start-up settings from the data folder into a PaymentSettings and
 * answers the questions the program asks of them. LoadPaymentSettings runs each read as one
 * statement under the caller's trap and returns at the first one the trap leaves, keeping the
 * fields already filled. InterfaceOn and NumericLotIds decode the stored SYSTEM.DAT record, so
 * they mean something only after that record is loaded.
 */
#include "acctpayments_core/payment_settings.h"

#include "common/records/file_layout.h"
#include "common/records/structure_record.h"
#include "common/settings/system_settings.h"
#include "masters/account_masters.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/guarded.h"

namespace corvane {
bool PaymentSettings::InterfaceOn() const { return SystemSettingsOf(system_record).InterfaceFlag == 'Y'; }

bool PaymentSettings::NumericLotIds() const { return SystemSettingsOf(system_record).LotIdFlag == 'N'; }

int PaymentSettings::AccountType(int account) const {
    if (account < 1 || static_cast<size_t>(account) > account_types.size()) return 0;
    // Account numbers start at 1, so account 3 is character index 2; the cast through unsigned
    // char keeps codes above 127 positive.
    return static_cast<unsigned char>(account_types[static_cast<size_t>(account - 1)]);
}

bool LoadPaymentSettings(const std::string& folder, PaymentSettings& settings, GuardedSteps& step) {
    settings.folder = folder;
    if (!step([&] {
            auto printer = ReadDefaultPrinter(folder);
            settings.printer = printer;
        })) {
        return false;
    }
    if (!step([&] {
            RecordFile system(DataFile(folder, "SYSTEM.DAT"), kSystemRecordLength, Access::Read, Share::Default);
            std::string record = system.Get(1);
            system.Close();
            settings.system_record = record;
        })) {
        return false;
    }
    // This must come after SYSTEM.DAT is read, since InterfaceOn looks at that record; with the
    // interface off, quicken_accounts is not touched.
    if (settings.InterfaceOn() && !step([&] {
            auto names = LoadQuickenAccounts(folder);
            settings.quicken_accounts = names;
        })) {
        return false;
    }
    // The account count is ACCOUNTS.DAT's length in records; ACCTTYPE.DAT gives each its type.
    int64_t accounts = 0;
    if (!step([&] {
            RecordFile list(DataFile(folder, kAccountFile.name), kAccountFile.length, Access::Read, Share::Default);
            accounts = list.RecordCount();
        })) {
        return false;
    }
    if (!step([&] {
            // The string is sized to the ACCOUNTS.DAT record count, and each position takes the
            // first byte of the matching ACCTTYPE.DAT record; with 0 accounts the loop does not
            // run and the string is empty.
            std::string types(static_cast<size_t>(accounts), '\0');
            RecordFile file(DataFile(folder, kAccountTypeFile.name), kAccountTypeFile.length, Access::ReadWrite,
                            Share::Default);
            for (int64_t k = 1; k <= accounts; ++k) types[static_cast<size_t>(k - 1)] = file.Get(k)[0];
            file.Close();
            settings.account_types = types;
        })) {
        return false;
    }
    return step([&] {
        auto dates = ReadDateMaster(folder);
        settings.dates = dates;
    });
}

}  // namespace corvane
