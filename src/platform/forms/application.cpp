/*
 * Tracks one program's forms, the stack of shown forms, the active form and the focused control,
 * and runs every outside event through RunEvent, which counts nesting depth. Applications stack
 * through g_current: each constructor makes itself current and keeps the one before it, restored
 * when it is destroyed. A focus move to a control on a form that is not active is parked in
 * pending_activation_ and carried out by RunPending once depth is back to zero, inside RunInside
 * so it counts as part of the same press. Forms and controls report their lifecycle here so the
 * stored pointers to them are cleared.
 */
#include "platform/forms/application.h"

#include <algorithm>
#include <stdexcept>

#include "platform/files/started_folder.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace corvane {
namespace {

Application* g_current = nullptr;

}  // namespace

Application::Application() {
    previous_current_ = g_current;
    g_current = this;
}

Application::~Application() {
    // The earlier application is restored only while this one is still current.
    if (g_current == this) g_current = previous_current_;
}

Application& Application::Current() {
    if (g_current) return *g_current;
    // Used only while no application is alive.
    static Application fallback;  // for code run without a program (plain routine tests)
    return fallback;
}

void Application::SetBackend(FormsBackend* backend) { backend_ = backend ? backend : &default_backend_; }

void Application::SetDataFolder(const std::string& folder, int fd) {
    data_folder_ = folder;
    // "/data/yard" becomes "/data/yard/"; an empty folder stays empty.
    if (!data_folder_.empty() && data_folder_.back() != '/') data_folder_ += '/';
    // The program works in this folder for its whole run, never in another put at its path.
    held_data_folder_.reset();
    held_data_folder_ = HoldDataFolder(data_folder_, fd);
}

void Application::SetMousePointer(MousePointer pointer) {
    pointer_ = pointer;
    backend_->MousePointerChanged(pointer);
}

void Application::DoEvents() {
    RunPending();
    // Moved out and cleared before running, so an action that queues another leaves it for the
    // next DoEvents.
    auto actions = std::move(during_do_events_);
    during_do_events_.clear();
    for (auto& action : actions) action();
    backend_->ProcessEvents();
}

void Application::DuringNextDoEvents(std::function<void()> action) {
    during_do_events_.push_back(std::move(action));
}

Form* Application::FindForm(const std::string& name) const {
    for (Form* f : forms_) {
        if (f->name() == name) return f;
    }
    return nullptr;
}

Control* Application::FindControl(const std::string& form_dot_control) const {
    // Splits at the first dot: "frmTckt.txtNum" looks up form "frmTckt" and control "txtNum"; no
    // dot gives nullptr.
    size_t dot = form_dot_control.find('.');
    if (dot == std::string::npos) return nullptr;
    Form* f = FindForm(form_dot_control.substr(0, dot));
    return f ? f->Find(form_dot_control.substr(dot + 1)) : nullptr;
}

// ---- events

void Application::RunEvent(const std::function<void()>& event) {
    // Only an outermost event advances press_, so nested events and the activations left pending
    // share its number.
    if (depth_ == 0) ++press_;
    RunInside(event);
}

void Application::RunInside(const std::function<void()>& event) {
    ++depth_;
    // Depth is restored when a handler throws too, but pending activations then do not run.
    try {
        event();
    } catch (...) {
        --depth_;
        throw;
    }
    --depth_;
    if (depth_ == 0) RunPending();
}

void Application::RunPending() {
    // A loop, since an activation's handlers can leave another form pending; nothing runs while an
    // event is still inside.
    while (pending_activation_ && depth_ == 0) {
        Form* f = pending_activation_;
        pending_activation_ = nullptr;
        // A form unloaded or hidden since the request is dropped.
        if (!f->IsLoaded() || !f->IsVisible()) continue;
        // Part of the event that left it pending.
        RunInside([&] {
            if (active_form_ != f) {
                Activate(*f, false);
            } else if (f->active_control_ && focused_ != f->active_control_ && f->active_control_->CanTakeFocus()) {
                MoveFocus(f->active_control_, false);
            }
        });
    }
}

// ---- forms

void Application::FormCreated(Form& form) { forms_.push_back(&form); }

void Application::FormDestroyed(Form& form) {
    // Every stored pointer to the dying form is cleared.
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &form), forms_.end());
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
    if (active_form_ == &form) active_form_ = nullptr;
    if (focused_ && &focused_->form() == &form) focused_ = nullptr;
    if (pending_activation_ == &form) pending_activation_ = nullptr;
}

void Application::ControlDestroyed(Control& control) {
    if (focused_ == &control) focused_ = nullptr;
}

