#pragma once
// A registered program in Qt windows on a fresh data folder (a demo yard, or the yard a test
// builds), driven by scenario scripts; the yard's default printer is the demo's, and every job
// is kept in memory.
#include <cctype>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "common/settings/default_printer.h"
#include "platform/forms/application.h"
#include "platform/forms/program.h"
#include "platform/forms/scenario.h"
#include "platform/print/recording_print_services.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/qtforms/qt_driver.h"
#include "platform/qtforms/qt_msgbox.h"
#include "platform/runtime/end_program.h"
#include "support/demo_yard.h"
#include "support/temp_folder.h"

namespace corvane {

// Writes a yard into an empty folder.
using WriteYard = std::function<void(const std::string& folder)>;

inline WriteYard DemoYard(uint32_t seed, bool older_journal = false) {
    return [=](const std::string& folder) {
        WriteDemoYard(folder, seed, YardSize::Small);
        if (older_journal) UseOlderJournal(folder);
    };
}

// The demo yard of the program's edition, as the demo runs it (scripts/demo-session.sh): the
// Quicken edition's programs on a yard whose journal holds the older 160-byte lines.
inline WriteYard EditionDemoYard(const std::string& program, uint32_t seed) {
    const bool quicken = program == "vendorpaybridge" || program == "acctpayments" || program == "periodclosebridge";
    return DemoYard(seed, quicken);
}

struct QtDemoRun {
    QtDemoRun(const std::string& name, const WriteYard& write_yard) {
        write_yard(folder.path());
        WriteDefaultPrinter(folder.path(), {kPrinter, "0"});
        printers.SetPrinters({kPrinter});
        printers.SetDefaultPrinter(kPrinter);
        SetProgramName(name);
        app.SetDataFolder(folder.path());
        backend.SetQuitWhenFinished(false);
        program = CreateProgram(name, app);
    }

    // Runs the script (the program started by its first line); `after_line` as RunScenario's.
    bool Run(std::istream& script, std::ostream& out, const std::function<void()>& after_line = nullptr) {
        return RunScenario(driver, script, out, [this] { program->Start(); }, false, nullptr, after_line);
    }

    static constexpr const char* kPrinter = "Corvane-Demo";
    TempFolder folder;
    ScopedRecordingPrintServices printers;
    Application app;
    QtBackend backend{app};
    QtMessageBoxes boxes{app};
    QtDriver driver{app, backend, boxes};
    std::unique_ptr<Program> program;
};

// A test's name from a text: letters and digits, the rest '_'.
inline std::string TestNameOf(std::string text) {
    for (char& ch : text) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return text;
}

}  // namespace corvane
