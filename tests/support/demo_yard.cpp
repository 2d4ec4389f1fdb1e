/*
 * Writes a deterministic demo yard into a folder through a YardBuilder: settings, ledger accounts,
 * check layout, commodities with dockage tables, vendors, shippers and contracts, then
 * date-ordered scale tickets, and finally hands the builder to WriteDemoLots for the lot side.
 * Every random value comes from one Dice seeded by the caller, drawn in a fixed order, so adding,
 * removing or reordering a draw changes every later figure for the same seed. Each ticket updates
 * the in-memory contract, commodity, vendor and shipper totals and posts commodity activity. The
 * period roll runs once, before the first ticket on or after the period start. UseOlderJournal
 * rewrites the journal header for 160-byte lines.
 */
#include "support/demo_yard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "common/commodity/commodity_activity.h"
#include "common/commodity/current_records.h"
#include "common/ledger/journal_files.h"
#include "common/text/day_numbers.h"
#include "support/demo_dice.h"
#include "support/demo_lots.h"
#include "support/yard_builder.h"
#include "platform/files/text_file.h"
#include "platform/runtime/mbf.h"

namespace corvane {
namespace {

// What a commodity is like: its pricing unit, price, moisture and the shape of its discounts.
struct CommodityKind {
    // Also serves as the commodity id, the ticket's inventory number and the prefix of contract
    // ids, such as "CORN-001".
    const char* id;
    const char* name;
    double unit_pounds;   // pounds per pricing unit (bushel, hundredweight or ton)
    double unit_cost;     // dollars per unit
    double markup;        // percent
    double base_moisture;  // percent; 0 for feeds that are not dried
    bool grain;           // moisture shrink and grade discounts apply
    float checkoff;       // dollars per unit the vendor pays to the commodity board
};

// Commodity number c uses kKinds[c - 1]. A small yard takes the first four and a large one all
// twelve, so the order here decides which kinds a small yard has.
constexpr CommodityKind kKinds[] = {
    {"CORN", "YELLOW CORN", 56, 3.95, 6, 15.5, true, 0.01f},
    {"SBM", "SOYBEAN MEAL 48%", 2000, 320, 5, 0, false, 0},
    {"HAY", "ALFALFA HAY", 2000, 110, 8, 0, false, 0},
    {"MILO", "MILO", 100, 6.80, 6, 14.0, true, 0.015f},
    {"DDGS", "DRY DIST GRAINS", 2000, 150, 5, 0, false, 0},
    {"WHT", "WHEAT", 60, 5.60, 6, 13.5, true, 0.02f},
    {"CSM", "COTTONSEED MEAL", 2000, 290, 5, 0, false, 0},
    {"SILG", "CORN SILAGE", 2000, 38, 10, 0, false, 0},
    {"MINR", "MINERAL PREMIX", 100, 28, 12, 0, false, 0},
    {"BARL", "BARLEY", 48, 4.10, 6, 14.5, true, 0.01f},
    {"OATS", "OATS", 32, 2.80, 6, 14.0, true, 0},
    {"MOLS", "CANE MOLASSES", 2000, 180, 7, 0, false, 0},
};

constexpr const char* kSurnames[] = {
    "HARTMAN", "OLSEN", "BECKER", "KRUEGER", "MILLER", "SCHMIDT", "LARSON", "WAGNER", "HOFFMAN",
    "REYES", "DUNBAR", "PRATT", "WHITLOCK", "GARNER", "STEIN", "CALDWELL", "FOSTER", "NOVAK",
};
constexpr const char* kVendorKinds[] = {"GRAIN", "FARMS", "FEED CO", "ELEVATOR", "COOP", "LAND & CATTLE"};
constexpr const char* kTowns[] = {
    "GARDEN CITY, KS 67846", "DODGE CITY, KS 67801", "LIBERAL, KS 67901", "SCOTT CITY, KS 67871",
    "ULYSSES, KS 67880", "GUYMON, OK 73942", "LAMAR, CO 81052", "HOLCOMB, KS 67851",
};
constexpr const char* kStreets[] = {"COUNTY ROAD", "HIGHWAY", "RURAL ROUTE", "MAIN ST", "MILL RD"};

// A dockage scan: the rate of the first triple whose bounds hold, 0 when none does.
float ScanRate(const DockageTable& table, double value, bool inclusive_upper) {
    for (int t = 0; t < 9; ++t) {
        float from = table[1 + 3 * t], to = table[2 + 3 * t], rate = table[3 + 3 * t];
        if (from == 0 && to == 0) continue;
        if (value >= from && (inclusive_upper ? value <= to : value < to)) return rate;
    }
    return 0;
}

DockageTables GrainDockage() {
    DockageTables t;
    // Moisture points over the base: shrink percent of the net per point.
    const float pay[][3] = {{0.01f, 2.0f, 1.2f}, {2.01f, 4.0f, 1.3f}, {4.01f, 6.0f, 1.4f}, {6.01f, 12.0f, 1.5f}};
    // The inventory bounds start on the previous row's upper bound, so with the exclusive scan the
    // rows meet without a gap.
    const float inv[][3] = {{0.01f, 2.0f, 1.1f}, {2.0f, 4.0f, 1.2f}, {4.0f, 6.0f, 1.3f}, {6.0f, 12.0f, 1.4f}};
    // Test weight in pounds per bushel and foreign matter percent: discount per unit.
    const float test[][3] = {{40, 50, 0.10f}, {50, 52, 0.05f}, {52, 54, 0.03f}, {54, 55, 0.01f}};
    const float foreign[][3] = {{2, 3, 0.02f}, {3, 5, 0.05f}, {5, 100, 0.10f}};
    // Writes rows into consecutive triples from index 1. Triples past n stay zero and ScanRate
    // skips them.
    auto fill = [](DockageTable& table, const float (*rows)[3], int n) {
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < 3; ++k) table[1 + 3 * i + k] = rows[i][k];
        }
    };
    fill(t.pay, pay, 4);
    fill(t.inv, inv, 4);
    fill(t.test, test, 4);
    fill(t.foreign, foreign, 3);
    return t;
}

