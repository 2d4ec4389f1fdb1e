#pragma once
// What the payments program reads once at start-up and keeps for its life: the default
// printer, SYSTEM.DAT record 1 (numeric lot IDs, the Quicken interface), the Quicken account
// names, the account types and the processing and period dates.
#include <cstdint>
#include <string>

#include "common/ledger/ledger_accounts.h"
#include "common/settings/date_master.h"
#include "common/settings/default_printer.h"
#include "platform/runtime/guarded.h"

namespace corvane {

// The payments program's block of WRPTDFLT.DAT: option 1 "Print Payments" (1 Yes, 2 No),
// option 2 "Printer Type" (1 Dot Matrix, 2 Laser).
inline constexpr int kPaymentReportNumber = 200;

struct PaymentSettings {
    std::string folder;                   // the data folder, ending in "/"
    DefaultPrinterValues printer;         // PRINTERS.DAT records 1 and 2
    std::string system_record;            // SYSTEM.DAT record 1, 256 characters
    LedgerAccountTable quicken_accounts;  // QLEDGACT.DAT 1 to 25; empty unless interfaced
    std::string account_types;            // character k: the type code of account k
    DateMaster dates;                     // DATEMAST.DAT records 1 to 3 as stored
    // The Ok and the Save go by SYSTEM.DAT, DATEMAST.DAT and QLEDGACT.DAT as they stand when they
    // run (the billing period, the interface, the account names), and keep here what they read.

    // SYSTEM.DAT character 255 is "Y": payments are exported to QARPAYMT.IIF.
    bool InterfaceOn() const;
    // SYSTEM.DAT character 1 is "N": lot IDs are compared as numbers.
    bool NumericLotIds() const;
    // The type code of account `account` (1 to n); 0 outside the accounts.
    int AccountType(int account) const;
};

// The start-up reads, in order, each one statement under the caller's trap (`step`): the
// default printer, SYSTEM.DAT (and the Quicken names when interfaced), the account count and
// types, the dates. False when the trap chose to leave; what was read so far is kept.
bool LoadPaymentSettings(const std::string& folder, PaymentSettings& settings, GuardedSteps& step);

}  // namespace corvane