void Application::FormLoaded(Form& form) {
    ever_loaded_ = true;
    finished_ = false;
    log_.Add("load " + form.name());
}

void Application::FormShown(Form& form) {
    // Showing an already shown form does not add it twice.
    if (std::find(shown_.begin(), shown_.end(), &form) == shown_.end()) shown_.push_back(&form);
    backend_->FormShown(form);
    RunEvent([&] {
        // The first show raises Resize once, before the form is activated.
        if (!form.resized_once_) {
            form.resized_once_ = true;
            form.RaiseResize();
        }
        if (form.IsVisible()) Activate(form, false);
    });
}

void Application::FormHidden(Form& form, bool unloading) {
    bool was_active = active_form_ == &form;
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
    if (focused_ && &focused_->form() == &form) {
        // An edit is committed only when the form is hidden, not when it is unloaded.
        if (!unloading) focused_->CommitEdit();
        focused_ = nullptr;
        backend_->FocusChanged(nullptr);
    }
    if (pending_activation_ == &form) pending_activation_ = nullptr;
    backend_->FormHidden(form);
    if (was_active) {
        active_form_ = nullptr;
        if (!shown_.empty()) {
            // The top of the shown stack becomes active, as one event.
            Form& next = *shown_.back();
            RunEvent([&] { Activate(next, false); });
        } else {
            backend_->ActiveFormChanged(nullptr);
        }
    }
}

void Application::UnloadForAnotherStart() {
    unloading_for_start_ = true;
    try {
        for (;;) {
            // Searches from the start after each Unload instead of keeping an iterator into
            // forms_; the active form is skipped here and unloaded last.
            auto loaded = std::find_if(forms_.begin(), forms_.end(),
                                       [&](Form* f) { return f->IsLoaded() && f != active_form_; });
            if (loaded == forms_.end()) break;
            (*loaded)->Unload();
        }
        if (active_form_ && active_form_->IsLoaded()) active_form_->Unload();
    } catch (...) {
        // The flag is cleared when an unload throws too, so later unloads can finish the program.
        unloading_for_start_ = false;
        throw;
    }
    unloading_for_start_ = false;
}

void Application::FormUnloadedCheck() {
    // Nothing happens before any form has loaded, after the end was already reported, or during
    // UnloadForAnotherStart; FormLoaded clears finished_, so a program can end again.
    if (!ever_loaded_ || finished_ || unloading_for_start_) return;
    for (Form* f : forms_) {
        if (f->IsLoaded()) return;
    }
    finished_ = true;
    backend_->AllFormsUnloaded();
}

void Application::Activate(Form& form, bool by_mouse) {
    // The form moves to the top of the shown stack.
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
    shown_.push_back(&form);
    active_form_ = &form;
    backend_->ActiveFormChanged(&form);
    log_.Add("activate " + form.name());
    form.RaiseActivate();
    // The Activate handler may have activated another form or hidden this one; then the focus is
    // left alone.
    if (active_form_ != &form || !form.IsVisible()) return;  // the handler moved on
    Control* target = form.active_control_;
    // Without a usable remembered control, the first tab stop that can take the focus gets it.
    if (!target || !target->CanTakeFocus()) target = FirstFocusable(form);
    if (target) {
        MoveFocus(target, by_mouse);
    } else if (focused_) {
        // No control on the form can take the focus: the old focus is dropped, with its LostFocus.
        Control* old = focused_;
        old->CommitEdit();
        focused_ = nullptr;
        backend_->FocusChanged(nullptr);
        log_.Add("lostfocus " + old->FullName());
        old->RaiseLostFocus();
    }
}

Control* Application::FirstFocusable(Form& form) const {
    for (Control* c : form.controls()) {
        // Tab stops are tried in the order of form.controls().
        if (c->TabStop() && c->CanTakeFocus()) return c;
    }
    return nullptr;
}

// ---- focus

void Application::SetFocus(Control& control) {
    if (!control.CanTakeFocus()) return;
    Form& form = control.form();
    if (&form == active_form_) {
        RunEvent([&] { MoveFocus(&control, false); });
        return;
    }
    // A control on another form is remembered as that form's focus, and the form is activated when
    // the running event returns, or at once outside events.
    form.active_control_ = &control;
    pending_activation_ = &form;
    if (depth_ == 0) RunPending();
}

