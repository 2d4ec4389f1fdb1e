// Runs the makeyard command and opens what it wrote the way the programs do: through the key
// lists, slot indexes and record routines, the settings files and the ledger files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "common/commodity/commodity_activity.h"
#include "common/settings/company_name.h"
#include "common/settings/default_printer.h"
#include "common/commodity/current_records.h"
#include "common/text/day_numbers.h"
#include "common/ledger/journal_files.h"
#include "common/ledger/ledger_accounts.h"
#include "common/text/lenient_dates.h"
#include "periodclose_core/close/period_checks.h"
#include "platform/files/record_file.h"
#include "support/demo_yard.h"
#include "support/raw_bytes.h"
#include "support/temp_folder.h"

// The test's own environment, handed to posix_spawn so makeyard runs with the same variables as
// the test.
extern char** environ;

namespace corvane {
namespace {

// What one makeyard run left behind. The status stays -1 when the spawn fails or the child does
// not exit normally, so it never matches a real exit code.
struct MakeyardRun {
    int status = -1;
    std::string errors;
};

// Runs makeyard with the arguments; its standard error is kept.
MakeyardRun RunMakeyard(const std::vector<std::string>& args) {
    // The standard error file lives in a scratch folder and is read back before the function
    // returns.
    TempFolder scratch;
    const std::string error_file = scratch.path() + "stderr.txt";
    std::vector<std::string> all = {MAKEYARD_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // a.data() gives the non-const char* that argv needs. The pointers aim into `all`, which is
    // not changed again before the spawn, so they stay valid.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is thrown away; only standard error is captured, and the file is truncated
    // for each run.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    MakeyardRun run;
    // If posix_spawn fails, nothing is waited for, and the errors come from whatever the file
    // holds. When the file was never created, that is an empty string.
    if (posix_spawn(&pid, MAKEYARD_PATH, &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        // A child ended by a signal reports -1, so a test expecting 0, 1 or 2 fails instead of
        // reading a bogus exit code.
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(error_file);
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

// Counts the records of the given length, opening the file read-only and shared, as a program
// reading alongside others would.
int64_t Records(const std::string& path, int length) {
    RecordFile f(path, length, Access::Read, Share::Shared);
    return f.RecordCount();
}

// Fixed-width fields are padded with spaces or NULs; both are stripped from the end only, so
// leading blanks survive.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// Everything a ticket save keeps must agree with the tickets, and every key must be found
// through its index.
void CheckYard(const std::string& folder, const DemoYardSummary& expected) {
    // Checks that every total a ticket save keeps matches the tickets, and that every key can be
    // found through its index.
    CurrentRecords cur;
    EXPECT_GE(Records(folder + "CONTLIST.DAT", 256), 60);
    EXPECT_EQ(Records(folder + "TICKLIST.DAT", 256), 500);
    EXPECT_EQ(Records(folder + "TICKET.DAT", 164), expected.tickets);
    EXPECT_EQ(Records(folder + "DATEMAST.DAT", 8), 3);
    // The stored name is passed through ScrambleCompanyName before it is compared, and the
    // comparison is against the readable name.
    EXPECT_EQ(Trimmed(ScrambleCompanyName(RawText(
                  RecordFile(folder + "MASTER.DAT", 30, Access::Read, Share::Shared).Get(1), 1, 30))),
              "HIGH PLAINS CATTLE FEEDERS");

    LoadCommodityList(folder, cur);
    LoadContractList(folder, cur);
    // The key list grows by 5 per commodity plus one extra 5. For example, 4 commodities give 25.
    EXPECT_EQ(cur.CommodityKeyList.size(), 5u * (expected.commodities + 1));
    EXPECT_EQ(cur.ContractKeyList.size(), 10u * (expected.contracts + 1));

    // Running totals keyed by contract, vendor, shipper or commodity slot. They are filled from
    // the tickets and then compared with what each record stores.
    std::map<int, int64_t> contract_cost, contract_quantity, contract_freight;
    std::map<int, int64_t> vendor_net, vendor_open, shipper_freight;
    std::map<int, double> received, received_in_period;
    // Only tickets dated on or after this day count toward the current period's purchases in
    // received_in_period.
    const int32_t period_start = JulianDay(kDemoPeriodStart);
    int32_t highest = 0;
    for (int slot = 1; slot <= expected.tickets; ++slot) {
        cur.TicketSlot = slot;
        GetTicket(folder, cur);
        const TicketRecord t = cur.CurTicket;
        std::string number = Trimmed(t.TicketNo), none;
        int found = 0, mode = 0;
        // Looks the ticket's trimmed number up through the index. It must lead back to the very
        // slot the ticket was read from.
        FindTicketSlot(folder, found, number, mode, 0, none);
        ASSERT_EQ(found, slot) << t.TicketNo;
        // The highest ticket number seen is checked later against the next-ticket counter.
        highest = std::max(highest, std::stoi(number));

        int contract = 0;
        std::string key = t.ContractId;
        // Each ticket must name an existing contract whose commodity and vendor are the ticket's
        // own.
        FindContractSlot(folder, mode, key, contract, 0);
        ASSERT_GT(contract, 0) << t.ContractId;
        cur.ContractSlot = contract;
        GetContract(folder, cur);
        EXPECT_EQ(cur.CurContract.CommodityId, t.CommodityId);
        EXPECT_EQ(cur.CurContract.VendorId, t.VendorId);
        const int commodity = FindListSlot(cur.CommodityKeyList, t.InventoryNo);
        ASSERT_GT(commodity, 0) << t.InventoryNo;
        const int vendor = FindVendorRecord(folder, t.VendorId);
        ASSERT_GT(vendor, 0) << t.VendorId;
        // A ticket with a blank shipper must carry no freight. Otherwise its freight is added to
        // that shipper's total.
        if (Trimmed(t.ShipperId).empty()) {
            EXPECT_EQ(t.FreightCost, 0);
        } else {
            const int shipper = FindShipperRecord(folder, t.ShipperId);
            ASSERT_GT(shipper, 0) << t.ShipperId;
            shipper_freight[shipper] += t.FreightCost;
        }
        // Derived fields must hold exactly. For example, a gross of 62480 and a tare of 21360 give
        // a net weight of 41120.
        EXPECT_EQ(t.NetToSupplier, t.CommodityCost - t.CheckoffAmount);
        EXPECT_EQ(t.NetWeight, t.GrossWeight - t.TareWeight);
        contract_cost[contract] += t.CommodityCost;
        contract_quantity[contract] += t.ShrunkWeightPay;
        contract_freight[contract] += t.FreightCost;
        vendor_net[vendor] += t.NetToSupplier;
        // What is still owed to a vendor is the ticket's net less the amount already paid on it.
        vendor_open[vendor] += t.NetToSupplier - t.AmountPaid;
        received[commodity] += t.ShrunkWeightInv;
        if (t.TicketDate >= period_start) received_in_period[commodity] += t.ShrunkWeightInv;
    }

    // Each contract's delivered cost, quantity and freight must equal the sum over its tickets.
    for (auto [slot, cost] : contract_cost) {
        cur.ContractSlot = slot;
        GetContract(folder, cur);
        EXPECT_EQ(cur.CurContract.DeliveredCost, cost);
        EXPECT_EQ(cur.CurContract.DeliveredQuantity, contract_quantity[slot]);
        EXPECT_EQ(cur.CurContract.DeliveredFreight, contract_freight[slot]);
        // A contract of type "D" is measured in cost and any other type in quantity. Either way
        // something must be left, so no demo contract is over-delivered.
        const int64_t left = cur.CurContract.ContractAmount -
                             (cur.CurContract.ContractType == "D" ? cur.CurContract.DeliveredCost : cur.CurContract.DeliveredQuantity);
        EXPECT_GT(left, 0) << cur.CurContract.ContractId;
    }
    // A vendor's year-to-date amount is the sum of its tickets' nets, and its outstanding amount
    // is the unpaid part of those nets.
    for (auto [slot, net] : vendor_net) {
        cur.VendorRecNo = slot;
        GetVendor(folder, cur);
        EXPECT_EQ(cur.CurVendor.YtdAmount, net);
        EXPECT_EQ(cur.CurVendor.Outstanding, vendor_open[slot]);
    }
    // Outstanding equals the whole freight, so the yard holds no freight payments.
    for (auto [slot, freight] : shipper_freight) {
        cur.ShipperRecNo = slot;
        GetShipper(folder, cur);
        EXPECT_EQ(cur.CurShipper.ShipperYtdFreight, freight);
        EXPECT_EQ(cur.CurShipper.ShipperOutstanding, freight);
    }

    // Inventory and the activity chains against the tickets.
    RecordFile months(folder + "MONTHTRL.DAT", 128, Access::Read, Share::Shared);
    // Each record of both activity files names a commodity and a quantity at fixed offsets. The
    // quantities are summed per commodity, one map per file.
    RecordFile days(folder + "DYRATCOM.DAT", 48, Access::Read, Share::Shared);
    std::map<int, double> month_total, day_total;
    for (int64_t n = 1; n <= months.RecordCount(); ++n) {
        std::string node = months.Get(n);
        month_total[RawInteger(node, 10)] += RawDouble(node, 28);
    }
    for (int64_t n = 1; n <= days.RecordCount(); ++n) {
        std::string node = days.Get(n);
        day_total[RawInteger(node, 3)] += RawLong(node, 17);
    }
    // For every commodity received, purchases cover only the period, inventory is base plus
    // purchases, and both activity files add up to all of its tickets.
    for (auto [commodity, quantity] : received) {
        cur.CommodityNo = commodity;
        GetCommodity(folder, cur);
        EXPECT_DOUBLE_EQ(cur.CurCommodity.PurchasedQuantity[0], received_in_period[commodity]);
        EXPECT_DOUBLE_EQ(cur.CurCommodity.InventoryQuantity, cur.CurCommodity.BaseQuantity + cur.CurCommodity.PurchasedQuantity[0]);
        EXPECT_DOUBLE_EQ(month_total[commodity], quantity) << commodity;
        EXPECT_DOUBLE_EQ(day_total[commodity], quantity) << commodity;
    }

    // The next-ticket counter must follow the highest number. For example, a highest of 1150 gives
    // 1151.
    GetNextTicket(folder, cur);
    EXPECT_EQ(cur.NextTicketRec.NextTicket, highest + 1);
    // Searching with an empty number yields the first free slot, which must come right after the
    // last ticket.
    int room = 0, mode = 0;
    std::string empty, none;
    FindTicketSlot(folder, room, empty, mode, 0, none);
    EXPECT_EQ(room, expected.tickets + 1);

    // The ledger side: the folder, its chart and the fixed accounts.
    const std::string ledger = LedgerFolder(folder);
    EXPECT_TRUE(std::filesystem::is_directory(ledger));
    const std::string chart = ReadChartKeyList(ledger);
    const LedgerAccountTable fixed = LoadLedgerAccounts(folder);
    // These entries of the fixed account table must each be usable and present in the chart. Entry
    // 1 must also be on the cash account list.
    for (int k : {1, 4, 6, 18, 19}) {
        EXPECT_TRUE(IsUsableLedgerAccount(fixed[k])) << k;
        EXPECT_GT(ChartIndex(chart, fixed[k]), 0) << k;
    }
    EXPECT_TRUE(IsCashAccount(ReadCashAccountList(ledger), ChartIndex(chart, fixed[1])));
    EXPECT_TRUE(IsUsableLedgerAccount(CommodityLedgerAccount(folder, 1, 1)));
}

// Both sizes are built with the same seed, and each yard is opened as the programs open it.
TEST(Makeyard, WritesAYardThatTheProgramsOpen) {
    const struct {
        const char* size;
        DemoYardSummary expected;
    } cases[] = {
        {"small", {4, 8, 6, 3, 150}},
        {"large", {12, 300, 120, 25, 5000}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const std::string folder = dir.path() + "yard/";
        MakeyardRun run = RunMakeyard({folder, "--seed", "5", "--size", c.size});
        ASSERT_EQ(run.status, 0) << run.errors;
        CheckYard(folder, c.expected);
    }
}

// Folders a and b share seed 7 and must match byte for byte in every file. Folder c uses seed 8
// and must differ, so the seed really drives the output.
TEST(Makeyard, TheSameSeedGivesTheSameBytes) {
    TempFolder dir;
    for (const char* name : {"a", "b", "c"}) {
        // The names are compared as strings; comparing the char pointers directly would test their
        // addresses.
        const char* seed = std::string(name) == "c" ? "8" : "7";
        ASSERT_EQ(RunMakeyard({dir.path() + name, "--seed", seed}).status, 0);
    }
    namespace fs = std::filesystem;
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path() + "a")) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), dir.path() + "a");
        EXPECT_EQ(bytes(entry.path()), bytes(fs::path(dir.path() + "b") / relative)) << relative;
        ++files;
    }
    // A minimum count, so the byte comparison cannot pass by walking an empty or near-empty
    // folder.
    EXPECT_GT(files, 20);
    EXPECT_NE(bytes(dir.path() + "a/TICKET.DAT"), bytes(dir.path() + "c/TICKET.DAT"));
}

// The demo's yard prints on the demo's own queue: --printer makes it the default printer,
// first of the list.
TEST(Makeyard, NamesTheDefaultPrinterWhenAsked) {
    // Without --printer, the default device is "yard-office". With it, the named queue sits at
    // index "0", and PRINTERS.DAT holds exactly two entries.
    TempFolder dir;
    ASSERT_EQ(RunMakeyard({dir.path() + "plain"}).status, 0);
    ASSERT_EQ(RunMakeyard({dir.path() + "demo", "--printer", "Corvane-Demo"}).status, 0);
    EXPECT_EQ(ReadDefaultPrinter(dir.path() + "plain/").device, "yard-office");
    const DefaultPrinterValues demo = ReadDefaultPrinter(dir.path() + "demo/");
    EXPECT_EQ(demo.device, "Corvane-Demo");
    EXPECT_EQ(demo.index, "0");
    EXPECT_EQ(std::filesystem::file_size(dir.path() + "demo/PRINTERS.DAT"), 2u * kDefaultPrinterLength);
}

// The folder already holds a TICKET.DAT, so it is not empty. Usage errors exit with 2 and the
// refused folder with 1, and neither may create "new" or touch the existing file.
TEST(Makeyard, RefusesBadArgumentsAndNeverWritesIntoAFolderInUse) {
    TempFolder dir;
    {
        std::ofstream(dir.path() + "TICKET.DAT") << "precious";
    }
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{}, 2, "no folder given"},
        {{dir.path() + "new", "--size", "huge"}, 2, "the size must be small or large"},
        {{dir.path() + "new", "--seed", "-4"}, 2, "the seed must be a whole number"},
        {{dir.path() + "new", "--seed"}, 2, "--seed needs a value"},
        {{dir.path() + "new", "--colour"}, 2, "unknown option --colour"},
        {{dir.path() + "new", "--printer", std::string(33, 'P')}, 2, "the printer's name must be 1 to 32 characters"},
        {{dir.path()}, 1, "is not empty; give a new or empty folder"},
    };
    for (const auto& c : cases) {
        MakeyardRun run = RunMakeyard(c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "new"));
    std::ifstream in(dir.path() + "TICKET.DAT");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "precious");
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Reads a whole file as binary. A file that cannot be opened yields an empty string.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Records 2 and 3 of DATEMAST.DAT hold the current period's start and end, 8 characters each.
void SetPeriod(const std::string& folder, const std::string& start, const std::string& end) {
    RecordFile dates(folder + "DATEMAST.DAT", 8, Access::ReadWrite, Share::Shared);
    dates.Put(2, start);
    dates.Put(3, end);
}

