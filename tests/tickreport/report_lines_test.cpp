// The line of one ticket in each layout: widths, the columns of the figures, and the cases
// where a figure does not fit or has nothing to divide by.
#include <gtest/gtest.h>

#include "common/text/day_numbers.h"
#include "support/yard_builder.h"
#include "tickreport/report_lines.h"

namespace corvane::testing {
namespace {

// Columns from and to, counted from 1.
std::string Cols(const std::string& line, int from, int to) { return line.substr(from - 1, to - from + 1); }

// The ticket that the layout tests start from. Weights and money are stored in hundredths and the
// cost per unit in ten-thousandths, as the expected columns show: NetWeight 1234567 prints as
// 12346, CostPerUnit 25000 as 2.5000. The ids carry trailing blanks, so each one fills its own
// columns in the first 48.
TicketRecord Sample() {
    TicketRecord t = MakeTicket("1001");
    t.TicketDate = JulianDay("03-01-2011");
    t.ContractId = "C100     ";
    t.CommodityId = "CORN";
    t.VendorId = "AGRI    ";
    t.ShipperId = "TRK1    ";
    t.GrossWeight = 5234000;
    t.TareWeight = 1821000;
    t.NetWeight = 1234567;
    t.MoistureLevel = 1550;
    t.TestWeight = 5600;
    t.ForeignMatter = 150;
    t.ShrunkWeightPay = 3324000;
    t.ShrunkWeightInv = 3341000;
    t.CostPerUnit = 25000;
    t.CommodityCost = 192910;
    t.FreightCost = 8533;
    t.InvoiceNo = "A-1001";
    t.AmountPaid = 100000;
    t.DatePaid = JulianDay("03-16-2011");
    t.CheckNo = "4512  ";
    t.ShipperPaid = 8533;
    t.ShipperCheckNo = "881   ";
    t.CheckoffAmount = 593;
    t.NetToSupplier = 192317;
    return t;
}

TEST(TicketLine, EachLayoutHasItsWidthAndTheSameFirst48Columns) {
    const TicketRecord t = Sample();
    // The third argument is the weight per unit, in ten-thousandths of a pound: 560000 is 56 lb,
    // so ShrunkWeightPay 33,240 lb gives 33240 / 56 = 593.57, printed as 593.6 units.
    const std::string standard = TicketLine(ReportLayout::Standard, t, 560000);
    const std::string financial = TicketLine(ReportLayout::Financial, t, 560000);
    const std::string checkoff = TicketLine(ReportLayout::Checkoff, t, 560000);
    EXPECT_EQ(standard.size(), 109u);
    EXPECT_EQ(financial.size(), 201u);
    EXPECT_EQ(checkoff.size(), 184u);
    // Ticket number in columns 1 to 9, date 10 to 17 and a blank, contract 19 to 27, commodity 28
    // to 32, vendor 33 to 40, shipper 41 to 48.
    const std::string key = "1001     03-01-11 C100     CORN AGRI    TRK1    ";
    EXPECT_EQ(Cols(standard, 1, 48), key);
    EXPECT_EQ(Cols(financial, 1, 48), key);
    EXPECT_EQ(Cols(checkoff, 1, 48), key);
    // Financial and checkoff lines agree up to column 109 as well, from the weights through the
    // freight; they differ only after it.
    EXPECT_EQ(Cols(financial, 49, 109), Cols(checkoff, 49, 109));
}

TEST(TicketLine, StandardColumns) {
    const std::string line = TicketLine(ReportLayout::Standard, Sample(), 560000);
    EXPECT_EQ(Cols(line, 49, 56), "   12346");  // 12,345.67 lb
    EXPECT_EQ(Cols(line, 57, 64), "   593.6");  // a blank, 33,240 lb / 56 lb a unit
    // ShrunkWeightInv 3341000 hundredths prints as whole pounds, 33410.
    EXPECT_EQ(Cols(line, 65, 73), "    33410");
    EXPECT_EQ(Cols(line, 74, 82), "   2.5000");  // a blank and 2.5 a unit
    EXPECT_EQ(Cols(line, 83, 91), "  1929.10");
    EXPECT_EQ(Cols(line, 92, 100), "    85.33");
    EXPECT_EQ(Cols(line, 101, 109), "   A-1001");
}

TEST(TicketLine, FinancialColumns) {
    const std::string line = TicketLine(ReportLayout::Financial, Sample(), 560000);
    // Gross 5234000 and tare 1821000 print as whole pounds, 52340 and 18210. Moisture 1550, test
    // weight 5600 and foreign matter 150 keep two decimals: 15.50, 56.00 and 1.50.
    EXPECT_EQ(Cols(line, 49, 57), "    52340");
    EXPECT_EQ(Cols(line, 58, 66), "    18210");
    EXPECT_EQ(Cols(line, 67, 76), "     12346");
    EXPECT_EQ(Cols(line, 77, 85), "    15.50");
    EXPECT_EQ(Cols(line, 86, 92), "  56.00");
    EXPECT_EQ(Cols(line, 93, 99), "   1.50");
    EXPECT_EQ(Cols(line, 100, 109), "     33240");
    EXPECT_EQ(Cols(line, 110, 116), "  593.6");
    EXPECT_EQ(Cols(line, 117, 125), "    33410");
    EXPECT_EQ(Cols(line, 126, 134), "   2.5000");
    EXPECT_EQ(Cols(line, 135, 143), "  1929.10");
    EXPECT_EQ(Cols(line, 144, 152), "    85.33");
    // AmountPaid 100000 prints as 1000.00, followed by the check number with its blanks dropped
    // and the date paid in the short form.
    EXPECT_EQ(Cols(line, 153, 160), " 1000.00");
    EXPECT_EQ(Cols(line, 161, 168), "    4512");
    EXPECT_EQ(Cols(line, 169, 177), " 03-16-11");
    EXPECT_EQ(Cols(line, 178, 184), "  85.33");
    EXPECT_EQ(Cols(line, 185, 192), "     881");
    EXPECT_EQ(Cols(line, 193, 201), " 00-00-00");  // no shipper check date
}

TEST(TicketLine, CheckoffColumns) {
    const std::string line = TicketLine(ReportLayout::Checkoff, Sample(), 560000);
    EXPECT_EQ(Cols(line, 110, 118), "    33410");
    EXPECT_EQ(Cols(line, 119, 127), "   2.5000");
    EXPECT_EQ(Cols(line, 128, 136), "  1929.10");
    EXPECT_EQ(Cols(line, 137, 145), "    85.33");
    // CheckoffAmount 593 prints as 5.93 and NetToSupplier 192317 as 1923.17, each in ten columns.
    EXPECT_EQ(Cols(line, 146, 155), "      5.93");
    EXPECT_EQ(Cols(line, 156, 165), "   1923.17");
    EXPECT_EQ(Cols(line, 166, 175), "   1000.00");
    EXPECT_EQ(Cols(line, 176, 184), "    85.33");
}

TEST(TicketLine, FiguresThatDoNotFitOrCannotBeWorkedOut) {
    TicketRecord t = Sample();
    t.MoistureLevel = 12345678;  // 123456.78 keeps its last 7 characters
    t.CheckNo = "      ";
    t.CostPerUnit = -12500;
    // A weight per unit of 0 is passed here, so the units column has nothing to divide by.
    const std::string line = TicketLine(ReportLayout::Standard, t, 0);
    EXPECT_EQ(Cols(line, 58, 64), "    0.0");  // no weight per unit: no units
    // A negative cost keeps its sign within columns 75 to 82: -12500 reads -1.2500.
    EXPECT_EQ(Cols(line, 75, 82), " -1.2500");
    const std::string financial = TicketLine(ReportLayout::Financial, t, 0);
    EXPECT_EQ(Cols(financial, 79, 85), "3456.78");
    EXPECT_EQ(Cols(financial, 163, 168), "     0");  // a blank check number reads as 0
    // A day number of 0 prints as a date of zeros, here in the date columns 10 to 17.
    t.TicketDate = 0;
    EXPECT_EQ(Cols(TicketLine(ReportLayout::Standard, t, 0), 10, 17), "00-00-00");
}

TEST(TicketLine, ReportDatesOfStoredDayNumbers) {
    // Only the last two digits of the year are printed, for 1988 and 2000 alike; 02-29-2012 checks
    // a leap day.
    EXPECT_EQ(ReportDate(JulianDay("01-01-2000")), "01-01-00");
    EXPECT_EQ(ReportDate(JulianDay("12-31-1988")), "12-31-88");
    EXPECT_EQ(ReportDate(JulianDay("02-29-2012")), "02-29-12");
    EXPECT_EQ(ReportDate(0), "00-00-00");
}

}  // namespace
}  // namespace corvane::testing
