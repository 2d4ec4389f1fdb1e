#include "platform/qtforms/qt_backend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QScreen>
#include <algorithm>

#include "platform/qtforms/qt_view.h"
#include "platform/qttext/cp1252.h"

namespace corvane {
// The top-level window of a form: its close box is the form's own event, and resizing it
// scales the form the way the original screens were rescaled to the screen.
class FormWindow : public QWidget {
public:
    FormWindow(QtBackend& backend, Form& form) : backend_(backend), form_(form) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        if (!form_.IsVisible()) {
            event->accept();
            return;
        }
        event->ignore();
        backend_.Guard([&] { form_.UserCloseBox(); });
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        backend_.FitToWindow(form_);
    }

private:
    QtBackend& backend_;
    Form& form_;
};
std::map<std::string, QtBackend::CustomWidget>& CustomWidgets() {
    static std::map<std::string, QtBackend::CustomWidget> widgets;
    return widgets;
}

QString Family(const std::string& name) {
    QString n = QString::fromStdString(name).toLower();
    if (n.isEmpty() || n == "arial" || n == "ms sans serif" || n == "helvetica") return "Liberation Sans";
    if (n.startsWith("courier")) return "Liberation Mono";
    if (n == "times new roman") return "Liberation Serif";
    return QString::fromStdString(name);
}

void QtBackend::RegisterCustomWidget(const std::string& kind, CustomWidget widget) {
    CustomWidgets()[kind] = std::move(widget);
}

QtBackend::QtBackend(Application& app) : app_(app) {
    app_.SetBackend(this);
    qApp->installEventFilter(this);
}

QtBackend::~QtBackend() {
    qApp->removeEventFilter(this);
    app_.SetBackend(nullptr);
    for (auto& [form, view] : views_) delete view->window.data();
    if (pointer_busy_) QApplication::restoreOverrideCursor();
}

void QtBackend::Guard(const std::function<void()>& call) {
    bool untrapped = false;
    try {
        call();
    } catch (...) {
        if (!pending_) pending_ = std::current_exception();
        untrapped = true;
    }
    // Told outside the handler, with the error no longer in flight.
    if (untrapped && on_untrapped_) on_untrapped_();
    SyncFocus();
}

void QtBackend::RethrowPending() {
    if (!pending_) return;
    std::exception_ptr e = pending_;
    pending_ = nullptr;
    std::rethrow_exception(e);
}

QWidget* QtBackend::WindowOf(const Form& form) const {
    auto it = views_.find(&form);
    return it == views_.end() ? nullptr : it->second->window.data();
}

QWidget* QtBackend::WidgetOf(const Control& control) const {
    auto it = views_.find(&control.form());
    if (it == views_.end()) return nullptr;
    auto w = it->second->widgets.find(&control);
    return w == it->second->widgets.end() ? nullptr : w->second;
}

QWidget* QtBackend::FocusWidgetOf(const Control& control) const {
    auto it = views_.find(&control.form());
    if (it == views_.end()) return nullptr;
    auto w = it->second->focus_widgets.find(&control);
    return w == it->second->focus_widgets.end() ? nullptr : w->second;
}

int QtBackend::ScreenWidth() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size().width() : 1024;
}

int QtBackend::ScreenHeight() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size().height() : 768;
}

// ---- building a form's window

void QtBackend::Build(Form& form) {
    auto view = std::make_unique<View>();
    view->form = &form;
    auto* window = new FormWindow(*this, form);
    view->window = window;
    Qt::WindowFlags flags = Qt::Window;
    if (!form.ControlBox()) flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    window->setWindowFlags(flags);
    window->setWindowTitle(FromCp1252(form.Caption()));
    window->setObjectName(QString::fromStdString(form.name()));
    QFont font(Family(form.Font().name));
    font.setPointSizeF(form.Font().size > 0 ? form.Font().size : 8.25);
    font.setBold(form.Font().bold);
    window->setFont(font);

    auto* grid = new QGridLayout(window);
    // The window's size is the screen's or the user's, never forced by the rows: the form is
    // scaled to fit the window instead.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    View& v = *view;
    views_[&form] = std::move(view);
    // Rows with a grid, a calendar or a custom view take the height the window has to spare;
    // without one, the gaps between the rows take it (as the original screens spread their
    // controls over the whole screen), up to a line and a half each, and what is left stays
    // below the rows.
    v.expands = Place(form, grid, v, window);
    if (!v.expands) grid->setRowStretch(grid->rowCount(), 1);
    ApplyScale(v, 1.0);

    for (Control* c : form.controls()) {
        if (c->kind() != ControlKind::Timer) continue;
        auto* t = static_cast<Timer*>(c);
        auto* qt = new QTimer(window);
        connect(qt, &QTimer::timeout, this, [this, t] { Guard([t] { t->RaiseTimer(); }); });
        v.timers[t] = qt;
    }
    for (Control* c : form.controls()) Sync(*c);
}

