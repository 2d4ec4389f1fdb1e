/*
 * Builds a test yard with standard settings, two commodities, two vendors, one shipper, two
 * contracts and eleven tickets, and makes the March request and session the report tests start
 * from. Ticket pads the ids and Weigh fills in weights and money. The tickets cover edge cases:
 * dates just outside March, a ticket number used twice, a blank or unadded contract, a blank
 * vendor, a commodity the yard lacks, and paid tickets.
 */
#include "report_fixture.h"

#include "common/commodity/commodity_files.h"
#include "common/text/day_numbers.h"
#include "common/text/text_helpers.h"
#include "platform/print/printer_codes.h"

namespace corvane::testing {
namespace {

TicketRecord Ticket(const std::string& number, const std::string& date, const std::string& contract,
                    const std::string& commodity, const std::string& vendor, const std::string& shipper) {
    // Each id is padded to its field's fixed width, so an empty id such as a blank shipper becomes
    // all spaces.
    TicketRecord t = MakeTicket(number);
    t.TicketDate = Day(date);
    t.ContractId = PadRight(contract, 9);
    t.CommodityId = PadRight(commodity, 4);
    t.VendorId = PadRight(vendor, 8);
    t.ShipperId = PadRight(shipper, 8);
    return t;
}

// Weights of a delivery in whole pounds, money in cents.
void Weigh(TicketRecord& t, int gross, int tare, int moisture_x100, int pay, int inv, int cost_per_unit_x10000,
           int cost, int freight) {
    t.GrossWeight = gross * 100;
    t.TareWeight = tare * 100;
    // Net is derived from the whole pounds before scaling; for ticket 1001 that is 52340 - 18210 =
    // 34130, stored as 3413000.
    t.NetWeight = (gross - tare) * 100;
    t.MoistureLevel = moisture_x100;
    t.TestWeight = 5600;
    t.ForeignMatter = 150;
    t.ShrunkWeightPay = pay * 100;
    t.ShrunkWeightInv = inv * 100;
    t.CostPerUnit = cost_per_unit_x10000;
    t.CommodityCost = cost;
    t.FreightCost = freight;
    // NetToSupplier starts equal to the cost. Any other value must be set after Weigh, which would
    // otherwise overwrite it.
    t.NetToSupplier = cost;
}

}  // namespace

int32_t Day(const std::string& date) { return JulianDay(date); }

void BuildReportYard(YardBuilder& yard) {
    yard.StandardSettings();
    CommodityRecord corn = MakeCommodity("CORN", "YELLOW CORN");
    corn.UnitWeight = 560000;
    yard.AddCommodity(corn);
    yard.AddCommodity(MakeCommodity("MILO", "GRAIN SORGHUM"));
    yard.AddVendor(MakeVendor("AGRI", "AGRI COOP"));
    yard.AddVendor(MakeVendor("BOB", "BOB SMITH FARMS"));
    yard.AddShipper(MakeShipper("TRK1", "PRAIRIE TRUCKING"));
    ContractRecord c100 = MakeContract("C100", "CORN", "AGRI");
    c100.OwnerId = "12  ";
    yard.AddContract(c100);
    ContractRecord c200 = MakeContract("C200", "MILO", "BOB");
    c200.OwnerId = "7   ";
    yard.AddContract(c200);

    TicketRecord t = Ticket("1001", "03-01-11", "C100", "CORN", "AGRI", "TRK1");
    Weigh(t, 52340, 18210, 1550, 33240, 33410, 32500, 192910, 8533);
    t.InvoiceNo = "A-1001";
    t.CheckoffAmount = 593;
    // 192910 - 593 = 192317, the cost less the checkoff.
    t.NetToSupplier = 192910 - 593;
    yard.AddTicket(t);
    // Dated the day before March begins; ticket 1003 falls just after it ends.
    t = Ticket("1002", "02-28-11", "C100", "CORN", "AGRI", "TRK1");
    Weigh(t, 40000, 15000, 1400, 24800, 24900, 32500, 143929, 5000);
    yard.AddTicket(t);
    t = Ticket("1003", "04-01-11", "C100", "CORN", "AGRI", "TRK1");
    Weigh(t, 41000, 15000, 1400, 25800, 25900, 32500, 149732, 5000);
    yard.AddTicket(t);
    // Blank shipper, zero moisture and no freight.
    t = Ticket("12", "03-05-11", "C200", "MILO", "BOB", "");
    Weigh(t, 30000, 12000, 0, 18000, 18000, 22222, 40000, 0);
    yard.AddTicket(t);
    t = Ticket("3", "03-10-11", "C100", "CORN", "AGRI", "TRK1");
    Weigh(t, 45678, 16543, 1725, 28640, 28800, 25000, 127857, 7250);
    // A zero net to supplier with the full cost paid leaves this ticket paid in full; its freight
    // is paid to the shipper too.
    t.NetToSupplier = 0;
    t.AmountPaid = 127857;
    t.DatePaid = Day("03-16-11");
    t.CheckNo = "4512  ";
    t.ShipperPaid = 7250;
    t.ShipperCheckDate = Day("03-16-11");
    t.ShipperCheckNo = "881   ";
    yard.AddTicket(t);
    // A blank contract here; the next ticket names C999, which the yard never adds.
    t = Ticket("1004", "03-11-11", "", "CORN", "AGRI", "TRK1");
    Weigh(t, 30000, 10000, 0, 20000, 20000, 32500, 116071, 0);
    yard.AddTicket(t);
    t = Ticket("1005", "03-12-11", "C999", "CORN", "AGRI", "TRK1");
    Weigh(t, 30000, 10000, 0, 20000, 20000, 32500, 116071, 0);
    yard.AddTicket(t);
    // Blank vendor; the next ticket names OATS, a commodity the yard does not hold.
    t = Ticket("1006", "03-31-11", "C100", "CORN", "", "TRK1");
    Weigh(t, 31000, 11000, 1300, 20000, 20100, 32500, 116071, 2500);
    yard.AddTicket(t);
    t = Ticket("1007", "03-20-11", "C100", "OATS", "AGRI", "");
    Weigh(t, 20000, 8000, 0, 12000, 12000, 15000, 32142, 0);
    yard.AddTicket(t);
    // Reuses ticket number "3", so only the record number tells the two apart.
    t = Ticket("3", "03-15-11", "C200", "MILO", "BOB", "TRK1");
    Weigh(t, 28000, 11000, 1210, 16500, 16600, 22222, 40000, 3000);
    // NetToSupplier keeps Weigh's 40000, so this payment covers the amount due.
    t.AmountPaid = 40000;
    t.DatePaid = Day("03-16-11");
    t.CheckNo = "4513  ";
    yard.AddTicket(t);
    t = Ticket("1008", "03-25-11", "C200", "MILO", "BOB", "");
    // Zero shrunk weights and unit cost, but a cost of 1000 and nothing paid.
    Weigh(t, 1000, 500, 0, 0, 0, 0, 1000, 0);
    yard.AddTicket(t);
}

TicketReportRequest MarchRequest() {
    TicketReportRequest r;
    r.earliest = "03-01-11";
    r.latest = "03-31-11";
    r.unpaid_only = false;
    r.printer = "yard-office";
    return r;
}

TicketReportSession ReportTest::Session() {
    // The commodity list is loaded from the fixture's folder into cur before the session is built.
    LoadCommodityList(dir.path(), cur);
    TicketReportSession s;
    s.company_name = "HIGH PLAINS CATTLE FEEDERS    ";
    s.processing_date = "03-17-11";
    s.printer_codes = ReadPrinterCodes(dir.path());
    s.printer = {"yard-office", "0"};
    return s;
}

}  // namespace corvane::testing