// The stand-in for the daily feeding programs marks exactly the days of the current period
// (here the one a close of the demo yard stores), the way the period close checks them, and
// leaves the days of earlier periods as they were; a second run changes nothing.
TEST(Makeyard, DaysFedMarksTheCurrentPeriodsDaysUpdatedAndNothingElse) {
    TempFolder dir;
    const std::string yard = dir.path() + "yard/";
    ASSERT_EQ(RunMakeyard({yard}).status, 0);
    SetPeriod(yard, "04-01-11", "04-30-11");
    // The calendar keeps 9 bytes per day, and day n sits at byte (n-1)*9. For example, day 10
    // starts at byte 81.
    const int16_t first = DayNumberLenient("04-01-11"), last = DayNumberLenient("04-30-11");
    const std::string before = FileBytes(yard + "CALENDAR.DAT");
    // Before the run, the calendar must not yet reach the period's first day, so the run has to
    // extend the file itself.
    ASSERT_LT(before.size(), static_cast<size_t>(first) * 9);
    ASSERT_FALSE(PeriodDaysUpdated(yard, first, last));
    // LOTDATA.DAT and DATEMAST.DAT are joined into one snapshot so that a single comparison shows
    // neither was touched.
    const std::string others_before = FileBytes(yard + "LOTDATA.DAT") + FileBytes(yard + "DATEMAST.DAT");

    MakeyardRun run = RunMakeyard({"--days-fed", yard});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(PeriodDaysUpdated(yard, first, last));
    const std::string after = FileBytes(yard + "CALENDAR.DAT");
    // After the run the file ends exactly at the period's last day, and every byte before the old
    // end is unchanged.
    EXPECT_EQ(after.size(), static_cast<size_t>(last) * 9);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.substr(static_cast<size_t>(first - 1) * 9, 9), "04-01-11Y");
    EXPECT_EQ(FileBytes(yard + "LOTDATA.DAT") + FileBytes(yard + "DATEMAST.DAT"), others_before);

    // A second run must be a no-op: the calendar comes out byte-identical.
    ASSERT_EQ(RunMakeyard({"--days-fed", yard}).status, 0);
    EXPECT_EQ(FileBytes(yard + "CALENDAR.DAT"), after);
}

