#pragma once
// The payments program driven headless on a small yard: the standard settings (processing date
// 03-17-11 in the period 03-01-11 to 03-31-11, default printer "yard-office") and accounts
//   1 B    BRAVO RANCH            2 A1   ALPHA ONE, second line "C/O JONES"
//   3 (free slot)                 4 A    ALPHA
// Scenario scripts run through the scenario runner against the program's forms.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "acctpayments/acctpayments.h"
#include "common/yard_fixture.h"
#include "platform/forms/application.h"
#include "platform/forms/driver.h"
#include "platform/forms/scenario.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/end_program.h"

namespace corvane::testing {

inline AccountRecord YardAccount(const std::string& id, const std::string& name, const std::string& second = "") {
    AccountRecord a;
    a.AccountId = (id + "    ").substr(0, 4);
    a.AccountName = (name + std::string(32, ' ')).substr(0, 32);
    a.AccountAddress1 = (second + std::string(32, ' ')).substr(0, 32);
    a.Carried69 = std::string(252, ' ');
    return a;
}

class PaymentScreen : public YardTest {
protected:
    PaymentScreen() {
        SetProgramName("acctpayments");
        yard.StandardSettings();
        yard.AddAccount(YardAccount("B", "BRAVO RANCH"), 1);
        yard.AddAccount(YardAccount("A1", "ALPHA ONE", "C/O JONES"), 1);
        yard.AddAccount(YardAccount("", ""), 0);
        yard.AddAccount(YardAccount("A", "ALPHA"), 1);
        printers.SetPrinters({"yard-office", "laser-2"});
        app.SetDataFolder(folder());
    }

    // Runs script lines; the first call starts the program.
    bool Run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        const bool ok = RunScenario(driver, in, out, started ? nullptr : std::function<void()>([&] { program.Start(); }),
                                    false);
        started = true;
        return ok;
    }

    ScopedRecordingPrintServices printers;
    Application app;
    HeadlessDriver driver{app};
    AcctPayments program{app};
    std::ostringstream out;
    bool started = false;
};

}  // namespace corvane::testing
