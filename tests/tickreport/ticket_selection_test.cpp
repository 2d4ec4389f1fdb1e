// The choice of tickets: the unpaid test, the sort keys, and the walk over the ticket index
// with the date range and each filter.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/records/codecs.h"
#include "report_fixture.h"
#include "tickreport/ticket_selection.h"

namespace corvane::testing {
namespace {

TEST(TicketUnpaid, AmountDueIsTheNetToSupplierWhenThereIsOneElseTheCost) {
    struct Case {
        int32_t cost, net, paid;
        bool unpaid;
    };
    const Case cases[] = {
        {40000, 0, 40000, false},      // no net to supplier: paid when the cost is paid
        {45000, 40000, 40000, false},  // net to supplier 400.00, 400.00 paid
        {45000, 40000, 0, true},
        {45000, 40000, 45000, true},   // more than the amount due
        {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        TicketRecord t = MakeTicket("1");
        t.CommodityCost = c.cost;
        t.NetToSupplier = c.net;
        t.AmountPaid = c.paid;
        EXPECT_EQ(TicketUnpaid(t), c.unpaid) << c.cost << " " << c.net << " " << c.paid;
    }
}

TEST(TicketSortKey, NumberInEightDigitsThenTheRecordNumber) {
    EXPECT_EQ(TicketSortKey("123     ", "AGRI    ", 7, false), "00000123" + MKI(7));
    EXPECT_EQ(TicketSortKey("12A     ", "AGRI    ", 7, false), "00000012" + MKI(7));
    EXPECT_EQ(TicketSortKey("A12     ", "AGRI    ", 7, false), "00000000" + MKI(7));
    EXPECT_EQ(TicketSortKey("  45    ", "AGRI    ", 300, true), "AGRI    00000045" + MKI(300));
    EXPECT_EQ(KeyRecord(TicketSortKey("3", "BOB     ", 14000, true)), 14000);
}

class SelectionTest : public ReportTest {
protected:
    SelectionTest() { BuildReportYard(yard); }

    // TICKET.DAT record numbers of the selected tickets, in sorted order.
    std::vector<int> Selected(const TicketFilters& filters) {
        LoadCommodityList(dir.path(), cur);
        std::vector<int> out;
        for (const std::string& key : SelectTickets(filters, records)) {
            if (!key.empty()) out.push_back(KeyRecord(key));
        }
        return out;
    }

    TicketFilters March() {
        TicketFilters f;
        f.first_day = Day("03-01-11");
        f.last_day = Day("03-31-11");
        return f;
    }
};

TEST_F(SelectionTest, TheRangeIncludesBothEndsAndDropsTicketsWithoutAKnownContract) {
    // By ticket number: 3 (slots 5, 10, by record number), 12, 1001, 1006, 1007, 1008.
    EXPECT_EQ(Selected(March()), (std::vector<int>{5, 10, 4, 1, 8, 9, 11}));
}

TEST_F(SelectionTest, ByVendorTheKeysSortByVendorFirst) {
    TicketFilters f = March();
    f.by_vendor = true;
    // Blank vendor first, then AGRI's tickets and BOB's, each in ticket-number order.
    EXPECT_EQ(Selected(f), (std::vector<int>{8, 5, 1, 9, 10, 4, 11}));
}

TEST_F(SelectionTest, EachFilterIgnoresSurroundingBlanks) {
    struct Case {
        const char* what;
        std::string TicketFilters::*field;
        std::string value;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"contract", &TicketFilters::contract, " C200 ", {10, 4, 11}},
        {"commodity", &TicketFilters::commodity, "CORN", {5, 1, 8}},
        {"owner", &TicketFilters::owner, " 12 ", {5, 1, 8, 9}},
        {"shipper", &TicketFilters::shipper, "TRK1", {5, 10, 1, 8}},
        {"vendor", &TicketFilters::vendor, "BOB", {10, 4, 11}},
        {"vendor, case matters", &TicketFilters::vendor, "bob", {}},
    };
    for (const Case& c : cases) {
        TicketFilters f = March();
        f.*c.field = c.value;
        EXPECT_EQ(Selected(f), c.expected) << c.what;
    }
}

TEST_F(SelectionTest, UnpaidOnlyLeavesOutTheTicketsPaidInFull) {
    TicketFilters f = March();
    f.unpaid_only = true;
    EXPECT_EQ(Selected(f), (std::vector<int>{4, 1, 8, 9, 11}));
}

TEST_F(SelectionTest, TheWalkHoldsTheTicketFilesAndReleasesThem) {
    Selected(March());
    EXPECT_EQ(OpenFileCount(), 0);
}

}  // namespace
}  // namespace corvane::testing
