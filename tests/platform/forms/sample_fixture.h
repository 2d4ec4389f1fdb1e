/*
 * Makes a throwaway data folder holding three vendors in VENDORS.TXT, and a fixture that runs the
 * sample program on it headless. Each test gets its own folder, which is removed when the test
 * ends. Log and Mark let a test note a log position and later read only the lines logged after it.
 */
#pragma once
// The sample program on a fresh data folder with three vendors, driven headless.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/forms/driver.h"
#include "support/log_lines.h"
#include "sample/sample_forms.h"

namespace corvane::sample {

inline std::string MakeSampleFolder(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("corvane-forms-" + tag + "-" + std::to_string(::getpid()));
    // Removing first means a folder left behind by an earlier run with the same tag and process id
    // starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "VENDORS.TXT") << "AGRI,AGRI SUPPLY CO\nBOB,BOB'S GRAIN\nCORN1,CORN GROWERS COOP\n";
    return dir.string() + "/";
}

class SampleTest : public ::testing::Test {
protected:
    // The folder is named after the running test. Members are built before this body runs, so the
    // data folder has to be set here, before Start, for the program to see the vendors.
    SampleTest() : folder(MakeSampleFolder(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        app.SetDataFolder(folder);
        program.Start();
    }
    ~SampleTest() override { std::filesystem::remove_all(folder); }

    // The log lines from `from` on that start with any of the prefixes.
    std::vector<std::string> Log(size_t from, std::initializer_list<const char*> prefixes = {"gotfocus", "lostfocus", "msgbox", "click", "load", "unload", "activate", "rowchosen"}) {
        return testing::LogLines(app.log(), from, prefixes);
    }
    // Pass this count to Log later to get only what was logged after this point.
    size_t Mark() { return app.log().lines().size(); }

    std::string folder;
    Application app;
    HeadlessDriver driver{app};
    SampleProgram program{app};
    FrmEntry& entry = program.frmEntry;
    PopVend& pop = program.popVend;
};

}  // namespace corvane::sample
