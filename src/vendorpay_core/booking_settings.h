#pragma once
// The settings a vendor payment is booked by, as the files hold them: SYSTEM.DAT record 1 (the
// interface, the check queue, the bank letter, the Windows printer flag), the 25 fixed ledger or
// Quicken accounts where the interface is on, and the commodity key list that gives each ticket's
// commodity its accounts. Other programs of the product change them while a payment screen stays
// open, so the Ok reads them afresh, as a program started at that moment would.
#include <string>
#include <vector>

#include "common/ledger/ledger_accounts.h"
#include "vendorpay_core/payment_edition.h"

namespace corvane {

struct BookingSettings {
    std::string system_record;
    LedgerAccountTable fixed_accounts{};
    std::string commodity_key_list;
};

// SYSTEM.DAT record 1.
std::string ReadPaymentSystemRecord(const std::string& folder);
// The edition's fixed accounts where the system record says the interface is on; none otherwise.
LedgerAccountTable ReadFixedAccounts(const std::string& folder, const PaymentEdition& edition,
                                     const std::string& system_record);

// All three, and the files they are read from (in the data folder).
BookingSettings ReadBookingSettings(const std::string& folder, const PaymentEdition& edition);
std::vector<std::string> BookingSettingsFiles(const PaymentEdition& edition);

}  // namespace corvane