namespace {

bool Expands(const Control* c) {
    switch (c->kind()) {
        case ControlKind::Grid:
        case ControlKind::Calendar:
        case ControlKind::Custom: return true;
        case ControlKind::Frame:
        case ControlKind::Panel:
        case ControlKind::OptionList:
            for (const Control* child : dynamic_cast<const Frame*>(c)->children()) {
                if (Expands(child)) return true;
            }
            return false;
        default: return false;
    }
}

}  // namespace

bool QtBackend::Place(Container& container, QGridLayout* grid, View& view, QWidget* parent) {
    int r = grid->rowCount() == 1 && grid->count() == 0 ? 0 : grid->rowCount();
    bool any = false;
    for (const LayoutRow& row : container.layout()) {
        int col = 0;
        for (const Cell& cell : row) {
            if (cell.control) {
                QWidget* w = MakeWidget(*cell.control, view, parent);
                if (w) grid->addWidget(w, r, col, 1, cell.span);
                if (Expands(cell.control)) {
                    grid->setRowStretch(r, 1);
                    any = true;
                }
            }
            col += cell.span;
        }
        ++r;
    }
    return any;
}

void QtBackend::SyncFocus() {
    Control* c = app_.FocusedControl();
    if (!c) return;
    QWidget* fw = FocusWidgetOf(*c);
    if (!fw || QApplication::focusWidget() == fw || fw->isAncestorOf(QApplication::focusWidget())) return;
    ++syncing_;
    fw->setFocus(Qt::OtherFocusReason);
    --syncing_;
    // The screens move the focus from the keyboard (Enter, Esc, Tab): the style draws the focus
    // of a button only after a keyboard move, so the window is marked as after one.
    fw->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    fw->update();
}

namespace {

// The screens were drawn for 640 x 480; the originals' resize control rescaled them to the
// screen. Fonts, margins and gaps are drawn at a scale of the design: the design's own at 1.
constexpr double kDesignWidth = 640;
constexpr double kDesignHeight = 480;
constexpr double kMinScale = 0.6;
constexpr double kMaxScale = 3.0;
constexpr double kMargin = 10;
constexpr double kColumnGap = 7.5;
constexpr double kRowGap = 5;

double DesignScale(QSize room) {
    return std::clamp(std::min(room.width() / kDesignWidth, room.height() / kDesignHeight), kMinScale, kMaxScale);
}

}  // namespace

void QtBackend::ApplyScale(View& view, double scale) {
    view.scale = scale;
    const Form& form = *view.form;
    QFont f = view.window->font();
    f.setPointSizeF((form.Font().size > 0 ? form.Font().size : 8.25) * scale);
    view.window->setFont(f);
    SetGaps(view, 0);
    for (Control* c : form.controls()) Sync(*c);
}

void QtBackend::SetGaps(View& view, int extra_row_gap) {
    const int margin = qRound(kMargin * view.scale);
    for (QGridLayout* grid : view.window->findChildren<QGridLayout*>()) {
        grid->setContentsMargins(margin, margin, margin, margin);
        grid->setHorizontalSpacing(qRound(kColumnGap * view.scale));
        grid->setVerticalSpacing(qRound(kRowGap * view.scale) + extra_row_gap);
    }
}

// The sizes the rows need after a change of fonts or gaps, now: Qt passes a nested layout's
// change up to the window only later, from the event loop, so the frames and panels are told
// from the innermost out.
void QtBackend::Remeasure(View& view) {
    QList<QWidget*> widgets = view.window->findChildren<QWidget*>();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (QLayout* inner = (*it)->layout()) {
            inner->invalidate();
            (*it)->updateGeometry();
        }
    }
    view.window->layout()->invalidate();
}

void QtBackend::SpreadRows(View& view, QSize room) {
    if (view.expands) return;
    QLayout* layout = view.window->layout();
    auto fits = [&](int extra) {
        SetGaps(view, extra);
        Remeasure(view);
        return layout->totalSizeHint().height() <= room.height();
    };
    int lo = 0;
    int hi = view.window->fontMetrics().height() * 3 / 2;
    if (!fits(hi)) {
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        hi = lo;
    }
    SetGaps(view, hi);
}

