// scenario PROGRAM DATAFOLDER SCRIPT: runs one program headless on a data folder from a
// line-based script (the format is in docs/scenario-scripts.md), prints every message box as it
// is shown and, at the end, the texts of the visible controls. Exit status 0 when the script
// ran and every expectation held, 1 when not, 2 for a wrong call. SCRIPT "-" reads standard input.
// --press-enter answers every message box the script does not answer with Enter;
// --write-calls prints at the end how many calls that change a file the run made (the
// write-fault seam's count, for the fault tests). `scenario --serve` takes many runs on its
// standard input and forks one process a run (serve.h).
// The screens run headless, but a Qt GUI application on the offscreen platform is there for
// what the programs draw without a window: a page document (a voucher, a register, an audit
// trail on a laser printer) is drawn to PDF and sent to its printer as from the windows. It is
// not a widgets application, so the print dialog is not shown (the choice is cancelled).
#include <QGuiApplication>
#include <iostream>
#include <memory>

#include "platform/files/write_faults.h"
#include "platform/forms/application.h"
#include "platform/forms/driver.h"
#include "platform/forms/program.h"
#include "platform/forms/program_start.h"
#include "platform/forms/scenario.h"
#include "platform/qtforms/runtime_folder.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/process_signals.h"
#include "serve.h"

namespace {

int RunScript(int argc, char** argv) {
    using namespace corvane;
    IgnoreFileSizeSignal();
    // Before the GUI application: its offscreen platform starts no thread of its own today, but a
    // commit must not be cut by a signal should a plugin start one.
    HoldEndSignals();
    char* self = argv[0];
    bool press_enter = false, write_calls = false;
    for (; argc > 1 && std::string(argv[1]).rfind("--", 0) == 0; --argc, ++argv) {
        const std::string option = argv[1];
        if (option == "--press-enter") {
            press_enter = true;
        } else if (option == "--write-calls") {
            write_calls = true;
        } else {
            argc = 0;
            break;
        }
    }
    if (argc != 4) {
        std::cerr << "usage: scenario [--press-enter] [--write-calls] PROGRAM DATAFOLDER SCRIPT\n";
        return 2;
    }
    const std::string name = argv[1];
    std::unique_ptr<std::istream> script = OpenScript(argv[3]);
    if (!script) {
        std::cerr << "scenario: cannot read " << argv[3] << "\n";
        return 2;
    }
    // Offscreen whatever the environment names: the runner never opens a window.
    char platform_option[] = "-platform";
    char platform_name[] = "offscreen";
    char* qt_argv[] = {self, platform_option, platform_name, nullptr};
    int qt_argc = 3;
    PrepareRuntimeFolder();
    QGuiApplication gui(qt_argc, qt_argv);
    SetProgramName(name);
    Application app;
    app.SetDataFolder(argv[2]);
    HeadlessDriver driver(app);
    driver.PressEnterOnUnanswered(press_enter);
    std::unique_ptr<Program> program = CreateProgram(name, app);
    if (!program) {
        std::cerr << "scenario: no program " << name << "; built in:";
        for (const auto& n : ProgramNames()) std::cerr << " " << n;
        std::cerr << "\n";
        return 2;
    }
    bool ok = RunScenario(driver, *script, std::cout, [&] {
        // Work that a program stopped in the middle of writing is undone before the forms load,
        // and looked for again after they loaded.
        StartProgram(*program, app);
    });
    if (write_calls) std::cout << "WRITE CALLS " << WriteCalls() << "\n";
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--serve") return corvane::ServeRuns(RunScript, argv[0]);
    return RunScript(argc, argv);
}
