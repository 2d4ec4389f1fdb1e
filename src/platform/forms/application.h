#pragma once
// The application of one program: its forms, the focus, the event log, the data folder, the
// screen and the event pump. The focus is the layer's own state and its events run
// synchronously in a fixed order:
//  - SetFocus on a control of the active form raises LostFocus on the old control and GotFocus
//    on the new one before it returns; a handler may move the focus again (nested moves run
//    at once).
//  - SetFocus on a control of another shown form makes it that form's focus and brings that
//    form to the front when the running event handler returns (or at once, outside handlers):
//    so a pick list can fill the asking screen's fields after giving one of them the focus, and
//    that field's GotFocus sees the filled fields.
//  - When the active form is hidden or unloaded, the form underneath becomes active and the
//    control that had its focus gets it back, with its GotFocus.
//  - SetFocus on a hidden or disabled control, or on one whose form is not shown, does nothing.
//  - A click on a button focuses it first (GotFocus), then raises Click.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/event_log.h"

namespace corvane {

class Control;
class Form;
class HeldFolder;
class Timer;

enum class MousePointer { Default, Hourglass };

// What a backend does for the model; the headless backend is this class as it stands.
class FormsBackend {
public:
    virtual ~FormsBackend() = default;
    virtual void FormShown(Form&) {}
    virtual void FormHidden(Form&) {}   // hidden or unloaded
    virtual void FormUnloaded(Form&) {}
    virtual void FormChanged(Form&) {}  // caption
    virtual void ControlChanged(Control&) {}
    virtual void FocusChanged(Control*) {}
    virtual void ActiveFormChanged(Form*) {}
    virtual void ProcessEvents() {}
    virtual void MousePointerChanged(MousePointer) {}
    virtual void AllFormsUnloaded() {}
    virtual void Beep() {}
    virtual int ScreenWidth() { return 1024; }
    virtual int ScreenHeight() { return 768; }
};

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application made last and still alive (screens reach it through their form).
    static Application& Current();

    void SetBackend(FormsBackend* backend);  // not owned; nullptr: headless
    FormsBackend& backend() { return *backend_; }

    const std::string& DataFolder() const { return data_folder_; }
    // The data folder, held open for as long as the application lives (started_folder.h): `fd` a
    // descriptor of it taken over (the one the program's start checked), or -1 to open it from its
    // path. A "/" is added when missing.
    void SetDataFolder(const std::string& folder, int fd = -1);
    const std::string& HelpFile() const { return help_file_; }
    void SetHelpFile(const std::string& file) { help_file_ = file; }  // kept, shown nowhere

    // The clock is the runtime's (platform/runtime/clock.h: Now, Today, SetClock for tests).

    int ScreenWidth() { return backend_->ScreenWidth(); }
    int ScreenHeight() { return backend_->ScreenHeight(); }
    MousePointer Pointer() const { return pointer_; }
    void SetMousePointer(MousePointer pointer);

    // Lets pending events run: a focus move waiting for its form, actions a test queued for
    // the next pump, and the window system's events (a click on Exit can run in here).
    void DoEvents();
    void DuringNextDoEvents(std::function<void()> action);

    EventLog& log() { return log_; }
    const std::vector<Form*>& forms() const { return forms_; }
    Form* FindForm(const std::string& name) const;
    Control* FindControl(const std::string& form_dot_control) const;  // "frmTckt.txtNum"
    Form* ActiveForm() const { return active_form_; }
    Control* FocusedControl() const { return focused_; }
    // Shown forms from the bottom to the top.
    const std::vector<Form*>& ShownForms() const { return shown_; }
    // True once every form that was loaded has been unloaded: the program has ended.
    bool Finished() const { return finished_; }
    // Unloads every loaded form, so that the program's start can load its forms afresh: the
    // program has not ended (the backend is not told so, Finished stays as it was). The active
    // form goes last, so that no form underneath becomes active and runs its focus events on
    // the way.
    void UnloadForAnotherStart();

    // Focus (Control::SetFocus calls this).
    void SetFocus(Control& control);
    // The next (or previous) control of the active form in tab order.
    void FocusNext(bool backwards = false);

    // What the user does, from the headless driver or the Qt backend. Each runs as one event:
    // a focus move a handler asked for on another form happens when it returns.
    void UserFocus(Control& control, bool by_mouse);
    // A key pressed in the focused control; returns the key as the KeyPress handlers left it
    // (0 when swallowed or when no control has the focus).
    int UserKey(int key);
    void UserClick(Control& control);
    void UserActivate(Form& form);
    // Runs one event from outside (a timer, a backend signal) with the same rules.
    void RunEvent(const std::function<void()>& event);
    // Which event from outside is running: a number that changes from one to the next (a key, a
    // click, a timer), and not while one runs, nor for the focus moves it leaves pending, so that
    // what a single press of the clerk sets off can be told apart from the next; 0 outside events
    // (a program's start).
    uint64_t Press() const { return depth_ > 0 ? press_ : 0; }
    // A key the control refuses: the platform's beep, logged as "beep FORM.CONTROL".
    void Beep(Control& control);

    // For Form and Control.
    void FormCreated(Form& form);
    void FormDestroyed(Form& form);
    void FormLoaded(Form& form);
    void FormShown(Form& form);
    void FormHidden(Form& form, bool unloading);
    void ControlHidden(Control& control);
    void ControlDestroyed(Control& control);
    void FormUnloadedCheck();

private:
    void Activate(Form& form, bool by_mouse);
    void MoveFocus(Control* target, bool by_mouse);
    void RunPending();
    // Runs an event as RunEvent does, as part of the press that is running or ran last.
    void RunInside(const std::function<void()>& event);
    Control* FirstFocusable(Form& form) const;

    FormsBackend default_backend_;
    FormsBackend* backend_ = &default_backend_;
    std::string data_folder_;
    std::unique_ptr<HeldFolder> held_data_folder_;
    std::string help_file_;
    MousePointer pointer_ = MousePointer::Default;
    EventLog log_;
    std::vector<Form*> forms_;
    std::vector<Form*> shown_;
    Form* active_form_ = nullptr;
    Control* focused_ = nullptr;
    Form* pending_activation_ = nullptr;
    int depth_ = 0;
    uint64_t press_ = 0;
    bool ever_loaded_ = false;
    bool finished_ = false;
    bool unloading_for_start_ = false;
    std::vector<std::function<void()>> during_do_events_;
    Application* previous_current_ = nullptr;
};

// The event pump and mouse pointer of the current application, as the screens call them.
void DoEvents();
void SetMousePointer(MousePointer pointer);

}  // namespace corvane
