/*
 * Test support for the lot roll-forward. LotYard writes lot, account, invoice, partnership and
 * ration-chain records into a temporary folder through YardBuilder. Roll points a LotRoller at
 * that folder and gives it a Recorded destination. Fail is the trap for its steps, so any runtime
 * error is rethrown out of the roll.
 */
#pragma once
// A small yard of lot files written record by record for the roll-forward's tests, and a
// destination that records every call the engine makes on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ledger_fixture.h"
#include "common/records/codecs.h"
#include "common/text/text_helpers.h"
#include "periodclose_core/roll/lot_roll.h"
#include "support/yard_builder.h"

namespace corvane::testing {

// Every call the engine makes on the destination, one line each.
struct Recorded : PeriodAmounts {
    // Kept in the order the engine makes the calls, so a test can check both the amounts and their
    // sequence.
    std::vector<std::string> calls;
    // Each entry is the call name, the index and the cents, separated by spaces: Ration(3, 1250)
    // gives "ration 3 1250".
    void Log(const std::string& what, int a, int32_t cents) {
        calls.push_back(what + " " + std::to_string(a) + " " + std::to_string(cents));
    }
    void StartRecord(const BillingRecordLabel& l) override {
        // The account name has NULs turned to spaces and is trimmed at both ends. The invoice only
        // has its NULs turned to spaces. The lot ID and period end are kept as they are, and all
        // four are joined with '|'.
        calls.push_back("start " + TrimBoth(NulsToSpaces(std::string(l.account_name))) + "|" +
                        NulsToSpaces(std::string(l.invoice)) + "|" + l.lot_id + "|" + l.period_end);
    }
    void Ration(int16_t r, int32_t c) override { Log("ration", r, c); }
    void Fee(int16_t f, int32_t c) override { Log("fee", f, c); }
    void Credit(int e, int32_t c) override { Log("credit", e, c); }
    // Calls that carry no index log 0 in its place, so every line has the same three fields.
    void FeedFinance(int32_t c) override { Log("feedfin", 0, c); }
    void CattleFinance(int32_t c) override { Log("cattlefin", 0, c); }
    void Commodity(int16_t n, int32_t c) override { Log("commodity", n, c); }
    void PostRecord() override { calls.push_back("post"); }
    void Drug(int32_t c) override { Log("drug", 0, c); }
    void PostAdjustment(const std::string&) override { calls.push_back("adjust"); }
};

// Rethrows instead of returning an action, so a trapped error fails the test.
inline TrapAction Fail(const RuntimeError& e) { throw e; }

inline ThreeSlot Slots(int32_t closed, int32_t following, int32_t earlier) { return {closed, following, earlier}; }

// A small yard of lot files written record by record.
struct LotYard {
    TempFolder dir;
    // Depends on dir being declared first, because folder and yard are built from its path.
    std::string folder = dir.path();
    YardBuilder yard{folder};

    template <class R>
    void Put(const FileLayout& file, int64_t n, const R& record) {
        yard.Put(file, n, record);
    }
    template <class R>
    R Get(const FileLayout& file, int64_t n) const {
        return yard.Get<R>(file, n);
    }
    int64_t Count(const FileLayout& file) const { return yard.RecordCount(file); }
    void Lot(int n, const std::string& id, int16_t owner, int32_t main, int16_t head = 10) {
        LotRecord lot;
        lot.LotId = id;
        lot.OwnerAccount = owner;
        lot.MainInfoRecord = main;
        lot.HeadOnHand = head;
        yard.PutLot(n, lot);
    }
    void Account(int16_t n, const std::string& name, const std::string& address = "") {
        AccountRecord a;
        a.AccountId = PadRight(std::to_string(n), 4);
        a.AccountName = PadRight(name, 32);
        a.AccountAddress1 = PadRight(address, 32);
        Put(kAccountFile, n, a);
    }
    void Invoice(int32_t info, int32_t number) { Put(kLotStatFile, info, InvoiceStatRecord(number)); }
    void Partnership(int16_t owner, const std::vector<int16_t>& partners) {
        std::vector<std::pair<int16_t, int16_t>> shares;
        // Every partner gets the same share of 2500, whatever the number of partners.
        for (int16_t account : partners) shares.emplace_back(account, 2500);
        yard.AddPartnership(owner, shares);
    }
    // A ration record linked to `next`.
    void Ration(int32_t n, int16_t ration, ThreeSlot amount, int32_t next, const FileLayout& file = kRationChainFile) {
        LotRationRecord r;
        r.RationNo = ration;
        r.RationQuantity = Slots(10, 2, 100);
        r.RationSecondQuantity = Slots(1, 0, 5);
        r.RationAmount = amount;
        r.ChainNext = next;
        r.ChainSelf = n;
        Put(file, n, r);
    }
};

struct Roll {
    Recorded amounts;
    LotRoller roller;
    GuardedSteps step{Fail};
    // amounts is declared before roller, so it is already built when the roller takes it as its
    // destination.
    Roll(const LotYard& y, bool interface_on, const RollEdition& edition = kLedgerEdition)
        : roller(y.folder, edition, {"03-31-11", interface_on}, amounts) {}
    void Lot(int n) {
        ASSERT_TRUE(roller.RollLot(n, step));
    }
};

}  // namespace corvane::testing
