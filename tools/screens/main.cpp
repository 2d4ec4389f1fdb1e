// screens PROGRAM DATAFOLDER OUTPUT.png [SCRIPT]: renders the start-up form of a program on a
// data folder to a PNG with the offscreen platform; with a scenario script, the form that is
// active after the script. The script runs through the real Qt windows (message boxes are
// answered by the script's answers) and its output is printed as the scenario runner prints it.
#include <QApplication>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/program.h"
#include "platform/forms/scenario.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/qtforms/qt_driver.h"
#include "platform/qtforms/qt_msgbox.h"
#include "platform/qtforms/run_program.h"
#include "platform/runtime/process_signals.h"

int main(int argc, char** argv) {
    corvane::IgnoreFileSizeSignal();
    using namespace corvane;
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: screens PROGRAM DATAFOLDER OUTPUT.png [SCRIPT]\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    QApplication qapp(qargc, argv);
    const std::string name = argv[1];
    std::unique_ptr<std::istream> script =
        argc == 5 ? OpenScript(argv[4]) : std::make_unique<std::stringstream>();
    if (!script) {
        std::cerr << "screens: cannot read " << argv[4] << "\n";
        return 2;
    }
    SetProgramName(name);
    Application app;
    app.SetDataFolder(argv[2]);
    QtBackend backend(app);
    backend.SetQuitWhenFinished(false);
    QtMessageBoxes boxes(app);
    QtDriver driver(app, backend, boxes);
    std::unique_ptr<Program> program = CreateProgram(name, app);
    if (!program) {
        std::cerr << "screens: no program " << name << "\n";
        return 2;
    }
    bool ok = RunScenario(driver, *script, std::cout, [&] { program->Start(); }, false);
    Form* form = app.ActiveForm();
    if (!form) {
        std::cerr << "screens: no form is shown\n";
        return 1;
    }
    if (!SaveFormImage(backend, *form, argv[3])) {
        std::cerr << "screens: cannot write " << argv[3] << "\n";
        return 1;
    }
    std::cout << "wrote " << argv[3] << " (" << form->name() << ")\n";
    return ok ? 0 : 1;
}
