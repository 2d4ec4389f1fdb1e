#pragma once
// One QApplication for the Qt tests of a test process (offscreen under CTest).
#include <QApplication>

namespace corvane {

inline QApplication& TestQtApp() {
    static int argc = 1;
    static char name[] = "corvane-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace corvane
