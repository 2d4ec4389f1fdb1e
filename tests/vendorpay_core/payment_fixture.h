#pragma once
// The vendor payment program of either edition on a small yard written by the yard builder,
// driven headless with scenario lines, printing to recorded print services.
//
// The yard (processing date 03-17-11):
//   commodities 1 CORN, 2 MILO; COMMACCT.DAT: CORN pays on 131000, MILO's account is "13400 "
//   (not six digits, so the fixed account 6, 140000, takes its place);
//   vendor AGRI (slot 1) "AGRI SUPPLY", 100 MAIN ST, DODGE CITY, KS 67801, owed 500.00,
//   year-to-date paid 10.00, period paid 5.00; vendor BOB (slot 2);
//   tickets 2001 (AGRI, CORN, due 119.00 of 120.00 with 1.00 check-off), 2002 (AGRI, MILO,
//   due 60.00), 2003 (BOB, CORN, due 80.00);
//   ledger: fixed account 1 is the cash account 101000; chart 101000, 131000, 140000;
//   a check layout of 12 check lines and 21 stub lines; QLEDGACT.DAT and QCOMMACT.DAT names.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "common/commodity/current_records.h"
#include "common/text/day_numbers.h"
#include "platform/files/record_file.h"
#include "platform/forms/driver.h"
#include "platform/forms/scenario.h"
#include "platform/print/recording_print_services.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"
#include "vendorpay_core/vendor_payment.h"

namespace corvane::testing {

inline TicketRecord PaymentTicket(const std::string& number, const std::string& vendor, const std::string& commodity,
                                  int32_t cost, int32_t checkoff) {
    TicketRecord t = MakeTicket(number);
    t.TicketDate = JulianDay("03-01-11");
    t.ContractId = "C100     ";
    t.CommodityId = commodity;
    t.VendorId = vendor;
    t.NetWeight = 560000;
    t.ShrunkWeightPay = 550000;
    t.CostPerUnit = 32500;
    t.CommodityCost = cost;
    t.CheckoffAmount = checkoff;
    t.NetToSupplier = cost - checkoff;
    return t;
}

inline CheckLayout PaymentCheckLayout() {
    CheckLayout check;
    check.stub_lines = 21;
    check.check_lines = 12;
    check.fields[1] = {3, 62};
    check.fields[2] = {3, 76};
    check.fields[3] = {6, 70};
    check.fields[4] = {5, 6};
    check.fields[5] = {7, 10};
    check.fields[7] = {8, 10};
    check.fields[8] = {9, 10};
    return check;
}

inline std::string PaymentPad(const std::string& text, size_t n) {
    std::string out = text.substr(0, n);
    out.resize(n, ' ');
    return out;
}

inline void BuildPaymentYard(YardBuilder& yard, char interfaced = 'Y', char queue = 'Y') {
    yard.StandardSettings();
    SystemSettings system;
    system.InterfaceFlag = interfaced;
    system.CheckQueueFlag = queue;
    system.VoucherCode = "KS01";
    yard.System(system);
    yard.AddCommodity(MakeCommodity("CORN", "YELLOW CORN"));
    yard.AddCommodity(MakeCommodity("MILO", "MILO"));
    VendorRecord agri = MakeVendor("AGRI", "AGRI SUPPLY");
    agri.VendorAddress = PaymentPad("100 MAIN ST", 32);
    agri.VendorCityStateZip = PaymentPad("DODGE CITY, KS 67801", 32);
    agri.Outstanding = 50000;
    agri.YtdPaid = 1000;
    agri.PtdPaid = 500;
    yard.AddVendor(agri);
    yard.AddVendor(MakeVendor("BOB", "BOB'S GRAIN"));
    yard.AddTicket(PaymentTicket("2001", "AGRI    ", "CORN", 12000, 100));
    yard.AddTicket(PaymentTicket("2002", "AGRI    ", "MILO", 6000, 0));
    yard.AddTicket(PaymentTicket("2003", "BOB     ", "CORN", 8000, 0));
    std::vector<std::string> fixed(25, "");
    fixed[0] = "101000";
    fixed[5] = "140000";
    yard.LedgerAccounts(fixed);
    yard.CommodityAccounts(1, {"130000", "131000", "132000"});
    yard.CommodityAccounts(2, {"133000", "13400 ", "135000"});
    LedgerSetup ledger;
    ledger.chart = {"101000", "131000", "140000"};
    ledger.cash = {"101000"};
    yard.Ledger(ledger);
    yard.CheckFormat(PaymentCheckLayout());
    yard.CheckPrinterCodes({"", "", "", "", "", "", "\x1b" "E", "\x1b" "F"});
    std::vector<std::string> quicken(25, "");
    quicken[0] = "Farm Checking";
    yard.QuickenAccounts(quicken);
    yard.QuickenCommodityAccounts(1, {"Inventory:Corn", "Grain Purchases:Corn", "Sales:Corn"});
    yard.QuickenCommodityAccounts(2, {"Inventory:Milo", "Grain Purchases:Milo", "Sales:Milo"});
}


// The payment yard above in a fresh folder, with an application on it and recorded print
// services that know the printer "yard-office": for tests that drive the program through a
// session of their own (headless or in the Qt windows).
struct PaymentYardApp {
    PaymentYardApp() : yard(dir.path()) {
        BuildPaymentYard(yard);
        printers.SetPrinters({"yard-office"});
        app.SetDataFolder(dir.path());
    }
    ~PaymentYardApp() { CloseAllFiles(); }
    TempFolder dir;
    YardBuilder yard;
    ScopedRecordingPrintServices printers;
    Application app;
};

class PaymentTest : public ::testing::Test {
protected:
    PaymentTest() : yard(dir.path()) {
        app.SetDataFolder(dir.path());
        printers.SetPrinters({"yard-office"});
        printers.SetDefaultPrinter("yard-office");
    }
    ~PaymentTest() override {
        CloseAllFiles();
    }

