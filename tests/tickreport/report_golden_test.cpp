// The report file, byte for byte, for each layout on the report yard with the clock fixed at
// 03-18-2011 14:05. The expected files are in tests/tickreport/golden; with
// CORVANE_UPDATE_GOLDEN=1 the test writes them instead (review every change by eye).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "report_fixture.h"

namespace corvane::testing {
namespace {

std::string GoldenPath(const std::string& name) {
    return std::string(CORVANE_SOURCE_DIR) + "/tests/tickreport/golden/" + name + ".rpt";
}

class GoldenTest : public ReportTest {
protected:
    GoldenTest() { BuildReportYard(yard); }

    void ExpectGolden(const std::string& name, const TicketReportRequest& request, int lines_per_page) {
        const TicketReportSession session = Session();
        const std::string text = TicketReportText(request, session, records, lines_per_page);
        const std::string path = GoldenPath(name);
        if (const char* update = std::getenv("CORVANE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
            std::ofstream(path, std::ios::binary) << text;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "no golden file " << path;
        const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, expected) << name;
        EXPECT_EQ(OpenFileCount(), 0);
    }
};

TEST_F(GoldenTest, StandardByVendorWithAPagePerVendor) {
    ExpectGolden("standard_by_vendor", MarchRequest(), 54);
}

TEST_F(GoldenTest, StandardByTicketNumberForOneCommodity) {
    TicketReportRequest r = MarchRequest();
    r.total_by_vendor = false;
    r.commodity = "CORN";
    ExpectGolden("standard_corn", r, 54);
}

TEST_F(GoldenTest, StandardPagesBreakInsideAVendorGroup) {
    TicketReportRequest r = MarchRequest();
    r.page_per_vendor = false;
    ExpectGolden("standard_short_pages", r, 8);
}

TEST_F(GoldenTest, FinancialUnpaidForOneVendor) {
    TicketReportRequest r = MarchRequest();
    r.layout = ReportLayout::Financial;
    r.page_per_vendor = false;
    r.unpaid_only = true;
    r.vendor = "AGRI";
    ExpectGolden("financial_agri_unpaid", r, 54);
}

TEST_F(GoldenTest, ACommodityWithoutPayWeightPrintsNoValuePerUnit) {
    // The one MILO ticket of 03-21-11 .. 03-31-11 has a value and no pay weight: its group and
    // the grand totals leave their value-per-unit lines out.
    TicketReportRequest r = MarchRequest();
    r.layout = ReportLayout::Financial;
    r.page_per_vendor = false;
    r.commodity = "MILO";
    r.earliest = "03-21-11";
    ExpectGolden("financial_milo_no_pay_weight", r, 54);
    r.layout = ReportLayout::Standard;
    r.earliest = "03-01-11";
    ExpectGolden("standard_milo", r, 54);
}

TEST_F(GoldenTest, CheckoffByVendorOnShortPages) {
    TicketReportRequest r = MarchRequest();
    r.layout = ReportLayout::Checkoff;
    r.page_per_vendor = false;
    ExpectGolden("checkoff_short_pages", r, 9);
}

TEST_F(GoldenTest, NothingSelected) {
    TicketReportRequest r = MarchRequest();
    r.earliest = "01-01-10";
    r.latest = "01-31-10";
    ExpectGolden("standard_empty", r, 54);
    r.layout = ReportLayout::Checkoff;
    ExpectGolden("checkoff_empty", r, 54);
}

}  // namespace
}  // namespace corvane::testing
