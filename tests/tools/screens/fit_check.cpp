/*
 * Finds layout faults in the Qt windows of shown forms and returns each as a sentence naming the
 * control. FitProblems checks that the window lies on the screen's available area. It then checks
 * each control visible in its window: that every level from the control's widget up to the window
 * lies inside its parent, that its caption fits, and that text lines keep their font's height.
 * Last it compares the shown controls pairwise for overlap. ShownFormsFitProblems first lets the
 * event loop apply pending layouts, then gathers FitProblems for every form the application shows.
 */
#include "fit_check.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <sstream>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/qtforms/qt_backend.h"

namespace corvane {
namespace {

// Formats a rectangle as "WxH at x,y", for example "200x20 at 10,5".
std::string Where(const QRect& r) {
    std::ostringstream out;
    out << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
    return out.str();
}

QString Shown(QString text) {
    // "&File" becomes "File". "&&" becomes "&": the first '&' is followed by '&' and is kept,
    // while the second is not and is dropped.
    text.remove(QRegularExpression("&(?!&)"));  // an accelerator's mark is not drawn
    while (text.endsWith(' ')) text.chop(1);     // trailing blanks may be cut
    return text;
}

// What does not fit of a control's caption in its widget; empty when it fits.
std::string CaptionProblem(QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    int needed = 0;
    int room = w->width();
    QString text;
    // Labels measure against contentsRect, which leaves out the frame and margins. Other widgets
    // measure against their full width.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        text = Shown(label->text());
        if (text.isEmpty()) return "";
        if (label->wordWrap()) {
            // A word-wrapped label is judged by height: the height its text needs at its current
            // width.
            if (label->heightForWidth(label->width()) <= label->height()) return "";
            return "the wrapped caption needs " + std::to_string(label->heightForWidth(label->width())) +
                   " pixels of height, has " + std::to_string(label->height());
        }
        needed = fm.horizontalAdvance(text);
        room = label->contentsRect().width();
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        text = Shown(button->text());
        // Button room is text advance, plus icon width and a 4-pixel gap when an icon is set, plus
        // 6. A 50-pixel text with a 16-pixel icon needs 76.
        needed = fm.horizontalAdvance(text) + (button->icon().isNull() ? 0 : button->iconSize().width() + 4) + 6;
    } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
        text = option->text();
        // A radio button's sizeHint already counts its indicator, so its width is used whole.
        needed = option->sizeHint().width();
    } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        text = frame->title();
        if (text.isEmpty()) return "";
        needed = fm.horizontalAdvance(Shown(text)) + 8;
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        text = edit->text();
        needed = fm.horizontalAdvance(text) + 4;
    } else {
        // Widgets of other classes have no caption to check.
        return "";
    }
    if (needed <= room) return "";
    return "\"" + text.toStdString() + "\" needs " + std::to_string(needed) + " pixels, has " + std::to_string(room);
}

// A line of text (a caption, a box, a button) squeezed below the height its font needs.
std::string HeightProblem(QWidget* w) {
    const bool text_line = qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) ||
                           qobject_cast<QRadioButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                           qobject_cast<QComboBox*>(w);
    if (!text_line) return "";
    // The height needed is the larger of the font's line height and the widget's minimumSizeHint
    // height.
    const int needed = std::max(w->fontMetrics().height(), w->minimumSizeHint().height());
    if (w->height() >= needed) return "";
    return "drawn " + std::to_string(w->height()) + " pixels high, its text needs " + std::to_string(needed);
}

}  // namespace

std::vector<std::string> FitProblems(QtBackend& backend, const Form& form) {
    std::vector<std::string> problems;
    QWidget* window = backend.WindowOf(form);
    // A form without a window, or with a hidden window, yields no problems.
    if (!window || !window->isVisible()) return problems;
    const std::string name = form.name();
    const QRect screen = window->screen()->availableGeometry();
    // The window must lie wholly inside the available geometry, which excludes areas such as task
    // bars.
    if (!screen.contains(window->geometry())) {
        problems.push_back(name + " is " + Where(window->geometry()) + " on a screen of " + Where(screen));
    }
    std::vector<std::pair<const Control*, QWidget*>> shown;
    for (Control* c : form.controls()) {
        QWidget* w = backend.WidgetOf(*c);
        // Only controls visible within the window are checked and kept for the overlap pass.
        if (!w || !w->isVisibleTo(window)) continue;
        shown.emplace_back(c, w);
        const std::string who = c->FullName() + ": ";
        // Each widget's geometry is in its parent's coordinates. Each step is therefore checked
        // against the parent's own rect, so a frame sticking out of the window is reported as well
        // as its contents.
        for (QWidget* inner = w; inner != window; inner = inner->parentWidget()) {
            QWidget* outer = inner->parentWidget();
            if (!outer->rect().contains(inner->geometry())) {
                problems.push_back(who + inner->metaObject()->className() + " of " + Where(inner->geometry()) +
                                   " lies outside its " + outer->metaObject()->className() + " of " +
                                   Where(outer->rect()));
            }
        }
        if (std::string p = CaptionProblem(w); !p.empty()) problems.push_back(who + p);
        if (std::string p = HeightProblem(w); !p.empty()) problems.push_back(who + p);
        // The caption of a panel or a grid is a label of its own, on top.
        if (c->kind() == ControlKind::Panel || c->kind() == ControlKind::Grid) {
            // The first direct child label is taken to be the caption.
            if (auto* caption = w->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (std::string p = CaptionProblem(caption); !p.empty()) problems.push_back(who + "caption " + p);
            }
        }
    }
    // Controls side by side in one window or frame do not lie over each other.
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i].second;
            QWidget* b = shown[j].second;
            // Geometries are comparable only between widgets with the same parent. Rectangles that
            // only touch edges do not intersect.
            if (a->parentWidget() != b->parentWidget() || !a->geometry().intersects(b->geometry())) continue;
            problems.push_back(shown[i].first->FullName() + " (" + Where(a->geometry()) + ") and " +
                               shown[j].first->FullName() + " (" + Where(b->geometry()) + ") overlap");
        }
    }
    return problems;
}

std::vector<std::string> ShownFormsFitProblems(QtBackend& backend, Application& app) {
    // The layouts are laid out from the event loop, as they are on a display.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    std::vector<std::string> problems;
    for (Form* form : app.ShownForms()) {
        for (std::string& p : FitProblems(backend, *form)) problems.push_back(std::move(p));
    }
    return problems;
}

}  // namespace corvane
