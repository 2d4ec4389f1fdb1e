#pragma once
// One QApplication for the Qt tests of a test process (offscreen under CTest), and what they
// measure on a rendered window.
#include <QApplication>
#include <QImage>
#include <QWidget>

namespace corvane {

inline QApplication& TestQtApp() {
    static int argc = 1;
    static char name[] = "corvane-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Dark pixels (text, borders) of a window's image inside the rectangle of one of its widgets.
inline int DarkPixels(const QImage& image, QWidget* window, QWidget* widget) {
    QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) ++dark;
        }
    }
    return dark;
}

}  // namespace corvane
