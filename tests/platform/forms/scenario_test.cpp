// The scenario runner on the sample program: what it prints and when it fails.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/forms/scenario.h"
#include "sample_fixture.h"

namespace corvane::sample {
namespace {

struct Outcome {
    bool ok;
    std::string out;
};

// Runs a script against a fresh sample program on its own data folder, then removes the folder. It
// returns whether the script passed, together with everything the runner printed. The program is
// started through the callback handed to RunScenario, not here.
Outcome RunOn(const std::string& script) {
    std::string folder = MakeSampleFolder("scenario");
    Application app;
    app.SetDataFolder(folder);
    HeadlessDriver driver(app);
    SampleProgram program(app);
    std::istringstream in(script);
    std::ostringstream out;
    bool ok = RunScenario(driver, in, out, [&] { program.Start(); });
    std::filesystem::remove_all(folder);
    return {ok, out.str()};
}

TEST(Scenario, PrintsEachMessageBoxAndTheFinalScreen) {
    Outcome r = RunOn(
        "# a refused vendor, then a pick\n"
        "key Enter\nkey Enter\n"
        "type txtVend \"zz\"\n"
        "answer OK\n"
        "key Enter\n"
        "expect-msg \"INVALID VENDOR ID\"\n"
        "expect-focus frmEntry.txtVend\n"
        "click SSCommand2\n"
        "choose popVend 0\n"
        "expect lblAcid AGRI SUPPLY CO\n"
        "expect-focus txtAmt\n");
    EXPECT_TRUE(r.ok) << r.out;
    // The box is printed with its style, title and prompt, followed by the answer given: the
    // scripted "answer OK" came back as 1.
    EXPECT_NE(r.out.find("MSGBOX 272 \"INVALID VENDOR ID\" \"Err....Invalid Vendor Id....Try again !!\" -> 1\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("FORM frmEntry \"NEW TICKETS\" (active)\n"), std::string::npos);
    // Choosing row 0 puts AGRI, the first vendor in the fixture's VENDORS.TXT, into the asking
    // screen. The focus moves on to the amount.
    EXPECT_NE(r.out.find("  txtVend [textbox]: AGRI\n"), std::string::npos);
    EXPECT_NE(r.out.find("  txtAmt [textbox] (focus): \n"), std::string::npos);
    EXPECT_EQ(r.out.find("cmdSave"), std::string::npos);  // hidden controls are not listed
}

TEST(Scenario, FailsOnAWrongExpectationAnUnexpectedBoxOrAnUnusedAnswer) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Each script breaks a different rule: a wrong field value, a box with no answer queued, an
    // answer that is never used, an expected box that never showed, an unknown control, and an
    // unknown command. Each error names the script line where the run stopped, except the leftover
    // answer, which is reported at the end.
    const Case cases[] = {
        {"key Enter\nexpect txtNum 1002\n", "ERROR line 2: txtNum shows \"1001\", expected \"1002\""},
        {"type txtNum X\nkey Enter\n", "ERROR line 2: unexpected message box: \"Err....Invalid Ticket Number....Try again !!\""},
        {"answer Yes\nkey Enter\n", "ERROR: 1 answer(s) left"},
        {"key Enter\nexpect-msg \"INVALID VENDOR ID\"\n", "ERROR line 2: no message box"},
        {"click cmdNothing\n", "ERROR line 1: no control cmdNothing"},
        {"frobnicate\n", "ERROR line 1: unknown command frobnicate"},
    };
    for (const auto& c : cases) {
        Outcome r = RunOn(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.script << "\n" << r.out;
    }
}

TEST(Scenario, ReportsTheEndOfTheProgram) {
    // Exit ends the program, so expect-ended passes. The key on the third script line then fails
    // the run, and the end is still printed.
    Outcome r = RunOn("click cmdExit\nexpect-ended\nkey Enter\n");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.out.find("PROGRAM ENDED\n"), std::string::npos);
    EXPECT_NE(r.out.find("ERROR line 3: the program has ended"), std::string::npos);
}

}  // namespace
}  // namespace corvane::sample
