#pragma once
// The ticket report on a small yard: two vendors, two commodities (one without a weight per
// unit), tickets inside and outside March 2011 and tickets that the selection must drop.
#include <gtest/gtest.h>

#include <string>

#include "common/commodity/current_records.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/forms/driver.h"
#include "platform/runtime/clock.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"
#include "tickreport/report_records.h"
#include "tickreport/report_run.h"

namespace corvane::testing {

// The julian day number of a "MM-DD-YY" date.
int32_t Day(const std::string& date);

// The report yard (processing date 03-17-11, company "HIGH PLAINS CATTLE FEEDERS"):
//  commodities 1 CORN "YELLOW CORN" (56 lb a unit), 2 MILO "GRAIN SORGHUM" (no unit weight);
//  vendors AGRI "AGRI COOP", BOB "BOB SMITH FARMS"; shipper TRK1;
//  contracts C100 (CORN, AGRI, owner 12), C200 (MILO, BOB, owner 7);
//  tickets by slot:
//   1  1001 03-01-11 C100 CORN AGRI TRK1  unpaid, first day of the range
//   2  1002 02-28-11 C100               before the range
//   3  1003 04-01-11 C100               after the range
//   4  12   03-05-11 C200 MILO BOB       unpaid, net to supplier 400.00 and 0.00 paid
//   5  3    03-10-11 C100 CORN AGRI TRK1  paid in full (net to supplier 0, paid = cost)
//   6  1004 03-11-11 blank contract
//   7  1005 03-12-11 contract C999, not on file
//   8  1006 03-31-11 C100 CORN, blank vendor, last day of the range
//   9  1007 03-20-11 C100 OATS (not a commodity) AGRI
//  10  3    03-15-11 C200 MILO BOB TRK1 paid 400.00 of 400.00 net to supplier (same number
//           as slot 5)
//  11  1008 03-25-11 C200 MILO BOB       500 lb net, no pay weight, 10.00 unpaid
void BuildReportYard(YardBuilder& yard);

// A request for March 2011 with every option at its default and no filter.
TicketReportRequest MarchRequest();

class ReportTest : public ::testing::Test {
protected:
    ReportTest() : yard(dir.path()), records(dir.path(), cur) {
        SetClock([] { return LocalDateTime{{2011, 3, 18}, 14, 5, 0}; });
    }
    ~ReportTest() override {
        CloseAllFiles();
        SetClock({});
    }

    // The session as the screen's start-up fills it, after the commodity key list is loaded.
    TicketReportSession Session();

    TempFolder dir;
    YardBuilder yard;
    CurrentRecords cur;
    ReportRecords records;
};

}  // namespace corvane::testing