    void BuildYard(char interfaced = 'Y', char queue = 'Y') { BuildPaymentYard(yard, interfaced, queue); }

    static std::string PadTo(const std::string& text, size_t n) {
        std::string out = text.substr(0, n);
        out.resize(n, ' ');
        return out;
    }

    // Runs script lines on the program; the first call starts it. Fails the test when a line or
    // an expectation fails.
    void Run(const std::string& lines, const PaymentEdition& edition = kLedgerPayments) {
        if (!program) program = std::make_unique<VendorPayment>(app, edition);
        std::istringstream in(lines);
        std::ostringstream out;
        const bool ok = started_ ? RunScenario(driver, in, out, nullptr, false)
                                 : RunScenario(driver, in, out, [this] { program->Start(); }, false);
        started_ = true;
        EXPECT_TRUE(ok) << out.str();
    }

    // The walk of a whole payment up to the Ok: vendor AGRI, amount, check, the tickets with
    // the amounts typed over the proposals ("" keeps the proposal).
    // A ticket of the walk: its number, the amount typed ("" keeps the proposal), and the title
    // of the message box that booking it shows ("" for none).
    struct Paid {
        std::string ticket, amount, message;
    };
    static std::string PaymentLines(const std::string& amount, const std::vector<Paid>& tickets,
                                     const std::string& check = "7001") {
        std::string s = "type txtVch V1\nkey Enter\ntype txtId AGRI\nkey Enter\ntype txtAmnt " + amount +
                        "\nkey Enter\ntype txtCheck " + check + "\nkey Enter\nkey Enter\n";
        for (const Paid& t : tickets) {
            s += "type txtTck " + t.ticket + "\nkey Enter\n";
            if (!t.amount.empty()) s += "type txtDtck " + t.amount + "\n";
            if (!t.message.empty()) s += "answer OK\n";
            s += "key Enter\n";
            if (!t.message.empty()) s += "expect-msg \"" + t.message + "\"\n";
        }
        return s;
    }

    // Whether the last boxes are the error trap's `error` and the word that the payment of
    // voucher V1 was not saved, as an Ok the trap ends shows them.
    static bool NotSavedAfter(const std::vector<ShownBox>& boxes, const std::string& error) {
        return boxes.size() >= 2 && boxes[boxes.size() - 2].prompt == error &&
               boxes.back().title == "PAYMENT NOT SAVED" &&
               boxes.back().prompt ==
                   "Err....The payment of voucher V1 was not saved: nothing was written....Enter it again !!";
    }

    std::string Record(const std::string& file, int length, int64_t record) const {
        return yard.ReadRecordBytes(file, length, record);
    }
    std::string LedgerRecord(const std::string& file, int length, int64_t record) const {
        RecordFile f(yard.ledger_folder() + file, length, Access::Read, Share::Default);
        return f.Get(record);
    }
    int64_t LedgerRecords(const std::string& file, int length) const {
        RecordFile f(yard.ledger_folder() + file, length, Access::ReadWrite, Share::Default);
        return f.RecordCount();
    }

    TempFolder dir;
    YardBuilder yard;
    ScopedRecordingPrintServices printers;
    Application app;
    HeadlessDriver driver{app};
    std::unique_ptr<VendorPayment> program;
    bool started_ = false;
};

}  // namespace corvane::testing
