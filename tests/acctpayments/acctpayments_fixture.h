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
#include "lots/chain_records.h"
#include "lots/lot_files.h"
#include "lots/lot_records.h"
#include "platform/forms/application.h"
#include "platform/forms/driver.h"
#include "platform/forms/scenario.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/end_program.h"
#include "support/temp_folder.h"

namespace corvane::testing {

inline AccountRecord YardAccount(const std::string& id, const std::string& name, const std::string& second = "") {
    AccountRecord a;
    a.AccountId = (id + "    ").substr(0, 4);
    a.AccountName = (name + std::string(32, ' ')).substr(0, 32);
    a.AccountAddress1 = (second + std::string(32, ' ')).substr(0, 32);
    a.Carried69 = std::string(252, ' ');
    return a;
}

inline void AddStandardAccounts(YardBuilder& yard) {
    yard.AddAccount(YardAccount("B", "BRAVO RANCH"), 1);
    yard.AddAccount(YardAccount("A1", "ALPHA ONE", "C/O JONES"), 1);
    yard.AddAccount(YardAccount("", ""), 0);
    yard.AddAccount(YardAccount("A", "ALPHA"), 1);
}

// The lot side of a payment (after the accounts), with the Quicken interface on: account "A"
// (number 4) owns lot 1001, billing record 1: feedlot charges of 100.00 before this period less
// 25.00 received in it (open 75.00), feed finance 20.00, and note N1 of 500.00 with 100.00 of
// principal paid (open 400.00) and 5.00 of interest this period. Returns the note's record.
inline int32_t BuildLotPaymentYard(YardBuilder& yard) {
    SystemSettings system;
    system.InterfaceFlag = 'Y';
    yard.System(system);
    std::vector<std::string> names(25, "");
    names[0] = "Undeposited Funds";
    names[1] = "Accounts Receivable";
    names[2] = "Cattle Notes Receivable";
    yard.QuickenAccounts(names);
    LotInfoRecord info;
    info.InfoAccount = 4;
    info.ChargeAmounts = {0, 0, 10000};
    info.ChargePaid = {2500, 0, 0};
    info.FeedFinanceAmounts = {0, 0, 2000};
    SetInfoTailLong(info, kAgingNewestAt, 9500);
    CattleNoteRecord note;
    note.NoteId = "N1";
    note.NoteFaceAmount = 50000;
    note.NotePrincipal = {0, 0, 10000};
    note.NoteSecond = {500, 0, 0};
    const int32_t note_record = yard.Link(kCattleNoteChainFile, info.CattleNoteHead, note);
    yard.Append(kLotInfoFile, info);
    yard.Put(kFeeChainFile, 1, LotFeeRecord{});  // the charge chain files exist, empty of this lot
    yard.Put(kRationChainFile, 1, LotRationRecord{});
    yard.Put(kCreditChainFile, 1, LotCreditRecord{});
    LotRecord lot;
    lot.LotId = "1001    ";
    lot.OwnerAccount = 4;
    lot.MainInfoRecord = 1;
    yard.AddLot(lot);
    return note_record;
}

// The payment yard above (standard settings and accounts) in a fresh folder, with an
// application on it and recorded print services that know the printer "yard-office": for tests
// that drive the program through a session of their own (headless or in the Qt windows).
struct LotPaymentYard {
    LotPaymentYard() : yard(dir.path()) {
        yard.StandardSettings();
        AddStandardAccounts(yard);
        BuildLotPaymentYard(yard);
        printers.SetPrinters({"yard-office"});
        app.SetDataFolder(dir.path());
    }
    ~LotPaymentYard() { CloseAllFiles(); }
    TempFolder dir;
    YardBuilder yard;
    ScopedRecordingPrintServices printers;
    Application app;
};

// By keyboard and mouse on the payment yard: account "A" picked from the pop-up, check 5678 of
// 100.00, and Ok, which lists the open items in the allocation grid.
inline void ListCheckOfAccountA(Driver& d, AcctPayments& p) {
    d.Click(p.PaymentMenuA.SSCommand1);
    d.ChooseRow(p.acctpop1.SSDBGrid1, 0);  // "A", the first in ID order
    d.Key(key::Enter);
    d.Type("5678");
    d.Key(key::Enter);
    d.Type("100");
    d.Key(key::Enter);
    d.Click(p.PaymentMenuA.SSCommand2);
}

class PaymentScreen : public YardTest {
protected:
    PaymentScreen() {
        SetProgramName("acctpayments");
        yard.StandardSettings();
        AddStandardAccounts(yard);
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