void Application::MoveFocus(Control* target, bool by_mouse) {
    Control* old = focused_;
    // Moving the focus to the control that has it raises nothing.
    if (old == target) return;
    if (old) old->CommitEdit();
    focused_ = target;
    if (target) {
        target->form().active_control_ = target;
        // The old edit is committed first, then the new control is entered, the backend is told,
        // and LostFocus runs before GotFocus.
        target->FocusEntered(by_mouse);
    }
    backend_->FocusChanged(target);
    if (old) {
        log_.Add("lostfocus " + old->FullName());
        old->RaiseLostFocus();
    }
    // GotFocus is skipped when the LostFocus handler moved the focus elsewhere.
    if (target && focused_ == target) {
        log_.Add("gotfocus " + target->FullName());
        target->RaiseGotFocus();
    }
}

void Application::FocusNext(bool backwards) {
    if (!active_form_) return;
    std::vector<Control*> order;
    for (Control* c : active_form_->controls()) {
        if (c->TabStop() && c->CanTakeFocus()) order.push_back(c);
    }
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focused_);
    Control* next;
    if (it == order.end()) {
        // No control of the form is focused: forward goes to the first, backward to the last.
        next = backwards ? order.back() : order.front();
    } else {
        size_t i = static_cast<size_t>(it - order.begin());
        size_t n = order.size();
        // Wraps around: with 3 controls, backward from index 0 gives (0+3-1)%3 = 2, and forward
        // from index 2 gives 0.
        next = order[backwards ? (i + n - 1) % n : (i + 1) % n];
    }
    RunEvent([&] { MoveFocus(next, false); });
}

void Application::ControlHidden(Control& control) {
    (void)control;
    // Acts only when the focused control can no longer take the focus.
    if (!focused_ || focused_->CanTakeFocus()) return;
    // The focused control (or a frame around it) was hidden or disabled: it loses the focus
    // and no other control takes it until the screen or the user sets it.
    Control* old = focused_;
    old->CommitEdit();
    focused_ = nullptr;
    // The form forgets the control, so a later activation starts from its first focusable control.
    old->form().active_control_ = nullptr;
    backend_->FocusChanged(nullptr);
    log_.Add("lostfocus " + old->FullName());
    RunEvent([&] { old->RaiseLostFocus(); });
}

// ---- user actions

void Application::UserFocus(Control& control, bool by_mouse) {
    RunEvent([&] {
        // Checked inside the event, as the control may have changed since the user acted.
        if (!control.CanTakeFocus()) return;
        if (&control.form() != active_form_) {
            control.form().active_control_ = &control;
            Activate(control.form(), by_mouse);
        } else {
            MoveFocus(&control, by_mouse);
        }
    });
}

int Application::UserKey(int key) {
    int result = 0;
    RunEvent([&] {
        Control* c = focused_;
        if (!c) return;
        // Tab moves the focus and never reaches the KeyPress handlers.
        if (key == key::Tab) {
            FocusNext(false);
            return;
        }
        int k = key;
        c->RaiseKeyPress(k);
        // A key the control's handler did not swallow also goes to an OptionList around it, which
        // may change or swallow it.
        if (k != 0 && c->parent() && c->parent()->AsControl() &&
            c->parent()->AsControl()->kind() == ControlKind::OptionList) {
            c->parent()->AsControl()->RaiseKeyPress(k);
        }
        result = k;
        // Default handling runs only for a key no handler zeroed.
        if (k != 0) c->DefaultKey(k);
    });
    return result;
}

void Application::UserClick(Control& control) {
    RunEvent([&] {
        if (!control.IsShown() || !control.Enabled() || !control.form().IsVisible()) return;
        // A focusable control takes the focus, as by the mouse, before its click is raised.
        if (control.Focusable() && focused_ != &control) {
            if (&control.form() != active_form_) {
                control.form().active_control_ = &control;
                Activate(control.form(), true);
            } else {
                MoveFocus(&control, true);
            }
        }
        if (control.kind() == ControlKind::Button) {
            static_cast<Button&>(control).RaiseClick();
        } else if (control.kind() == ControlKind::OptionButton) {
            // A click on an option button selects it.
            static_cast<OptionButton&>(control).SetValue(true);
        }
    });
}

void Application::Beep(Control& control) {
    log_.Add("beep " + control.FullName());
    backend_->Beep();
}

void Application::UserActivate(Form& form) {
    RunEvent([&] {
        // Only a visible form that is not already active is activated.
        if (form.IsVisible() && active_form_ != &form) Activate(form, true);
    });
}

void DoEvents() { Application::Current().DoEvents(); }
void SetMousePointer(MousePointer pointer) { Application::Current().SetMousePointer(pointer); }

}  // namespace corvane
