#pragma once
// A form: a screen of named controls with a layout of rows and columns, loaded once, shown
// modeless, hidden, unloaded (its controls go back to their design state; the next show loads
// it afresh). A screen is a class deriving from Form that declares its controls as members,
// lays them out and sets their handlers in its constructor.
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace corvane {

class Application;

class Form : public Container {
public:
    Form(Application& app, std::string name, std::string caption = "");
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Application& app() const { return app_; }
    const std::string& name() const { return name_; }

    // Design properties (set in the constructor; kept across unloads).
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    const FontSpec& Font() const { return font_; }
    void SetFont(const FontSpec& font) { font_ = font; }
    bool Maximized() const { return maximized_; }
    void SetMaximized(bool maximized) { maximized_ = maximized; }
    bool ControlBox() const { return control_box_; }
    void SetControlBox(bool control_box) { control_box_ = control_box; }
    bool Movable() const { return movable_; }
    void SetMovable(bool movable) { movable_ = movable; }
    bool Centered() const { return centered_; }
    void SetCentered(bool centered) { centered_ = centered; }

    // Life cycle. Load runs the Load event once; Show loads if needed, shows the form modeless
    // (it never waits) and makes it the active form; a further Show of a loaded form does not
    // reload it. Hide keeps it loaded. Unload runs the Unload event and discards its state.
    void Load();
    void Show();
    void Hide();
    void Unload();
    bool IsLoaded() const { return loaded_; }
    bool IsVisible() const { return visible_; }

    // The control that has (or gets back) the focus when this form is active.
    Control* ActiveControl() const { return active_control_; }
    Control* Find(const std::string& name) const;
    const std::vector<Control*>& controls() const { return controls_; }

    void OnLoad(Handler h) { load_ = std::move(h); }
    void OnUnload(Handler h) { unload_ = std::move(h); }
    void OnActivate(Handler h) { activate_ = std::move(h); }
    void OnResize(Handler h) { resize_ = std::move(h); }
    // The window's close box: a distinct event (Exit buttons are not run). Setting cancel
    // keeps the form; otherwise it unloads.
    void OnCloseBox(std::function<void(bool& cancel)> h) { close_box_ = std::move(h); }

    // For the layer and the backends.
    void RaiseActivate();
    void RaiseResize();
    void UserCloseBox();

protected:
    // A form built on a shared frame declares its own controls after the frame's, so they are
    // listed after them; this moves them to just before `anchor`, where the form's order (the
    // focus order with it) wants them.
    void MoveControlsBefore(const Control& anchor, const std::vector<Control*>& moved);

private:
    friend class Control;
    friend class Application;
    Application& app_;
    std::string name_;
    std::string caption_;
    std::string design_caption_;
    FontSpec font_{"Arial", 8.25, false};
    bool maximized_ = true;
    bool control_box_ = true;
    bool movable_ = true;
    bool centered_ = false;

    bool loaded_ = false;
    bool visible_ = false;
    bool design_saved_ = false;
    bool resized_once_ = false;
    Control* active_control_ = nullptr;
    std::vector<Control*> controls_;
    Handler load_, unload_, activate_, resize_;
    std::function<void(bool&)> close_box_;
};

}  // namespace corvane
