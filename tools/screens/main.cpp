// screens [--screen WxH] PROGRAM DATAFOLDER OUTPUT [SCRIPT]: renders the start-up form of a
// program on a data folder to a PNG with the offscreen platform; with a scenario script, the
// form that is active after the script. The script runs through the real Qt windows (message
// boxes are answered by the script's answers) and its output is printed as the scenario runner
// prints it. OUTPUT is a .png file, or a folder (written as "FOLDER/"): then each `dump` line of
// the script, and the end, saves the active form as NN-FORM.png there. --screen gives the size
// of the screen the windows are drawn on (the offscreen platform's own otherwise).
#include <QApplication>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/program.h"
#include "platform/forms/scenario.h"
#include "platform/qtforms/offscreen_screen.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/qtforms/qt_driver.h"
#include "platform/qtforms/qt_msgbox.h"
#include "platform/qtforms/run_program.h"
#include "platform/qtforms/runtime_folder.h"
#include "platform/runtime/process_signals.h"

namespace {

int Usage() {
    std::cerr << "usage: screens [--screen WIDTHxHEIGHT] PROGRAM DATAFOLDER OUTPUT.png|FOLDER/ [SCRIPT]\n";
    return 2;
}

// Saves the active form to `path`; says so, or why not.
bool SaveActiveForm(corvane::Application& app, corvane::QtBackend& backend, const std::string& path) {
    corvane::Form* form = app.ActiveForm();
    if (!form) {
        std::cerr << "screens: no form is shown\n";
        return false;
    }
    if (!corvane::SaveFormImage(backend, *form, path)) {
        std::cerr << "screens: cannot write " << path << "\n";
        return false;
    }
    std::cout << "wrote " << path << " (" << form->name() << ")\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    corvane::IgnoreFileSizeSignal();
    // Before QApplication starts its threads (the X event queue when drawn on a display).
    corvane::HoldEndSignals();
    using namespace corvane;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--screen") {
        int width = 0, height = 0;
        if (!ParseScreenSize(args[1], width, height)) return Usage();
        if (!UseOffscreenScreen(width, height)) {
            std::cerr << "screens: cannot describe the screen\n";
            return 2;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 3 && args.size() != 4) return Usage();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareRuntimeFolder();
    int qargc = 1;
    QApplication qapp(qargc, argv);
    DropScreenDescription();
    const std::string& name = args[0];
    const std::string& output = args[2];
    std::unique_ptr<std::istream> script =
        args.size() == 4 ? OpenScript(args[3]) : std::make_unique<std::stringstream>();
    if (!script) {
        std::cerr << "screens: cannot read " << args[3] << "\n";
        return 2;
    }
    const bool into_folder = !output.empty() && output.back() == '/';
    if (into_folder) {
        std::error_code error;
        std::filesystem::create_directories(output, error);
        if (error) {
            std::cerr << "screens: cannot make the folder " << output << "\n";
            return 2;
        }
    }
    SetProgramName(name);
    Application app;
    app.SetDataFolder(args[1]);
    QtBackend backend(app);
    backend.SetQuitWhenFinished(false);
    QtMessageBoxes boxes(app);
    QtDriver driver(app, backend, boxes);
    std::unique_ptr<Program> program = CreateProgram(name, app);
    if (!program) {
        std::cerr << "screens: no program " << name << "\n";
        return 2;
    }
    int shots = 0;
    auto next_path = [&] {
        const std::string number = std::to_string(++shots);
        const Form* form = app.ActiveForm();
        return output + (shots < 10 ? "0" : "") + number + "-" + (form ? form->name() : "none") + ".png";
    };
    bool saved = true;
    std::function<void()> on_dump;
    if (into_folder) on_dump = [&] { saved = SaveActiveForm(app, backend, next_path()) && saved; };
    bool ok = RunScenario(driver, *script, std::cout, [&] { program->Start(); }, false, on_dump);
    // Into a folder, the dumps are the pictures; without a dump (or a script), the last screen.
    if (into_folder && (shots > 0 || app.Finished())) return ok && saved ? 0 : 1;
    saved = SaveActiveForm(app, backend, into_folder ? next_path() : output) && saved;
    return ok && saved ? 0 : 1;
}
