#pragma once
// A small lot yard for the payments program, every figure worked out by hand in the tests.
// The period is 03-01-11 to 03-31-11 (processing date 03-17-11); the interface is on.
//   accounts  1 "A001" SMITH FARMS (type 1)     2 "P001" partnership (type 3)
//             3 "B001" BAKER RANCH, JOE BAKER (type 2, partner of P001)
//             4 "C001" partner of P001 (type 2)
//   lots      1 "1001" of A001, billing record 1: feedlot 100.00 to date less 25.00 received
//               this period (open 75.00), feed finance 20.00, note "N1" of 500.00 with
//               100.00 paid (open 400.00) and 5.00 of interest this period; aging 15.00,
//               30.00, 50.00 (they add up to the 95.00 still owed)
//             2 "1002" of P001: main record 2, partner records 3 (B001, 60.00 open) and
//               4 (C001, 40.00 open), chained 4 -> 3 from the lot
//             3 "1003" of A001, billing record 5: a ration of 10.00 this period and 5.00
//               for the next, a credit of 2.00 (open 13.00, nothing billed before)
//             4 "2001" of A001 with no billing record
// The yard has never had a fee: there is no LOTFEE.DAT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acctpayments_core/payment_run.h"
#include "acctpayments_core/payment_selection.h"
#include "acctpayments_core/payment_settings.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/runtime_error.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "common/yard_fixture.h"

namespace corvane::testing {

// A trap that leaves at the first run-time error (the fixtures expect none).
inline TrapAction LeaveOnError(const RuntimeError&) { return TrapAction::Leave; }

class PaymentsYard : public YardTest {
protected:
    static AccountRecord Account(const std::string& id, const std::string& name, const std::string& second = "") {
        AccountRecord a;
        a.AccountId = id;
        a.AccountName = name;
        a.AccountAddress1 = second;
        return a;
    }
    static LotRecord Lot(const std::string& id, int16_t owner, int32_t main_info) {
        LotRecord lot;
        lot.LotId = id;
        lot.OwnerAccount = owner;
        lot.MainInfoRecord = main_info;
        return lot;
    }
    static LotInfoRecord Info(int16_t account) {
        LotInfoRecord info;
        info.InfoAccount = account;
        return info;
    }

    // QLEDGACT.DAT: the undeposited funds, the receivable account named `receivable`, the notes
    // receivable, and names of their own for the rest.
    void QuickenNames(const std::string& receivable = "Accounts Receivable") {
        std::vector<std::string> names;
        for (int k = 1; k <= 25; ++k) names.push_back("QUICKEN ACCOUNT " + std::to_string(k));
        names[0] = "Undeposited Funds";
        names[1] = receivable;
        names[2] = "Cattle Notes Receivable";
        yard.QuickenAccounts(names);
    }

    void BuildYard() {
        yard.StandardSettings();
        SystemSettings system;
        system.InterfaceFlag = 'Y';
        yard.System(system);
        QuickenNames();

        yard.AddAccount(Account("A001", "SMITH FARMS"), 1);
        yard.AddAccount(Account("P001", "PARTNERS"), 3);
        yard.AddAccount(Account("B001", "BAKER RANCH", "JOE BAKER"), 2);
        yard.AddAccount(Account("C001", "COLE CATTLE"), 2);
        yard.AddPartnership(2, {{3, 6000}, {4, 4000}});

        LotInfoRecord i1 = Info(1);
        i1.ChargeAmounts = {0, 0, 10000};
        i1.ChargePaid = {2500, 0, 0};
        i1.FeedFinanceAmounts = {0, 0, 2000};
        SetInfoTailLong(i1, kAgingNewestAt, 1500);
        SetInfoTailLong(i1, kAgingPreviousAt, 3000);
        SetInfoTailLong(i1, kAgingOlderAt, 5000);
        CattleNoteRecord note;
        note.NoteId = "N1";
        note.NoteFaceAmount = 50000;
        note.NotePrincipal = {0, 0, 10000};
        note.NoteSecond = {500, 0, 0};
        note_record = yard.Link(kCattleNoteChainFile, i1.CattleNoteHead, note);
        yard.Append(kLotInfoFile, i1);                   // 1
        yard.Append(kLotInfoFile, Info(2));              // 2
        LotInfoRecord i3 = Info(3);
        i3.ChargeAmounts = {0, 0, 6000};
        i3.InfoLot = 2;
        yard.Append(kLotInfoFile, i3);                   // 3
        LotInfoRecord i4 = Info(4);
        i4.ChargeAmounts = {0, 0, 4000};
        i4.InfoLot = 2;
        i4.NextInfoRecord = 3;
        yard.Append(kLotInfoFile, i4);                   // 4
        LotInfoRecord i5 = Info(1);
        LotRationRecord ration;
        ration.RationAmount = {1000, 500, 0};
        yard.Link(kRationChainFile, i5.RationHead, ration);
        LotCreditRecord credit;
        credit.CreditAmount = {200, 0, 0};
        yard.Link(kCreditChainFile, i5.CreditHead, credit);
        yard.Append(kLotInfoFile, i5);                   // 5

        yard.AddLot(Lot("1001    ", 1, 1));
        LotRecord l2 = Lot("1002    ", 2, 2);
        l2.PartialInfoHead = 4;
        yard.AddLot(l2);
        yard.AddLot(Lot("1003    ", 1, 5));
        yard.AddLot(Lot("2001    ", 1, 0));
    }

    void SetUp() override { BuildYard(); }

    PaymentSettings Settings() {
        PaymentSettings settings;
        GuardedSteps step(LeaveOnError);
        EXPECT_TRUE(LoadPaymentSettings(folder(), settings, step));
        return settings;
    }

    static PaymentHeader Header(int16_t payer, const std::string& amount, const std::string& date = "03-17-2011") {
        PaymentHeader h;
        h.date_paid = date;
        h.lot_pattern = "????????";
        h.check_amount = amount;
        h.payer_account = payer;
        h.check_number = "5678";
        return h;
    }

    PaymentSelection Select(const PaymentHeader& header) {
        GuardedSteps step(LeaveOnError);
        PaymentSelection selection = SelectPayment(Settings(), header, ++oks, step);
        EXPECT_FALSE(step.left());
        return selection;
    }

    // A further Ok of the run, taken in as the program takes it.
    static void OkInto(PaymentRun& run, const PaymentHeader& header, std::vector<PaymentRow>& rows) {
        GuardedSteps step(LeaveOnError);
        PaymentSelection selection = SelectPayment(run.settings, header, ++run.oks, step);
        EXPECT_FALSE(selection.refusal);
        TakeSelection(run, selection);
        rows = selection.rows;
    }

    // The run after an Ok of `header`, as the program holds it.
    PaymentRun RunAfterOk(const PaymentHeader& header, std::vector<PaymentRow>& rows) {
        PaymentRun run;
        run.settings = Settings();
        OkInto(run, header, rows);
        return run;
    }

    int32_t note_record = 0;
    uint64_t oks = 0;
};

}  // namespace corvane::testing
