#pragma once
// The base of every control of a form, and the containers (form, frame, panel, option list)
// that place controls in rows and columns. Controls hold their state as single-byte text
// (std::string); only the Qt backend decodes it for display.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace corvane {

class Application;
class Container;
class Form;

enum class ControlKind {
    Label, TextBox, EditBox, CurrencyBox, DateBox, Button, OptionButton, Frame, Panel,
    OptionList, ComboBox, Spinner, Grid, Calendar, Timer, Custom,
};
const char* ControlKindName(ControlKind kind);

// Key codes as the KeyPress event reports them.
namespace key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Esc = 27;
}  // namespace key

// A font as the screens name it ("Arial", 8.25, bold). An empty name means the form's font.
struct FontSpec {
    std::string name;
    double size = 0;
    bool bold = false;
};

using Handler = std::function<void()>;
using KeyHandler = std::function<void(int& key)>;

class Control {
public:
    Control(Form& form, std::string name, ControlKind kind);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    std::string FullName() const;  // "frmTckt.txtNum"
    ControlKind kind() const { return kind_; }
    Form& form() const { return form_; }
    Application& app() const;
    Container* parent() const { return parent_; }

    bool Visible() const { return common_.visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return common_.enabled; }
    void SetEnabled(bool enabled);
    // Visible itself and every container it lies in visible too.
    bool IsShown() const;
    // Whether Tab stops here (the Enter/Esc walks of the screens do not depend on it).
    bool TabStop() const { return common_.tab_stop; }
    void SetTabStop(bool stop);
    const FontSpec& Font() const { return common_.font; }
    void SetFont(const FontSpec& font);
    void SetBold(bool bold);

    // Gives this control the focus (see Application::SetFocus for the rules).
    void SetFocus();
    bool HasFocus() const;
    // Kinds that can hold the focus at all (labels, frames, panels and timers cannot).
    virtual bool Focusable() const;
    // Shown, enabled, focusable and its form shown.
    bool CanTakeFocus() const;

    void OnGotFocus(Handler h) { got_focus_ = std::move(h); }
    void OnLostFocus(Handler h) { lost_focus_ = std::move(h); }
    void OnKeyPress(KeyHandler h) { key_press_ = std::move(h); }

    // For backends and the layer itself.
    void RaiseGotFocus();
    void RaiseLostFocus();
    void RaiseKeyPress(int& key);
    // The control's own answer to a key that its KeyPress handler left standing.
    virtual void DefaultKey(int key);
    // Typing ends when the focus leaves (a date box takes or refuses what was typed).
    virtual void CommitEdit() {}
    // Focus entered: by keyboard or by code a text box selects all its text, so that typing
    // replaces it; a grid that takes typing makes its first row current when none is.
    virtual void FocusEntered(bool by_mouse) { (void)by_mouse; }
    // Design state: taken when the form first loads, put back when it unloads.
    virtual void SaveDesign() { common_design_ = common_; }
    virtual void RestoreDesign() { common_ = common_design_; }
    // A display string of the control's content, for the final screen of the scenario runner.
    virtual std::string DisplayText() const { return {}; }
    // For custom controls added by other layers: a kind name the Qt backend knows a factory by.
    virtual std::string CustomKind() const { return {}; }

protected:
    void Changed();  // tells the backend to redraw this control

private:
    friend class Container;
    struct Common {
        bool visible = true;
        bool enabled = true;
        bool tab_stop = true;
        FontSpec font;
    };
    Form& form_;
    std::string name_;
    ControlKind kind_;
    Container* parent_ = nullptr;
    Common common_, common_design_;
    Handler got_focus_, lost_focus_;
    KeyHandler key_press_;
};

// One cell of a layout row: a control spanning one or more columns, or an empty cell.
struct Cell {
    Control* control = nullptr;
    int span = 1;
    Cell() = default;
    Cell(Control& c) : control(&c) {}  // NOLINT: a control stands for its own cell
    Cell(Control& c, int columns) : control(&c), span(columns) {}
};
inline Cell Span(Control& c, int columns) { return Cell(c, columns); }
inline Cell Skip(int columns = 1) { Cell cell; cell.span = columns; return cell; }

using LayoutRow = std::vector<Cell>;

// Something controls are placed in: the form itself, a frame, a panel, an option list.
class Container {
public:
    virtual ~Container() = default;
    // Places controls in rows; each inner list is one row, cells from the left. A control's
    // container is the one whose layout places it (frames inside frames are fine).
    void SetLayout(std::initializer_list<std::initializer_list<Cell>> rows);
    void AddRow(std::initializer_list<Cell> row);
    const std::vector<LayoutRow>& layout() const { return layout_; }
    const std::vector<Control*>& children() const { return children_; }
    // The control this container is, or nullptr for the form itself.
    virtual Control* AsControl() { return nullptr; }

private:
    std::vector<LayoutRow> layout_;
    std::vector<Control*> children_;
};

}  // namespace corvane
