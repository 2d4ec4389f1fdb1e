// Vendor payments on a full yard: the open-ticket list that the ticket field builds each time it
// gets the focus (14,000 tickets on file, one in ten the vendor's, all open), and the Ok of a
// payment of the largest size (250 tickets) posted to the journal with its check queued.
#include <benchmark/benchmark.h>

#include "common/commodity/current_records.h"
#include "common/commodity/ticket_files.h"
#include "common/ledger/ledger_accounts.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"
#include "vendorpay_core/open_tickets.h"
#include "vendorpay_core/payment_posting.h"

namespace corvane {
namespace {

constexpr int kVendors = 10;

const std::string& FullPaymentYard() {
    static TempFolder dir;
    static const bool built = [] {
        YardBuilder yard(dir.path());
        yard.StandardSettings();
        yard.AddCommodity(MakeCommodity("CORN", "YELLOW CORN"));
        for (int v = 0; v < kVendors; ++v) yard.AddVendor(MakeVendor("V" + std::to_string(v), "VENDOR"));
        for (int s = 1; s <= kTicketSlots; ++s) {
            TicketRecord t = MakeTicket(std::to_string(100000 + s));
            t.VendorId = "V" + std::to_string(s % kVendors) + std::string(6, ' ');
            t.CommodityId = "CORN";
            t.CommodityCost = 1000000;
            t.NetToSupplier = 1000000;
            yard.PutTicketAt(s, t);
        }
        std::vector<std::string> fixed(25, "");
        fixed[0] = "101000";
        fixed[5] = "140000";
        yard.LedgerAccounts(fixed);
        yard.CommodityAccounts(1, {"130000", "131000", "132000"});
        LedgerSetup ledger;
        ledger.chart = {"101000", "131000", "140000"};
        ledger.cash = {"101000"};
        yard.Ledger(ledger);
        CheckLayout check;
        check.stub_lines = 21;
        check.check_lines = 12;
        check.fields[4] = {5, 6};
        yard.CheckFormat(check);
        yard.CheckPrinterCodes({});
        return true;
    }();
    (void)built;
    return dir.path();
}

void BM_OpenTicketListOfAVendorInAFullIndex(benchmark::State& state) {
    const std::string& folder = FullPaymentYard();
    for (auto _ : state) {
        const auto rows = BuildOpenTicketList(folder, "V3      ", 1000, OpenTicketRule::NetToSupplierDue);
        if (rows.size() != kTicketSlots / kVendors) state.SkipWithError("wrong number of open tickets");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_OpenTicketListOfAVendorInAFullIndex)->Unit(benchmark::kMillisecond);

void BM_OkOfA250TicketPayment(benchmark::State& state) {
    const std::string& folder = FullPaymentYard();
    CurrentRecords cur;
    LoadCommodityList(folder, cur);
    PaymentRequest r;
    r.folder = folder;
    r.commodity_key_list = cur.CommodityKeyList;
    r.vendor_slot = 4;  // V3
    r.vendor_key = "V3      ";
    for (int i = 0; i < kMaxPaymentTickets; ++i) {
        const int slot = 3 + kVendors * i;
        // Each ticket as its look-up reads it: the benchmark runs again over what its earlier
        // runs paid.
        cur.TicketSlot = slot;
        GetTicket(folder, cur);
        r.entries.push_back({std::to_string(100000 + slot) + "  ", slot, 1.0, cur.CurTicket.AmountPaid});
    }
    r.payment_amount = kMaxPaymentTickets;
    r.check_text = "5000";
    r.date_text = "03-17-2011";
    r.system_record = std::string(256, ' ');
    r.system_record[kInterfaceFlag - 1] = 'Y';
    r.system_record[kCheckQueueFlag - 1] = 'Y';
    r.fixed_accounts = LoadLedgerAccounts(folder);
    r.print_voucher = true;
    for (auto _ : state) {
        const PaymentOutcome outcome = ApplyPayment(r);
        if (outcome.refusal) state.SkipWithError(outcome.refusal->prompt.c_str());
        benchmark::DoNotOptimize(outcome);
        // The next payment of the same tickets is entered from them as this one left them: a
        // ticket's amount paid that changed since its look-up is refused, never paid again.
        for (PaymentEntry& e : r.entries) e.paid_when_looked_up += 100;
    }
}
BENCHMARK(BM_OkOfA250TicketPayment)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
