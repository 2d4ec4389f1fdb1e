/*
 * A form registers with its application for as long as it exists and keeps its loaded, visible and
 * design state. Load snapshots every control's design state the first time it runs; Unload
 * restores that snapshot, so a form shown after an unload starts from its design. Show loads
 * first, and the form's events run through the application's RunEvent.
 */
#include "platform/forms/form.h"

#include <algorithm>

#include "platform/forms/application.h"

namespace corvane {

Form::Form(Application& app, std::string name, std::string caption)
    : app_(app), name_(std::move(name)), caption_(std::move(caption)) {
    app_.FormCreated(*this);
}

Form::~Form() { app_.FormDestroyed(*this); }

void Form::SetCaption(const std::string& caption) {
    caption_ = caption;
    // The backend hears of the change only while the form is loaded.
    if (loaded_) app_.backend().FormChanged(*this);
}

Control* Form::Find(const std::string& name) const {
    for (Control* c : controls_) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

void Form::MoveControlsBefore(const Control& anchor, const std::vector<Control*>& moved) {
    // The moved controls are erased before the anchor is searched for. If the anchor is missing or
    // was itself moved, they go to the end. Moving {d} before b in [a,b,c,d] gives [a,d,b,c].
    for (Control* c : moved) std::erase(controls_, c);
    auto at = std::find(controls_.begin(), controls_.end(), &anchor);
    controls_.insert(at, moved.begin(), moved.end());
}

void Form::Load() {
    if (loaded_) return;
    // Only the first load takes the snapshot; later loads reuse it.
    if (!design_saved_) {
        for (Control* c : controls_) c->SaveDesign();
        design_caption_ = caption_;
        design_saved_ = true;
    }
    // Set before the Load event runs, so the event can unload the form; Show checks for that.
    loaded_ = true;
    app_.FormLoaded(*this);
    if (load_) app_.RunEvent(load_);
}

void Form::Show() {
    Load();
    if (!loaded_) return;  // the Load event unloaded it again
    if (!visible_) {
        visible_ = true;
        app_.FormShown(*this);
    } else if (app_.ActiveForm() != this) {
        app_.UserActivate(*this);
    }
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    app_.FormHidden(*this, false);
}

void Form::Unload() {
    if (!loaded_) return;
    app_.log().Add("unload " + name_);
    if (unload_) app_.RunEvent(unload_);
    // A nested Unload has already done the rest.
    if (!loaded_) return;  // unloaded from inside its own Unload event
    bool was_visible = visible_;
    visible_ = false;
    // The flags are cleared before the controls are restored and the hide and unload notices go
    // out.
    loaded_ = false;
    // Everything the form held goes back to its design state; the next show loads afresh.
    for (Control* c : controls_) c->RestoreDesign();
    caption_ = design_caption_;
    active_control_ = nullptr;
    resized_once_ = false;
    if (was_visible) app_.FormHidden(*this, true);
    app_.backend().FormUnloaded(*this);
    app_.FormUnloadedCheck();
}

void Form::RaiseActivate() {
    if (activate_) app_.RunEvent(activate_);
}

void Form::RaiseResize() {
    if (resize_) app_.RunEvent(resize_);
}

void Form::UserCloseBox() {
    app_.RunEvent([this] {
        if (!loaded_) return;
        app_.log().Add("closebox " + name_);
        bool cancel = false;
        // The handler can set cancel to keep the form loaded. A form already unloaded when the
        // event runs logs nothing.
        if (close_box_) close_box_(cancel);
        if (!cancel) Unload();
    });
}

}  // namespace corvane
