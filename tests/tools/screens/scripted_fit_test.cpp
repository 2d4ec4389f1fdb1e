// Every state the scripts reach, drawn through the Qt windows on a screen of the size the test
// runs with: each program's demo script (tools/demo/PROGRAM.scn, found by name) on the demo
// yard of its edition, the tests' scripts that run on a demo yard, and the ticket and vendor
// screens' scripts on the yards of their tests. After every line of a script, every shown form
// fits (fit_check.h): a control shown, hidden or re-captioned by the line is laid out with the
// rest of its form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The test fixtures' yards first: Qt's headers make "slots" a keyword.
#include "tickentry/tickentry_fixture.h"
#include "vendormaint/vendor_screen_fixture.h"
// Then the Qt windows.
#include "fit_check.h"
#include "qt_demo_run.h"

namespace corvane {
namespace {

struct Script {
    std::string program;
    std::string path;  // from the source folder
    WriteYard yard = DemoYard(1);
};

std::vector<Script> Scripts() {
    std::vector<Script> scripts;
    const std::filesystem::path demo = std::filesystem::path(CORVANE_SOURCE_DIR) / "tools/demo";
    for (const auto& entry : std::filesystem::directory_iterator(demo)) {
        if (entry.path().extension() != ".scn") continue;
        const std::string program = entry.path().stem().string();
        scripts.push_back({program, "tools/demo/" + entry.path().filename().string(), EditionDemoYard(program, 1)});
    }
    std::sort(scripts.begin(), scripts.end(), [](const Script& a, const Script& b) { return a.path < b.path; });
    // The tests' scripts on the demo yards their tests write.
    const std::vector<Script> tests = {
        {"tickentry", "tests/tickentry/scenarios/demo_yard.scn", DemoYard(1)},
        {"tickreport", "tests/tickreport/scenarios/demo_yard.scn", DemoYard(1)},
        {"tickreport", "tests/tickreport/scenarios/demo_preview.scn", DemoYard(1)},
        {"vendorpay", "tests/vendorpay_core/scenarios/demo_payment.scn", DemoYard(1)},
        {"vendorpaybridge", "tests/vendorpay_core/scenarios/demo_payment.scn", DemoYard(1, true)},
        {"vendormaint", "tests/vendormaint/scenarios/demo_look_up.scn", DemoYard(3)},
        {"periodclose", "tests/periodclose/scenarios/demo_close.scn", DemoYard(3)},
        {"periodclosebridge", "tests/periodclosebridge/scenarios/demo_close.scn", DemoYard(3, true)},
    };
    scripts.insert(scripts.end(), tests.begin(), tests.end());
    // The ticket screen's scripts that run on the plain yard of its tests.
    const WriteYard ticket_yard = [](const std::string& folder) {
        YardBuilder yard(folder);
        testing::BuildScenarioYard(yard);
    };
    for (const char* name : {"startup_defaults", "walk", "key_refusals", "contract_fill", "pick_lists", "worked_ticket",
                             "odd_figures", "trap_continue", "half_entered", "ticket_date"}) {
        scripts.push_back({"tickentry", std::string("tests/tickentry/scenarios/") + name + ".scn", ticket_yard});
    }
    // The vendor screen's scripts that run on the plain yard of its tests.
    const WriteYard vendor_yard = [](const std::string& folder) {
        YardBuilder yard(folder);
        testing::BuildVendorScreenYard(yard);
    };
    for (const char* name : {"change", "add", "add_after_load", "delete", "delete_cancelled", "delete_refused", "look_up",
                             "command_words", "commodities", "walk", "overflow_continue", "overflow_end", "pick"}) {
        scripts.push_back({"vendormaint", std::string("tests/vendormaint/scenarios/") + name + ".scn", vendor_yard});
    }
    return scripts;
}

class ScriptedStates : public ::testing::TestWithParam<Script> {};

TEST_P(ScriptedStates, FitTheScreen) {
    const Script& script = GetParam();
    QtDemoRun run(script.program, script.yard);
    ASSERT_TRUE(run.program) << script.program;
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/" + script.path);
    ASSERT_TRUE(in) << script.path;

    std::ostringstream out;
    int line = 0;
    int states = 0;
    auto check = [&] {
        ++line;
        for (const std::string& problem : ShownFormsFitProblems(run.backend, run.app)) {
            ADD_FAILURE() << script.path << " after line " << line << ": " << problem;
        }
        if (!run.app.ShownForms().empty()) ++states;
    };
    const bool ok = run.Run(in, out, check);
    EXPECT_TRUE(ok) << out.str();
    EXPECT_GT(states, 0) << script.path << " showed no form";
}

std::string TestName(const ::testing::TestParamInfo<Script>& info) {
    std::string name = info.param.program + "_" + std::filesystem::path(info.param.path).stem().string();
    if (info.param.path.rfind("tools/", 0) == 0) name = "demo_" + info.param.program;
    return TestNameOf(name);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptedStates, ::testing::ValuesIn(Scripts()), TestName);

}  // namespace
}  // namespace corvane