struct Party {
    int slot = 0;
    std::string id;
    std::string name;
};

}  // namespace

// Builds every record in memory, writes what each section needs as it goes, and writes contracts,
// vendors and shippers only after all tickets, so they carry final totals. The returned counts
// combine this side with the lot side's.
DemoYardSummary WriteDemoYard(const std::string& folder, uint32_t seed, YardSize size) {
    CurrentRecords cur;  // the activity posting reads the commodity into it
    const bool large = size == YardSize::Large;
    // The twelve-commodity limit of a large yard matches the size of kKinds.
    const int commodity_count = large ? 12 : 4;
    const int vendor_count = large ? 120 : 6;
    const int shipper_count = large ? 25 : 3;
    const int contract_count = large ? 300 : 8;
    const int ticket_count = large ? 5000 : 150;
    Dice dice(seed);

    YardBuilder yard(folder);
    yard.StandardSettings();
    SystemSettings system;
    system.InterfaceFlag = 'Y';
    system.CheckQueueFlag = 'Y';
    system.VoucherCode = "KS01";
    system.SummaryCommodities = "CORNSBM HAY ";
    yard.System(system);
    yard.Dates(kDemoProcessingDate, kDemoPeriodStart, kDemoPeriodEnd);

    // Ledger: the fixed accounts, three accounts per commodity, ration and fee accounts, and a
    // ledger folder whose chart holds them all with one bank account.
    std::vector<std::string> fixed(25);
    // Defaults run 601000, 602000 up to 625000. Indexes 0, 3, 5, 17 and 18 are then replaced with
    // named accounts.
    for (int i = 0; i < 25; ++i) fixed[i] = std::to_string(600000 + 1000 * (i + 1));
    fixed[0] = "101000";   // cash
    fixed[3] = "510000";   // commodity purchases
    fixed[5] = "201000";   // accounts payable
    fixed[17] = "520000";  // freight in
    fixed[18] = "215000";  // check-off payable
    yard.LedgerAccounts(fixed);
    LedgerSetup ledger;
    ledger.chart = fixed;
    // For commodity 2 this gives 140200, 500200 and 410200. Each set is also appended to the
    // ledger chart.
    for (int c = 1; c <= commodity_count; ++c) {
        std::array<std::string, 3> accounts = {std::to_string(140000 + 100 * c), std::to_string(500000 + 100 * c),
                                               std::to_string(410000 + 100 * c)};
        yard.CommodityAccounts(c, accounts);
        ledger.chart.insert(ledger.chart.end(), accounts.begin(), accounts.end());
    }
    // Ten entries per table: ration r takes 420000 + 100r, so r = 10 gives 421000, and fee f
    // likewise takes 430000 + 100f.
    for (int r = 1; r <= 10; ++r) yard.AccountTable("RATNACCT.DAT", 6, r, std::to_string(420000 + 100 * r));
    for (int f = 1; f <= 10; ++f) yard.AccountTable("FEEACCT.DAT", 6, f, std::to_string(430000 + 100 * f));
    // The single cash account is fixed[0].
    ledger.cash = {"101000"};
    // A journal without lines counts 0 in its header, which reads as 0 in either line format:
    // the first posting of either edition (165-byte lines, or the Quicken edition's 160-byte
    // lines) goes to record 2.
    ledger.line_count = 0;
    yard.Ledger(ledger);
    // The check layout of the queued checks: a 12-line check with its 21-line stub, the amount
    // in words framed by the printer's emphasis codes.
    CheckLayout check;
    check.stub_lines = 21;
    check.check_lines = 12;
    check.fields[1] = {3, 62};   // date
    check.fields[2] = {3, 76};   // check number
    check.fields[3] = {6, 70};   // amount in figures
    check.fields[4] = {5, 6};    // amount in words
    check.fields[5] = {7, 10};   // payee
    check.fields[7] = {8, 10};   // address
    check.fields[8] = {9, 10};   // city, state and zip
    yard.CheckFormat(check);
    yard.CheckPrinterCodes({"", "", "", "", "", "", "\x1b" "E", "\x1b" "F"});

    // Commodities with their dockage tables and an opening inventory.
    std::vector<CommodityRecord> commodities(commodity_count + 1);
    // Index 0 is left unused so that each index equals its commodity number.
    for (int c = 1; c <= commodity_count; ++c) {
        const CommodityKind& kind = kKinds[c - 1];
        CommodityRecord& r = commodities[c] = MakeCommodity(kind.id, kind.name);
        // Weight, cost and markup are held in ten-thousandths. For CORN: 56 gives 560000, 3.95
        // gives 39500, 6 gives 60000, and the price 3.95 × 1.06 = 4.187 gives 41870.
        r.UnitWeight = static_cast<int32_t>(std::lround(kind.unit_pounds * 10000));
        r.UnitCost = static_cast<int32_t>(std::lround(kind.unit_cost * 10000));
        r.MarkupPercent = static_cast<int32_t>(std::lround(kind.markup * 10000));
        r.UnitPrice = static_cast<int32_t>(std::lround(kind.unit_cost * (1 + kind.markup / 100) * 10000));
        // Grains are never fixed-price. The Chance draw is taken only for other feeds, so the kind
        // shapes the draw sequence.
        r.FixedPriceFlag = kind.grain ? "N" : (dice.Chance(0.3) ? "Y" : "N");
        const double pounds = dice.Between(20, 400) * 1000.0;
        // Quantities are in hundredths of a pound. The base starts equal to the inventory, so
        // nothing counts as purchased yet.
        r.InventoryQuantity = r.BaseQuantity = pounds * 100;
        r.InventoryValue = r.BaseCost = Cents(pounds / kind.unit_pounds * kind.unit_cost);
        yard.PutCommodityAt(c, r, kind.grain ? GrainDockage() : DockageTables{});
    }

    // Vendors (check-off rates for the grains they sell) and shippers.
    std::vector<VendorRecord> vendors(vendor_count + 1);
    for (int v = 1; v <= vendor_count; ++v) {
        std::string surname = kSurnames[(v - 1) % std::size(kSurnames)];
        // Surnames cycle every 18 vendors, and the three-digit suffix keeps ids apart: vendor 7 is
        // "LARSO007".
        std::string id = surname.substr(0, 5) + std::to_string(1000 + v).substr(1);
        VendorRecord& r = vendors[v] = MakeVendor(id, surname + " " + kVendorKinds[dice.Between(0, 5)]);
        r.VendorAddress = std::to_string(dice.Between(100, 9999)) + " " + kStreets[dice.Between(0, 4)] + " " +
                          std::to_string(dice.Between(1, 40));
        // Between's upper bound is inclusive, hence size minus one.
        r.VendorCityStateZip = kTowns[dice.Between(0, std::size(kTowns) - 1)];
        // Each byte holds a commodity number as a raw char, with zero bytes for unused slots, and
        // rates runs parallel. Every vendor gets the same list: a small yard yields commodities 1
        // and 4 with 0.01 and 0.015.
        std::string numbers(5, '\0');
        std::array<float, 5> rates{};
        int k = 0;
        for (int c = 1; c <= commodity_count && k < 5; ++c) {
            if (kKinds[c - 1].checkoff > 0) {
                numbers[k] = static_cast<char>(c);
                rates[k++] = kKinds[c - 1].checkoff;
            }
        }
        r.CommodityNumbers = numbers;
        r.CheckoffRates = CheckoffRatesText(rates);
    }
    std::vector<ShipperRecord> shippers(shipper_count + 1);
    for (int s = 1; s <= shipper_count; ++s) {
        // Stepping by 7 spreads shipper surnames differently from vendors: shipper 1 is
        // "WAGNTR01".
        std::string surname = kSurnames[(s * 7) % std::size(kSurnames)];
        ShipperRecord& r = shippers[s] =
            MakeShipper(surname.substr(0, 4) + "TR" + std::to_string(100 + s).substr(1), surname + " TRUCKING");
        r.ShipperAddress = std::to_string(dice.Between(100, 9999)) + " " + kStreets[dice.Between(0, 4)];
        r.ShipperCityStateZip = kTowns[dice.Between(0, std::size(kTowns) - 1)];
    }

    // Contracts: each with a vendor and a commodity, priced near the commodity's cost.
    std::vector<ContractRecord> contracts(contract_count + 1);
    std::vector<int> contract_commodity(contract_count + 1), contract_vendor(contract_count + 1);
    for (int k = 1; k <= contract_count; ++k) {
        // Commodities are assigned round-robin, so contract 5 of a four-commodity yard is
        // commodity 1. The vendor is random.
        const int c = 1 + (k - 1) % commodity_count;
        const int v = dice.Between(1, vendor_count);
        const CommodityKind& kind = kKinds[c - 1];
        contract_commodity[k] = c;
        contract_vendor[k] = v;
        ContractRecord& r = contracts[k] =
            MakeContract(std::string(kind.id) + "-" + std::to_string(1000 + k).substr(1), kind.id, vendors[v].VendorId);
        // The type later decides whether the contract amount is measured against delivered cost
        // (D) or delivered quantity (P).
        r.ContractType = dice.Chance(0.6) ? "D" : "P";
        r.ContractPrice = static_cast<int32_t>(std::lround(kind.unit_cost * dice.Real(0.94, 1.04) * 10000));
        // Unlike the commodity record, the contract keeps unit weight in hundredths.
        r.ContractUnitWeight = static_cast<int32_t>(std::lround(kind.unit_pounds * 100));
        r.BaseMoisture1 = r.BaseMoisture2 = static_cast<int32_t>(std::lround(kind.base_moisture * 100));
        r.BaseTestWeight = kind.grain ? 5400 : 0;
        r.OwnerId = "YARD";
        r.ContractRemarks = kind.grain ? "DELIVERED FEEDYARD, SCALE WEIGHTS" : "FOB FEEDYARD";
    }

    // Tickets from the first of the month before the period to the processing date, in date order.
    const int32_t first_day = JulianDay("02-01-11");
    const int32_t period_start = JulianDay(kDemoPeriodStart);
    const int32_t processing = JulianDay(kDemoProcessingDate);
    std::vector<int32_t> dates(ticket_count);
    // Dates are drawn uniformly and then sorted, so ticket numbers rise with date and the period
    // roll triggers at a single point.
    for (int32_t& d : dates) d = first_day + dice.Between(0, processing - first_day);
    std::sort(dates.begin(), dates.end());

    bool rolled = false;
    auto roll_period = [&] {
        // The period close at the start of the current period: what was received becomes the base.
        for (int c = 1; c <= commodity_count; ++c) {
            CommodityRecord& r = commodities[c];
            // The purchases gathered in index 0 so far are folded into the base. Index 0 then
            // restarts from index 1's value and index 1 is cleared.
            r.BaseQuantity = r.InventoryQuantity - r.PurchasedQuantity[1] + r.QuantityOut[1];
            r.BaseCost = r.InventoryValue - r.PurchasedCost[1] + r.CostOut[1];
            r.PurchasedQuantity = {r.PurchasedQuantity[1], 0};
            r.PurchasedCost = {r.PurchasedCost[1], 0};
            r.QuantityOut = {r.QuantityOut[1], 0};
            r.CostOut = {r.CostOut[1], 0};
            yard.PutCommodityRecord(c, r);
        }
        // Only period-to-date figures are cleared. Year-to-date and outstanding amounts carry
        // over.
        for (int v = 1; v <= vendor_count; ++v) vendors[v].PtdAmount = vendors[v].PtdPaid = 0;
        for (int s = 1; s <= shipper_count; ++s) shippers[s].ShipperPtdFreight = shippers[s].ShipperPtdPaid = 0;
        rolled = true;
    };

    // Advances only when a ticket is paid, and the voucher reuses the number, as in "AP5001".
    int check_number = 5001;
    for (int i = 0; i < ticket_count; ++i) {
        const int32_t date = dates[i];
        if (!rolled && date >= period_start) roll_period();
        const std::string date_text = DateText(date);
        // Commodity and vendor come from the chosen contract, so every ticket agrees with its
        // contract.
        const int k = dice.Between(1, contract_count);
        const int c = contract_commodity[k];
        const int v = contract_vendor[k];
        // s = 0 means no shipper and no freight. Between is drawn only after Chance succeeds.
        const int s = dice.Chance(0.8) ? dice.Between(1, shipper_count) : 0;
        const CommodityKind& kind = kKinds[c - 1];
        ContractRecord& contract = contracts[k];
        CommodityRecord& commodity = commodities[c];
        const DockageTables dockage = kind.grain ? GrainDockage() : DockageTables{};

        // Ticket ids start at 1001 in slot order, which NextTicket continues below.
        TicketRecord t = MakeTicket(std::to_string(1001 + i));
        t.TicketDate = date;
        t.ContractId = contract.ContractId;
        t.CommodityId = kind.id;
        t.VendorId = vendors[v].VendorId;
        if (s) t.ShipperId = shippers[s].ShipperId;
        t.InventoryNo = kind.id;

        const double gross = dice.Between(kind.grain ? 52000 : 30000, kind.grain ? 92000 : 60000);
        const double tare = dice.Between(26000, 33000);
        const double net = gross - tare;
        double pay = net, inv = net, discount = 0, moisture = 0, test = 0, foreign = 0;
        if (kind.grain) {
            // Moisture is rounded to tenths. When it is below base, over is negative, no rate
            // matches and no shrink is taken. For CORN at 18.3, over 2.8 gives a pay rate of 1.3
            // and an inventory rate of 1.2, so a net of 30000 pays on 28908 and stocks 28992.
            moisture = std::round(dice.Real(kind.base_moisture - 1.5, kind.base_moisture + 5) * 10) / 10;
            const double over = moisture - kind.base_moisture;
            const float pay_rate = ScanRate(dockage.pay, over, true);
            const float inv_rate = ScanRate(dockage.inv, over, false);
            if (pay_rate > 0) pay = std::round((100 - over * pay_rate) * net / 100);
            if (inv_rate > 0) inv = std::round((100 - over * inv_rate) * net / 100);
            test = std::round(dice.Real(51, 59) * 10) / 10;
            foreign = std::round(dice.Real(0.5, 4.5) * 10) / 10;
            // Discounts are dollars per unit: a test weight of 53.2 gives 0.03 and foreign matter
            // of 3.4 gives 0.05, for 0.08 in all. Test weights of 55 and above take none.
            discount = ScanRate(dockage.test, test, false) + ScanRate(dockage.foreign, foreign, false);
        }
        // Payment and check-off use the pay weight, while inventory uses the inventory weight.
        const double units = pay / kind.unit_pounds;
        const double cost_per_unit = contract.ContractPrice / 10000.0 - discount;
        const double cost = Cents(units * cost_per_unit) / 100;
        const double checkoff = Cents(units * kind.checkoff) / 100;
        // Freight is charged per hundred pounds of net at 18 to 45 cents: 30000 pounds at 30 cents
        // gives 90.00.
        const double freight = s ? Cents(net / 100 * dice.Between(18, 45) / 100.0) / 100 : 0;

        // Weights are stored in hundredths, cost per unit in ten-thousandths, and money in cents.
        t.GrossWeight = static_cast<int32_t>(gross * 100);
        t.TareWeight = static_cast<int32_t>(tare * 100);
        t.NetWeight = static_cast<int32_t>(net * 100);
        t.MoistureLevel = static_cast<int32_t>(std::lround(moisture * 100));
        t.ShrunkWeightPay = static_cast<int32_t>(pay * 100);
        t.ShrunkWeightInv = static_cast<int32_t>(inv * 100);
        t.TestWeight = static_cast<int32_t>(std::lround(test * 100));
        t.ForeignMatter = static_cast<int32_t>(std::lround(foreign * 100));
        t.CostPerUnit = static_cast<int32_t>(std::lround(cost_per_unit * 10000));
        t.CommodityCost = static_cast<int32_t>(Cents(cost));
        t.FreightCost = static_cast<int32_t>(Cents(freight));
        t.InvoiceNo = std::to_string(dice.Between(10000, 99999));
        t.CheckoffAmount = static_cast<int32_t>(Cents(checkoff));
        // The vendor is owed the cost less the check-off, which is non-zero only for grains.
        t.NetToSupplier = t.CommodityCost - t.CheckoffAmount;

        // The totals that the ticket save keeps.
        contract.DeliveredCost += t.CommodityCost;
        contract.DeliveredQuantity += t.ShrunkWeightPay;
        contract.DeliveredFreight += t.FreightCost;
        // Inventory value takes the landed cost, meaning commodity cost plus freight, while the
        // contract keeps them apart.
        const double landed = cost + freight;
        commodity.InventoryQuantity += inv * 100;
        commodity.InventoryValue += landed * 100;
        commodity.PurchasedQuantity[0] += inv * 100;
        commodity.PurchasedCost[0] += landed * 100;
        if (commodity.FixedPriceFlag != "Y") {
            const double quantity = commodity.BaseQuantity + commodity.PurchasedQuantity[0];
            // Cost in cents over quantity in hundredths of a pound is dollars per pound.
            // Multiplied by pounds per unit and by 10000, it returns to the stored scale. For
            // 56000 pounds of CORN worth 3950.00 this gives 56 × 395000 × 10000 / 5600000 = 39500.
            // An empty quantity divides by 1.
            commodity.UnitCost = static_cast<int32_t>(std::lround(
                commodity.UnitWeight / 10000.0 * (commodity.BaseCost + commodity.PurchasedCost[0]) * 10000 /
                (quantity == 0 ? 1 : quantity)));
            commodity.UnitPrice = static_cast<int32_t>(
                std::lround((1 + commodity.MarkupPercent / 1000000.0) * commodity.UnitCost + commodity.PriceAdder));
        }
        VendorRecord& vendor = vendors[v];
        vendor.YtdAmount += t.NetToSupplier;
        vendor.PtdAmount += t.NetToSupplier;
        vendor.Outstanding += t.NetToSupplier;
        if (s) {
            shippers[s].ShipperYtdFreight += t.FreightCost;
            shippers[s].ShipperPtdFreight += t.FreightCost;
            shippers[s].ShipperOutstanding += t.FreightCost;
        }
        // Older tickets are mostly paid, one check per ticket.
        const int32_t paid_on = date + dice.Between(7, 20);
        // Payments dated after the processing date are never made. Chance is drawn only when that
        // test passes.
        if (paid_on <= processing && dice.Chance(0.75)) {
            t.AmountPaid = t.NetToSupplier;
            t.DatePaid = paid_on;
            t.CheckNo = std::to_string(check_number);
            t.VoucherNo = "AP" + std::to_string(check_number++);
            vendor.YtdPaid += t.AmountPaid;
            // A ticket from the earlier period that is paid on or after the period start counts
            // toward the period's payments.
            if (paid_on >= period_start) vendor.PtdPaid += t.AmountPaid;
            vendor.Outstanding -= t.AmountPaid;
        }

        yard.PutTicketAt(i + 1, t);
        yard.PutCommodityRecord(c, commodity);
        // Receives the inventory weight in hundredths but the landed cost in dollars, with the
        // commodity number narrowed to 16 bits.
        PostCommodityActivity(folder, cur, inv * 100, landed, static_cast<int16_t>(c), DayNumber(date_text), date_text);
    }
    // Covers the case where no ticket reached the period, so the roll still happens exactly once.
    if (!rolled) roll_period();

    for (int k = 1; k <= contract_count; ++k) {
        ContractRecord& r = contracts[k];
        // Room left on every contract: the amount is at least a quarter above what was delivered.
        const int64_t delivered = r.ContractType == "D" ? r.DeliveredCost : r.DeliveredQuantity;
        // D amounts are in cents, 20000 to 200000 dollars, and P amounts in hundredths of a pound,
        // 200000 to 2000000 pounds. A delivered value of 1000000 raises the floor to 1250100.
        const int64_t proposed = r.ContractType == "D" ? int64_t{dice.Between(20, 200)} * 100000
                                                       : int64_t{dice.Between(200, 2000)} * 100000;
        r.ContractAmount = static_cast<int32_t>(std::max(proposed, delivered + delivered / 4 + 100));
        yard.PutContractAt(k, r);
    }
    for (int v = 1; v <= vendor_count; ++v) yard.PutVendorAt(v, vendors[v]);
    for (int s = 1; s <= shipper_count; ++s) yard.PutShipperAt(s, shippers[s]);
    yard.NextTicket(1001 + ticket_count);
    DemoYardSummary made{commodity_count, contract_count, vendor_count, shipper_count, ticket_count};
    // Continues in the same builder and folder with the same seed. Commodities 1 to
    // commodity_count exist by now.
    const DemoLotsSummary lots = WriteDemoLots(yard, seed, size, commodity_count);
    made.accounts = lots.accounts;
    made.lots = lots.lots;
    made.billing_records = lots.billing_records;
    made.chain_records = lots.chain_records;
    return made;
}

}  // namespace corvane

namespace corvane {

// Replaces the journal with one 160-byte line: the bytes of MKSToMBF(1.0f) padded with spaces.
void UseOlderJournal(const std::string& folder) {
    constexpr size_t kOlderLine = 160;
    std::string header = MKSToMBF(1.0f);
    header.resize(kOlderLine, ' ');
    WriteTextFile(LedgerFolder(folder) + "GENJRNL.DAT", header);
}

}  // namespace corvane
