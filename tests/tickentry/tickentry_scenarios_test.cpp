// The ticket screen driven by the scenario scripts of tests/tickentry/scenarios on the yard of
// BuildScenarioYard, with what the scripts cannot see (files written, figures held for the
// save) checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/commodity/contract_files.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "tickentry_fixture.h"

namespace corvane::testing {
namespace {

// Builds the expected 32-byte options record: the value padded with blanks, so "1" becomes "1"
// followed by 31 blanks.
std::string OptionText(const std::string& value) { return value + std::string(32 - value.size(), ' '); }

TEST_F(TickEntryTest, StartsWithTheDefaultOptionsAndExitStoresThem) {
    BuildScenarioYard(yard);
    RunScript("startup_defaults");
    // At exit the screen's option 1 is stored in record 6337 and option 2 in record 6338, holding
    // the defaults 1 and 2.
    EXPECT_EQ(Record("WRPTDFLT.DAT", 32, 6337), OptionText("1"));
    EXPECT_EQ(Record("WRPTDFLT.DAT", 32, 6338), OptionText("2"));
    // The records on either side stay all NUL, so the exit writes only the two option records.
    EXPECT_EQ(Record("WRPTDFLT.DAT", 32, 6336), std::string(32, '\0'));  // the rest of the file untouched
    EXPECT_EQ(Record("WRPTDFLT.DAT", 32, 6339), std::string(32, '\0'));
}

TEST_F(TickEntryTest, RefusesAContractIndexOfFiftyNineRecords) {
    BuildScenarioYard(yard);
    // Cuts the contract index to 59 records of 256 bytes, one short of the 60 that the start-up
    // test lets start.
    std::filesystem::resize_file(DataFile(dir.path(), "CONTLIST.DAT"), 59 * 256);
    RunScript("startup_refused");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].prompt, "Err....Conversion needs to be done !!");
    EXPECT_EQ(driver.Boxes()[0].title, "COMMODITY CONTRACT CONVERSION");
    EXPECT_EQ(driver.Boxes()[0].style, 272);
    // The options file is never created, so the refusal comes before the options are read, and
    // every file is closed again.
    EXPECT_FALSE(std::filesystem::exists(DataFile(dir.path(), "WRPTDFLT.DAT")));  // nothing read or saved
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(TickEntryTest, RefusesAFullTicketIndexWithoutSavingOptions) {
    BuildScenarioYard(yard);
    std::string full;
    // Each ticket slot is nine bytes, such as "1000    :". Twenty-eight slots of 99999999 fill 252
    // bytes, and the blanks pad the record to 256. With all 500 records full, no slot is free.
    for (int s = 0; s < 28; ++s) full += "99999999:";
    full.resize(256, ' ');
    for (int r = 1; r <= 500; ++r) yard.WriteRecordBytes("TICKLIST.DAT", 256, r, full);
    RunScript("startup_refused");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].prompt, "Err....No room for another ticket !!");
    EXPECT_EQ(driver.Boxes()[0].title, "TICKET ENTRY");
    EXPECT_EQ(driver.Boxes()[0].style, 272);
    // Option record 6337 is still NUL, so this refusal stores no options either.
    EXPECT_EQ(Record("WRPTDFLT.DAT", 32, 6337), std::string(32, '\0'));
}

TEST_F(TickEntryTest, EnterAndEscWalkTheFields) {
    BuildScenarioYard(yard);
    RunScript("walk");
    EXPECT_TRUE(screen.cmdSave.Visible());
}

TEST_F(TickEntryTest, EveryKeyFieldRefusesWhatIsNotOnFile) {
    BuildScenarioYard(yard);
    RunScript("key_refusals");
    // After all the refusals, the last shipper typed is accepted and the current shipper is record
    // 1.
    EXPECT_EQ(cur.ShipperRecNo, 1);
    std::vector<std::string> titles;
    for (const ShownBox& box : driver.Boxes()) {
        titles.push_back(box.title);
        EXPECT_EQ(box.style, 272) << box.prompt;
    }
    // The titles come in the order the script makes its refusals, and each box has the same style,
    // 272.
    const std::vector<std::string> expected = {
        "INVALID TICKET NUMBER", "INVALID TICKET NUMBER", "EXISTING TICKET NUMBER", "INVALID CONTRACT ID",
        "INVALID CONTRACT ID",   "INVALID CONTRACT ID",   "INVALID CONTRACT ID",    "INVALID COMMODITY ID",
        "INVALID COMMODITY ID",  "INVALID VENDOR",        "INVALID VENDOR",         "INVALID SHIPPER"};
    EXPECT_EQ(titles, expected);
}

TEST_F(TickEntryTest, AContractFillsItsCommodityVendorAndLabels) {
    BuildScenarioYard(yard);
    RunScript("contract_fill");
    EXPECT_EQ(cur.ContractSlot, 5);
    EXPECT_EQ(screen.LastContractSlot, 5);
}

TEST_F(TickEntryTest, ThePickListsFillTheScreen) {
    BuildScenarioYard(yard);
    RunScript("pick_lists");
    EXPECT_EQ(cur.ShipperRecNo, 1);
    EXPECT_EQ(screen.LastContractSlot, 1);
}

TEST_F(TickEntryTest, TheWorkedTicketThroughTheScreen) {
    BuildScenarioYard(yard);
    RunScript("worked_ticket");
    const TicketFigures& f = screen.Figures;
    // The net is held as 50000. At 56 pounds a unit, the 48500 pay pounds are 866.07 units, and
    // 866.07 times 3.18 gives the 2754.11 cost.
    EXPECT_EQ(f.TicketNet, 50000);
    EXPECT_EQ(f.PayWeight, 48500);
    EXPECT_EQ(f.InventoryWeight, 48250);
    EXPECT_DOUBLE_EQ(f.CommodityCost, 2754.11);
    EXPECT_DOUBLE_EQ(f.TicketFreight, 125);
    // The last pass was with a vendor that has no checkoff on corn.
    EXPECT_EQ(f.TicketCheckoff, 0);
    EXPECT_EQ(f.CheckoffRate, 0);
    EXPECT_EQ(cur.VendorRecNo, 2);
}

TEST_F(TickEntryTest, NegativeWeightsAndAContractWithoutPrice) {
    BuildScenarioYard(yard);
    RunScript("odd_figures");
    // A net below zero is kept as it is.
    EXPECT_EQ(screen.Figures.TicketNet, -500);
}

TEST_F(TickEntryTest, TheErrorTrapGoesOnOrEndsTheProgram) {
    BuildScenarioYard(yard);
    // These two tests check only what their scripts expect.
    RunScript("trap_continue");
}

TEST_F(TickEntryTest, TheDateBoxTakesOnlyDates) {
    BuildScenarioYard(yard);
    RunScript("ticket_date");
}

}  // namespace
}  // namespace corvane::testing
