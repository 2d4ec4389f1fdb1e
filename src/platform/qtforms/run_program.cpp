#include "platform/qtforms/run_program.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <unistd.h>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/files/record_file.h"
#include "platform/files/yard_folder.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/program.h"
#include "platform/forms/program_start.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/qtforms/qt_msgbox.h"
#include "platform/qtforms/runtime_folder.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/process_signals.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

int RunQtProgram(const std::string& name, int argc, char** argv) {
    // The data folder is the folder the program was started from: asked before anything else, so
    // that a copy renamed over the program's file meanwhile changes nothing.
    std::string why;
    int folder_fd = -1;
    std::string folder = ExecutableDataFolder(&why, &folder_fd);
    // A folder that holds no yard is no data folder either (the program's file copied out of its
    // yard, or put in a folder of programs and started by its name): told before anything is read
    // or made there, before even work left half done is looked for.
    const bool no_yard = !folder.empty() && !HoldsYard(folder, folder_fd, &why);
    if (no_yard) {
        folder.clear();
        ::close(folder_fd);
        folder_fd = -1;
    }
    IgnoreFileSizeSignal();
    // Before QApplication starts its threads, which would otherwise take a signal sent while a
    // commit runs and end the program in the middle of it.
    HoldEndSignals();
    PrepareRuntimeFolder();
    QApplication qapp(argc, argv);
    SetEndProgramThrows(false);
    SetProgramName(name);
    Application app;
    QtBackend backend(app);
    QtMessageBoxes boxes(app);
    if (folder.empty()) {
        // Nothing is read or written anywhere: the process's current folder is no data folder.
        const char* told = no_yard ? "no yard in its folder" : "cannot tell its data folder";
        std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), told, why.c_str());
        MsgBox("Err...." + why, mb::Critical, no_yard ? kNotADataFolderTitle : "DATA FOLDER NOT FOUND");
        return 1;
    }
    app.SetDataFolder(folder, folder_fd);
    auto program = CreateProgram(name, app);
    if (!program) {
        std::fprintf(stderr, "%s: this program is not built in\n", name.c_str());
        return 2;
    }
    auto report = [&](const std::exception& e) {
        // What the original runtime did with an error no trap took: say so and end.
        std::string text = e.what();
        if (auto* re = dynamic_cast<const RuntimeError*>(&e)) {
            text = "Run-time error '" + std::to_string(re->number()) + "':\n\n" + re->description();
        }
        MsgBox(text, mb::Critical, name);
    };
    // An error no trap took in a window's event ends the program there and then, as in the
    // scenario runner: the clerk is told, and nothing after it runs on a state the error left
    // (an Exit that raised would otherwise leave its window standing, doing nothing).
    backend.OnUntrappedError([&] {
        try {
            backend.RethrowPending();
        } catch (const std::exception& e) {
            report(e);
        }
        EndProgram(1);
    });
    try {
        // Work that a program stopped in the middle of writing is undone before the forms load,
        // and looked for again after they loaded.
        StartProgram(*program, app);
        backend.RethrowPending();
        if (app.Finished()) return 0;
        for (;;) {
            qapp.exec();
            try {
                backend.RethrowPending();
            } catch (const std::exception& e) {
                report(e);
                return 1;
            }
            if (app.Finished() || app.ShownForms().empty()) return 0;
        }
    } catch (const std::exception& e) {
        report(e);
        return 1;
    }
}

bool SaveFormImage(QtBackend& backend, const Form& form, const std::string& path) {
    QWidget* w = backend.WindowOf(form);
    if (!w || !w->isVisible()) return false;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QPixmap pm = w->grab();
    return pm.save(QString::fromStdString(path), "PNG");
}

}  // namespace corvane
