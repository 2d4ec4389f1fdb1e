#pragma once
// Inside the Qt backend: what it keeps of a shown form (its window, the widget of each control)
// and the small helpers that its files share. Nothing outside src/platform/qtforms includes it.
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <map>
#include <set>
#include <string>

#include "platform/qtforms/qt_backend.h"

namespace corvane {

struct QtBackend::View {
    Form* form = nullptr;
    QPointer<QWidget> window;
    std::map<const Control*, QWidget*> widgets;
    std::map<const Control*, QWidget*> focus_widgets;
    std::map<const Control*, QLabel*> captions;
    std::map<const Control*, QTimer*> timers;
    std::set<Control*> dirty_grids;
    bool flush_posted = false;
    bool expands = false;  // a row with a grid, a calendar or a custom view takes the spare height
    // The factor the form's fonts and spacing are drawn at, so that the form fills its window
    // (1 is the form's design font).
    double scale = 1.0;
    // The largest scale the form may take in its window: the window's scale to the design, or
    // for a window of its own size the screen's.
    double most = 1.0;
    QSize fitted_to;       // the window size the scale was chosen for
    bool fitting = false;  // choosing the scale resizes widgets: no second fit inside
    bool refit_posted = false;  // a control changed what its row needs: fitted again soon
};

// The custom widgets other layers registered, by kind.
std::map<std::string, QtBackend::CustomWidget>& CustomWidgets();

// The fonts the screens name, drawn with the metric-compatible free fonts.
QString Family(const std::string& name);

}  // namespace corvane
