#pragma once
// The Qt 6 Widgets backend: each shown form is a top-level window laid out from its rows and
// columns; the widgets show the model's state, and what the user does with mouse and keyboard
// is reported to the model, which raises the events and moves the focus. Keys of the text
// boxes and grids go to the model (KeyPress first, then the box's own typing), so the headless
// and the Qt backends type the same way; Alt and a letter or digit that no button took types
// nothing in any window. Screens never see anything of this.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class QGridLayout;
class QTimer;

namespace corvane {

class QtBackend : public QObject, public FormsBackend {
public:
    // A QApplication must exist. Installs itself as the application's backend.
    explicit QtBackend(Application& app);
    ~QtBackend() override;

    Application& app() const { return app_; }
    // The window of a shown form and the widget of a control (nullptr when none).
    QWidget* WindowOf(const Form& form) const;
    QWidget* WidgetOf(const Control& control) const;
    // The widget that takes the keyboard focus for a control.
    QWidget* FocusWidgetOf(const Control& control) const;
    // An exception that a handler raised inside a Qt event: rethrown here (for tests and the
    // tools), so that it is not lost in Qt's event loop.
    void RethrowPending();
    // Quits the Qt event loop when the last form unloads (on by default).
    void SetQuitWhenFinished(bool quit) { quit_when_finished_ = quit; }

    // Widgets of custom controls that other layers add (a report preview, say): a factory
    // that makes the widget, and a function that shows the control's state in it.
    struct CustomWidget {
        std::function<QWidget*(Control&, QWidget* parent)> create;
        std::function<void(Control&, QWidget*)> sync;
    };
    static void RegisterCustomWidget(const std::string& kind, CustomWidget widget);

    // FormsBackend
    void FormShown(Form& form) override;
    void FormHidden(Form& form) override;
    void FormUnloaded(Form& form) override;
    void FormChanged(Form& form) override;
    void ControlChanged(Control& control) override;
    void FocusChanged(Control* control) override;
    void ActiveFormChanged(Form* form) override;
    void ProcessEvents() override;
    void MousePointerChanged(MousePointer pointer) override;
    void AllFormsUnloaded() override;
    void Beep() override;
    int ScreenWidth() override;
    int ScreenHeight() override;

    // Runs a model call from a Qt event: keeps exceptions for RethrowPending, and calls the
    // handler of an error no trap took at once, where one is set (the program's own run, which
    // says so and ends, as the original runtime did; a test's driver rethrows it instead).
    void Guard(const std::function<void()>& call);
    void OnUntrappedError(std::function<void()> handler) { on_untrapped_ = std::move(handler); }
    bool eventFilter(QObject* watched, QEvent* event) override;

    struct View;

private:
    // Building a form's window (qt_backend.cpp): its rows and columns, a widget a control.
    void Build(Form& form);
    bool Place(Container& container, QGridLayout* grid, View& view, QWidget* parent);
    // The form drawn at the largest scale (fonts, margins, gaps) at which its rows and columns
    // fit its window, up to the scale of the window to the design's 640 x 480.
    void FitToWindow(Form& form);
    // A control shown, hidden, enabled or disabled, or grown past the room it has (a longer
    // caption, more lines, another font): the form is fitted to its window again once the
    // handler that changed it is done, however many controls it changed.
    void PostRefit(View& view);
    void Refit(const Form* form);
    void Fit(View& view, QSize room, double most);
    void SizeToScreen(Form& form);
    double FitScale(View& view, QSize room, double most);
    void ApplyScale(View& view, double scale);
    void SetGaps(View& view, int extra_row_gap);
    void SpreadRows(View& view, QSize room);
    void Remeasure(View& view);

    // The widget of each kind of control (qt_make_widget.cpp): the widget placed in the layout
    // and the one that takes the keyboard focus (none for frames and panels).
    struct Made {
        QWidget* widget = nullptr;
        QWidget* focus = nullptr;
    };
    QWidget* MakeWidget(Control& control, View& view, QWidget* parent);
    Made MakeTextBox(TextBox& box, QWidget* parent);
    Made MakeButton(Button& button, QWidget* parent);
    Made MakeOptionButton(OptionButton& option, QWidget* parent);
    Made MakeFrame(Frame& frame, View& view, QWidget* parent);
    Made MakePanel(Frame& panel, View& view, QWidget* parent);
    Made MakeComboBox(ComboBox& combo, QWidget* parent);
    Made MakeSpinner(Spinner& spinner, QWidget* parent);
    Made MakeGrid(Grid& grid, View& view, QWidget* parent);
    Made MakeCalendar(MonthCalendar& calendar, QWidget* parent);
    void Watch(QWidget* widget, Control& control);

    // The model's state into the widgets (qt_sync.cpp).
    void Sync(Control& control);
    void SyncTimer(Timer& timer, View& view);
    void SyncGrid(Grid& grid, View& view);
    void FlushGrids(const Form& form);
    void SyncFocus();
    friend class FormWindow;

    Application& app_;
    std::map<const Form*, std::unique_ptr<View>> views_;
    std::map<const QObject*, Control*> owner_;
    std::exception_ptr pending_;
    std::function<void()> on_untrapped_;
    int syncing_ = 0;
    bool quit_when_finished_ = true;
    bool pointer_busy_ = false;
};

}  // namespace corvane