// It writes nothing where it cannot stand in: no data folder, no current period, a period that
// ends before it starts, or a calendar another program reads with writers locked out (as a
// close reads it).
TEST(Makeyard, DaysFedRefusesAndWritesNothingWhereItCannotMark) {
    TempFolder dir;
    const std::string yard = dir.path() + "yard/";
    ASSERT_EQ(RunMakeyard({yard}).status, 0);
    std::filesystem::create_directory(dir.path() + "empty");
    // Each refusal below must leave the calendar byte-identical to this snapshot.
    const std::string calendar = FileBytes(yard + "CALENDAR.DAT");

    const struct {
        std::vector<std::string> args;
        const char* start;
        const char* end;
        bool held;
        int status;
        const char* message;
    } cases[] = {
        {{"--days-fed"}, "03-01-11", "03-31-11", false, 2, "--days-fed takes one folder"},
        {{"--days-fed", dir.path() + "none"}, "03-01-11", "03-31-11", false, 2, "is not a folder"},
        {{"--days-fed", dir.path() + "empty"}, "03-01-11", "03-31-11", false, 1, "not a data folder"},
        {{"--days-fed", yard}, "        ", "        ", false, 1, "holds no current period"},
        {{"--days-fed", yard}, "04-30-11", "04-01-11", false, 1, "ends (04-01-11) before it starts"},
        {{"--days-fed", yard}, "04-01-11", "04-30-11", true, 1, "another program has CALENDAR.DAT open"},
    };
    for (const auto& c : cases) {
        // The period is written even for cases that never reach the yard. The last case's valid
        // period isolates the lock as the only cause of refusal.
        SetPeriod(yard, c.start, c.end);
        std::optional<RecordFile> reader;
        // The reader keeps writers locked out for the whole run. It is destroyed at the end of the
        // iteration, so later cases find the calendar free.
        if (c.held) reader.emplace(yard + "CALENDAR.DAT", 9, Access::Read, Share::LockWrite);
        MakeyardRun run = RunMakeyard(c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(FileBytes(yard + "CALENDAR.DAT"), calendar) << c.message;
    }
    // Refusing a folder that is not a data folder must leave it empty as well.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "empty"));
}

}  // namespace
}  // namespace corvane