double QtBackend::FitScale(View& view, QSize room, double most) {
    QLayout* layout = view.window->layout();
    auto fits = [&](double scale) {
        ApplyScale(view, scale);
        Remeasure(view);
        const QSize need = layout->totalMinimumSize();
        return need.width() <= room.width() && need.height() <= room.height();
    };
    if (fits(most)) return most;
    // The largest scale whose rows and columns fit, to a hundredth (the minimum size grows
    // with the scale).
    double lo = kMinScale, hi = most;
    while (hi - lo > 0.01) {
        const double mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

void QtBackend::Fit(View& view, QSize room, double most) {
    view.fitting = true;
    view.most = most;
    const double scale = FitScale(view, room, most);
    if (std::abs(scale - view.scale) >= 0.005) ApplyScale(view, scale);
    SpreadRows(view, room);
    view.fitted_to = room;
    view.fitting = false;
}

void QtBackend::FitToWindow(Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end() || !it->second->window || it->second->fitting) return;
    View& view = *it->second;
    const QSize room = view.window->size();
    if (room == view.fitted_to) return;
    Fit(view, room, DesignScale(room));
}

void QtBackend::PostRefit(View& view) {
    if (view.refit_posted) return;
    view.refit_posted = true;
    const Form* form = view.form;
    QTimer::singleShot(0, this, [this, form] { Refit(form); });
}

// The window keeps its size and the scale it may take; the rows are measured again with what
// is shown now, and the scale and the gaps chosen again.
void QtBackend::Refit(const Form* form) {
    auto it = views_.find(form);
    if (it == views_.end()) return;
    View& view = *it->second;
    view.refit_posted = false;
    if (!view.window || !view.window->isVisible() || view.fitting) return;
    Fit(view, view.window->size(), view.most);
}

// A window of its own size (not maximized) is drawn at the screen's scale, or smaller where it
// would not fit the screen, and takes the size its rows and columns need.
void QtBackend::SizeToScreen(Form& form) {
    View& view = *views_.at(&form);
    QScreen* screen = view.window->screen() ? view.window->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen->availableGeometry().size();
    view.fitting = true;
    view.most = DesignScale(room);
    const double scale = FitScale(view, room, view.most);
    ApplyScale(view, scale);
    view.window->adjustSize();
    view.window->resize(view.window->size().boundedTo(room));
    view.fitted_to = view.window->size();
    view.fitting = false;
}

// ---- FormsBackend

void QtBackend::FormShown(Form& form) {
    if (!views_.count(&form)) Build(form);
    QWidget* w = WindowOf(form);
    if (form.Maximized()) {
        w->showMaximized();
    } else {
        SizeToScreen(form);
        if (form.Centered()) {
            QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            w->move(screen.center() - w->rect().center());
        }
        w->show();
    }
    FitToWindow(form);
}

void QtBackend::FormHidden(Form& form) {
    if (QWidget* w = WindowOf(form)) w->hide();
}

void QtBackend::FormUnloaded(Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end()) return;
    std::unique_ptr<View> view = std::move(it->second);
    views_.erase(it);
    for (auto o = owner_.begin(); o != owner_.end();) {
        if (&o->second->form() == &form) o = owner_.erase(o);
        else ++o;
    }
    for (auto& [c, t] : view->timers) t->stop();
    if (view->window) {
        view->window->hide();
        view->window->deleteLater();  // the handler that unloaded it may run inside its widgets
    }
}

void QtBackend::FormChanged(Form& form) {
    if (QWidget* w = WindowOf(form)) w->setWindowTitle(FromCp1252(form.Caption()));
}

void QtBackend::ControlChanged(Control& control) { Sync(control); }

void QtBackend::FocusChanged(Control* control) {
    if (!control) return;
    SyncFocus();
}

void QtBackend::ActiveFormChanged(Form* form) {
    if (!form) return;
    if (QWidget* w = WindowOf(*form)) {
        w->raise();
        w->activateWindow();
    }
}

void QtBackend::ProcessEvents() { QCoreApplication::processEvents(); }

void QtBackend::MousePointerChanged(MousePointer pointer) {
    if (pointer == MousePointer::Hourglass && !pointer_busy_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pointer_busy_ = true;
    } else if (pointer == MousePointer::Default && pointer_busy_) {
        QApplication::restoreOverrideCursor();
        pointer_busy_ = false;
    }
}

void QtBackend::Beep() { QApplication::beep(); }

void QtBackend::AllFormsUnloaded() {
    if (quit_when_finished_) QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace corvane

