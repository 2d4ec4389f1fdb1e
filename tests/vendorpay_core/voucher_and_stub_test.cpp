// The voucher's lines and the check stub's ticket cells, at columns worked out by hand.
#include <gtest/gtest.h>

#include "payment_fixture.h"
#include "vendorpay_core/check_stub.h"
#include "vendorpay_core/open_tickets.h"
#include "vendorpay_core/voucher.h"

namespace corvane::testing {
namespace {

std::vector<PaymentEntry> Entries(int n) {
    std::vector<PaymentEntry> out;
    for (int i = 0; i < n; ++i) out.push_back({std::to_string(5000 + i) + "    ", i + 1, 10.5 + i});
    return out;
}

std::vector<std::string> ListFor(const std::vector<PaymentEntry>& entries) {
    std::vector<std::string> rows;
    for (const PaymentEntry& e : entries) rows.push_back(e.ticket + " 03/01/11      999.00");
    return rows;
}

TEST(CheckStub, ThreeTicketsFillColumnThreeFromLineThree) {
    const auto entries = Entries(3);
    const auto stub = CheckStubLines("AGRI SUPPLY", "03-17-2011", 34.5, entries, ListFor(entries));
    ASSERT_EQ(stub.size(), 21u);
    EXPECT_EQ(stub[1], "  GRAIN TICKETS          34.50");
    EXPECT_EQ(stub[2], "  5000     03/01/    10.50" + std::string(54, ' '));
    EXPECT_EQ(stub[4].substr(0, 26), "  5002     03/01/    12.50");
    EXPECT_EQ(stub[5], std::string(80, ' '));
}

// Line 1: "  PAID TO :" and the payee share 64 characters, so the date after "DATE: " prints,
// at characters 65 to 78 for an 8-character date, for a short name and a full 32-character one.
TEST(CheckStub, FirstLineShowsThePayeeAndTheDate) {
    struct Case {
        const char* payee;
        const char* date;
        std::string line;
    };
    const std::string full_name = "KRUEGER ELEVATOR AND GRAIN CO-OP";  // 32 characters
    const Case cases[] = {
        {"AGRI SUPPLY", "03-17-11", "  PAID TO :AGRI SUPPLY" + std::string(42, ' ') + "DATE: 03-17-11  "},
        {full_name.c_str(), "03-17-11", "  PAID TO :" + full_name + std::string(21, ' ') + "DATE: 03-17-11  "},
        {"AGRI SUPPLY", "03-17-2011", "  PAID TO :AGRI SUPPLY" + std::string(42, ' ') + "DATE: 03-17-2011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payee);
        const auto stub = CheckStubLines(c.payee, c.date, 1, {}, {});
        EXPECT_EQ(stub[0], c.line);
        ASSERT_EQ(stub[0].size(), 80u);
    }
    EXPECT_EQ(CheckStubLines("AGRI SUPPLY", "03-17-11", 1, {}, {})[0].substr(64, 14), "DATE: 03-17-11");
}

// 40 tickets: 16 at column 3, 16 at column 29, the last 8 at column 45; more than the 48
// cells are left off the stub instead of running past its lines.
TEST(CheckStub, FortyTicketsFillThreeColumnsAndMoreAreLeftOff) {
    const auto entries = Entries(40);
    const auto stub = CheckStubLines("AGRI SUPPLY", "03-17-2011", 1, entries, ListFor(entries));
    EXPECT_EQ(stub[17].substr(2, 4), "5015");   // line 18, column 3
    EXPECT_EQ(stub[2].substr(28, 4), "5016");   // line 3, column 29
    EXPECT_EQ(stub[2].substr(44, 4), "5032");   // line 3, column 45 (over the end of the cell at 29)
    EXPECT_EQ(stub[9].substr(44, 24), "5039     03/01/    49.50");
    EXPECT_EQ(stub[10].substr(28, 24), "5024     03/01/    34.50");  // nothing at column 45 below line 10
    const auto many = Entries(60);
    const auto full = CheckStubLines("AGRI SUPPLY", "03-17-2011", 1, many, ListFor(many));
    EXPECT_EQ(full[17].substr(44, 4), "5047");  // the 48th cell is the last
    for (size_t i = 0; i < full.size(); ++i) EXPECT_EQ(full[i].size(), i == 1 ? 30u : 80u) << "line " << i + 1;
}

TEST(Voucher, TicketAndTotalsLinesKeepTheirColumns) {
    TicketRecord t = PaymentTicket("2001", "AGRI    ", "CORN", 12000, 100);
    t.AmountPaid = 10000;
    const std::string line = VoucherTicketLine(t);
    EXPECT_EQ(line.size(), 99u);
    EXPECT_EQ(line, "2001      03-01-11  C100            5600         5500    3.2500     120.00       1.00"
                    "        119.00");
    EXPECT_EQ(line.substr(31, 9), "     5600");   // columns 32-40
    EXPECT_EQ(line.substr(89, 10), "    119.00");  // columns 90-99
    PaymentRequest request;
    request.system_record = std::string(53, ' ') + "KS01" + std::string(199, ' ');
    request.company = {"", "HIGH PLAINS", "ROAD 12", "GARDEN CITY", "PHONE", " KS  ", ""};
    request.voucher_text = "V1";
    request.vendor_key = "AGRI    ";
    request.voucher_date = "03-17-11";
    VendorRecord vendor = MakeVendor("AGRI", "AGRI SUPPLY");
    const auto lines = VoucherLines(request, {t, t}, vendor);
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[1], "KS01");
    EXPECT_EQ(lines[2], "REMIT TO" + std::string(46, ' ') + "HIGH PLAINS");
    EXPECT_EQ(lines[6], std::string(54, ' ') + "KS");
    EXPECT_EQ(lines[8], std::string(46, ' ') + "COMMODITY PURCHASE VOUCHER #  V1");
    EXPECT_EQ(lines[10], "VENDOR ID AGRI    " + std::string(60, ' ') + "VOUCHER DATE 03-17-11");
    EXPECT_EQ(lines[18], "TOTALS" + std::string(25, ' ') + "    11200        11000" + std::string(11, ' ') +
                             "    240.00       2.00        238.00");
    EXPECT_EQ(lines[20], "VENDOR: AGRI SUPPLY" + std::string(21, ' '));
    EXPECT_EQ(lines[23], "");
}

}  // namespace
}  // namespace corvane::testing
