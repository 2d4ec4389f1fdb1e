#pragma once
// The vendor program driven headless on a small yard: three commodities (CORN 1, MILO 2, HAY 3)
// and five vendor slots:
//   1 ACME  amounts of every shape, commodities CORN and HAY, a rate without a commodity, spare
//   2 BOB   five commodities
//   3 (deleted: blank ID, free slot)
//   4 CARL  commodity HAY alone
//   5 DAVE  commodity number 9, beyond the key list
// Scenario scripts (scenarios/NAME.scn) run through the scenario runner; a test may run several
// scripts on one run, or start the program afresh.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/yard_fixture.h"
#include "index_files.h"
#include "platform/forms/driver.h"
#include "platform/forms/scenario.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"
#include "vendormaint/vendormaint.h"

namespace corvane::testing {

inline VendorRecord YardVendor(const std::string& id, const std::string& name, const std::string& commodities,
                               const std::array<float, 5>& rates) {
    VendorRecord r = MakeVendor(id, name);
    r.CommodityNumbers = commodities;
    r.CheckoffRates = CheckoffRatesText(rates);
    return r;
}

// Pads or cuts a text to a field's width.
inline std::string PadTo(const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

// The yard above; returns the vendor ACME as written.
inline VendorRecord BuildVendorScreenYard(YardBuilder& yard) {
    yard.StandardSettings();
    for (const char* id : {"CORN", "MILO", "HAY"}) yard.AddCommodity(MakeCommodity(id, std::string(id) + " FEED"));
    VendorRecord acme = YardVendor("ACME", "ACME GRAIN CO", std::string("\x01\x03\0\0\0", 5), {0.01f, 0.5f, 0, 0, 1.25f});
    acme.VendorAddress = PadTo("100 MAIN ST", 32);
    acme.VendorCityStateZip = PadTo("DODGE CITY KS 67801", 32);
    acme.YtdAmount = 123456;
    acme.YtdPaid = -5;
    acme.PtdAmount = 0;
    acme.PtdPaid = 250075;
    acme.Outstanding = 999999999;
    acme.VendorSpare = "SPARE123";
    yard.PutVendorAt(1, acme);
    yard.PutVendorAt(2, YardVendor("BOB", "BOB'S FEED", "\x02\x02\x02\x02\x02", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
    VendorRecord deleted = YardVendor("", "OLD NAME", std::string(5, '\0'), {});
    yard.PutVendorAt(3, deleted);
    yard.PutVendorAt(4, YardVendor("CARL", "CARL", std::string("\x03\0\0\0\0", 5), {}));
    yard.PutVendorAt(5, YardVendor("DAVE", "DAVE", std::string("\x09\0\0\0\0", 5), {}));
    return acme;
}

class VendorScreen : public YardTest {
protected:
    VendorScreen() {
        SetProgramName("vendormaint");
        acme = BuildVendorScreenYard(yard);
    }

    // One run of the program on the yard: its own application, headless driver and forms.
    struct Run {
        explicit Run(const std::string& folder) { app.SetDataFolder(folder); }
        Application app;
        HeadlessDriver driver{app};
        VendorMaint program{app};
    };

    // Ends the run so far (if any) and makes a new one, not yet started.
    Run& NewRun() {
        run.reset();
        run = std::make_unique<Run>(folder());
        return *run;
    }

    // Runs the script text on the current run (started first when it is not running), adding
    // the runner's output to the failure message.
    void RunText(const std::string& text, const std::string& name = "script") {
        if (!run) NewRun();
        if (!run->program.frmCvene.IsLoaded() && !run->app.Finished()) run->program.Start();
        std::istringstream script(text);
        std::ostringstream out;
        EXPECT_TRUE(RunScenario(run->driver, script, out)) << name << ":\n" << out.str();
    }

    // Runs scenarios/NAME.scn.
    void RunScript(const std::string& name) {
        const std::string path = std::string(CORVANE_SOURCE_DIR) + "/tests/vendormaint/scenarios/" + name + ".scn";
        std::ifstream file(path);
        ASSERT_TRUE(file) << "cannot read " << path;
        std::ostringstream text;
        text << file.rdbuf();
        RunText(text.str(), name);
    }

    const std::vector<ShownBox>& Boxes() const { return run->driver.Boxes(); }

    std::string Vendor(int r) const { return Raw("VENDOR.DAT", VendorRecord::kLength, r); }
    std::string Vendors() const { return FileBytes(folder(), "VENDOR.DAT"); }
    std::string Index() const { return FileBytes(folder(), "VENDLIST.DAT"); }

    VendorRecord acme;
    std::unique_ptr<Run> run;
};

}  // namespace corvane::testing
