/*
 * Builds the yard that the ticket-entry tests run on, and the stocked commodity records they place
 * in it. BuildScenarioYard fills a YardBuilder with settings, commodities, vendors, a shipper,
 * contracts and one ticket. StockedCommodity and StockedCorn return records whose opening stock
 * equals their inventory, for tests to store with PutCommodityRecord.
 */
#include "tickentry_fixture.h"

namespace corvane::testing {

void BuildScenarioYard(YardBuilder& yard) {
    yard.StandardSettings().NextTicket(1001);

    DockageTables corn;
    corn.pay = {0, 0.1f, 5, 1.2f};
    corn.inv = {1, 20, 30, 2};
    corn.test = {0, 50, 54, 0.05f};
    corn.foreign = {0, 1, 3, 0.02f};
    const int corn_no = yard.AddCommodity(MakeCommodity("CORN", "YELLOW CORN"), corn);
    yard.AddCommodity(MakeCommodity("MILO", "MILO"));

    VendorRecord agri = MakeVendor("AGRI", "AGRI SUPPLY CO");
    // Five one-byte commodity slots, with corn's number in the first and zeros in the rest, lined
    // up with the five rates below, so the 0.01 check-off applies to corn only.
    agri.CommodityNumbers = std::string(1, static_cast<char>(corn_no)) + std::string(4, '\0');
    agri.CheckoffRates = CheckoffRatesText({0.01f, 0, 0, 0, 0});
    yard.AddVendor(agri);
    yard.AddVendor(MakeVendor("BOB", "BOB'S GRAIN ELEVATOR AND FEED SUPPLY"));
    yard.AddShipper(MakeShipper("TRK1", "PRAIRIE TRUCKING"));

    ContractRecord c100 = MakeContract("C100", "CORN", "AGRI");
    c100.ContractAmount = 1000000;
    c100.DeliveredCost = 250000;
    c100.ContractPrice = 32500;
    c100.ContractUnitWeight = 5600;
    c100.BaseMoisture1 = 1500;
    c100.BaseMoisture2 = 1400;
    c100.BaseTestWeight = 5600;
    yard.AddContract(c100);

    ContractRecord c200 = MakeContract("C200", "MILO", "BOB");
    c200.ContractType = "P";
    c200.ContractAmount = 8000000;
    c200.DeliveredCost = 123400;
    c200.DeliveredQuantity = 3000050;
    c200.ContractPrice = 20000;
    c200.ContractUnitWeight = 10000;
    yard.AddContract(c200);

    ContractRecord c300 = c100;
    c300.ContractId = "C300     ";
    c300.VendorId = "BOB     ";
    // Delivered cost set to the contract amount, so C300 is already full.
    c300.DeliveredCost = c300.ContractAmount;
    yard.AddContract(c300);

    yard.AddContract(MakeContract("C400", "OATS", "AGRI"));

    ContractRecord c500 = c100;
    c500.ContractId = "C500     ";
    // A lowercase type, otherwise the same as C100.
    c500.ContractType = "d";
    yard.AddContract(c500);

    ContractRecord c600 = c100;
    c600.ContractId = "C600     ";
    c600.ContractPrice = 0;
    c600.ContractUnitWeight = 0;
    yard.AddContract(c600);

    yard.AddTicket(MakeTicket("1000"));
}

CommodityRecord StockedCommodity(const std::string& id, const std::string& name, double hundredths, double cents,
                                 int32_t cost) {
    CommodityRecord c = MakeCommodity(id, name);
    c.UnitWeight = 560000;
    c.UnitCost = cost;
    c.FixedPriceFlag = " ";
    // Base and inventory start equal, so the old average is the opening stock alone.
    c.BaseQuantity = c.InventoryQuantity = hundredths;
    c.BaseCost = c.InventoryValue = cents;
    return c;
}

CommodityRecord StockedCorn() {
    CommodityRecord corn = StockedCommodity("CORN", "YELLOW CORN", 5600000, 250000, 25000);
    corn.MarkupPercent = 100000;
    corn.PriceAdder = 500;
    // 1.1 × 25000 + 500 = 28000.
    corn.UnitPrice = 28000;
    return corn;
}

}  // namespace corvane::testing
