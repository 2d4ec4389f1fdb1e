#pragma once
// The ticket program on a fresh data folder built by the yard builder, driven headless by
// scenario scripts from tests/tickentry/scenarios.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/commodity/current_records.h"
#include "platform/files/record_file.h"
#include "platform/forms/driver.h"
#include "platform/forms/scenario.h"
#include "platform/runtime/end_program.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"
#include "tickentry/tickentry.h"

namespace corvane::testing {

// The yard of the scenarios (ticket 1000 on file, next number 1001, processing date 03-17-11):
//  commodities 1 CORN "YELLOW CORN" with the dockage tables of the worked ticket, 2 MILO;
//  vendors AGRI (checkoff 0.01 a unit on CORN), BOB (a name longer than 28, no checkoff);
//  shipper TRK1 "PRAIRIE TRUCKING";
//  contracts C100 (D, CORN, AGRI: 10000.00, 2500.00 delivered, price 3.2500, 56 lb units,
//  bases 15.00 / 14.00, test weight 56.00), C200 (P, MILO, BOB: 80000 lb, 30000.50 delivered),
//  C300 (D, CORN, BOB, full), C400 (commodity OATS, not on file), C500 (type "d"),
//  C600 (CORN, AGRI, no price and no unit weight).
void BuildScenarioYard(YardBuilder& yard);

// A commodity of 56-pound bushels whose price tickets may move, with `hundredths` of a pound in
// stock since the period began, worth `cents`, at a present cost of `cost` (x 10000).
CommodityRecord StockedCommodity(const std::string& id, const std::string& name, double hundredths, double cents,
                                 int32_t cost);

// Corn so stocked: 56,000 pounds worth 2,500.00, an average of 2.50 a bushel, its cost; markup
// 10% and adder 0.05, a price of 2.80.
CommodityRecord StockedCorn();

class TickEntryTest : public ::testing::Test {
protected:
    TickEntryTest() : yard(dir.path()) { app.SetDataFolder(dir.path()); }
    ~TickEntryTest() override { CloseAllFiles(); }

    // Runs scenarios/<name>.scn: the answers at its top serve the start-up's message boxes, then
    // the program starts and the rest of the script drives it. Fails the test with the runner's
    // output when a line or an expectation fails.
    void RunScript(const std::string& name) {
        std::ifstream script(std::string(CORVANE_SOURCE_DIR) + "/tests/tickentry/scenarios/" + name + ".scn");
        ASSERT_TRUE(script) << "no scenario " << name;
        std::ostringstream out;
        const bool ok = RunScenario(driver, script, out, [this] { program.Start(); });
        EXPECT_TRUE(ok) << name << ":\n" << out.str();
    }

    std::string Record(const std::string& file, int length, int64_t record) const {
        return yard.ReadRecordBytes(file, length, record);
    }

    TempFolder dir;
    YardBuilder yard;
    Application app;
    HeadlessDriver driver{app};
    TickEntry program{app};
    FrmTckt& screen = program.frmTckt;
    CurrentRecords& cur = program.records;
};

}  // namespace corvane::testing
