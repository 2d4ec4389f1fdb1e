#pragma once
// The frame every pick list shares: a maximised form that the clerk cannot move, with a grid of
// one row per master record and an Exit button (named "cmdUnpop" in the commodity side's lists,
// "cmdExit" in the account pop-up). The form's load builds the list; choosing a
// row runs the pick, which writes the key into the asking screen and moves its focus; Exit
// leaves without a choice. Each family of lists (vendors and shippers, commodities, contracts)
// derives from it with its own list building and pick.
//
// A pick list is shown without waiting for it. Showing one that is not loaded builds the list
// afresh; showing one that stayed loaded (after a choice that gave no key) shows it unchanged,
// rows included.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace corvane {

// The name and caption of a list's Exit button.
struct LookupExit {
    std::string name = "cmdUnpop";
    std::string caption = "E&xit";
};

class LookupForm : public Form {
public:
    Panel SSPanel1{*this, "SSPanel1"};
    Grid SSDBGrid1{*this, "SSDBGrid1"};
    Button cmdUnpop;

protected:
    // caption: the list's name ("VENDORS"); the grid's caption says what is on file.
    LookupForm(Application& app, const std::string& name, const std::string& caption,
               const std::string& grid_caption, const std::vector<std::string>& headings,
               const LookupExit& exit = {});

    // The handlers of the form's load, of a chosen row and of Exit. Each runs its statements
    // under the shared error trap.
    virtual void BuildList() = 0;
    virtual void Pick() = 0;
    virtual void Exit() = 0;
    // The files of the data folder that BuildList reads (none: it reads nothing). The work of a
    // program stopped in the middle of writing them is undone before the list is built; while
    // it cannot be, the clerk is told so and no list is shown (the form unloads again).
    virtual std::vector<std::string> ListFiles() const = 0;

    const std::string& folder() const;

    // Adds a row of cells. The row stands for the columns' texts joined by ","; it is added as
    // cells so that a name holding a "," stays in its own column.
    void AddRow(std::initializer_list<std::string> cells);
    // The text of a column of the chosen row; empty when no row is current.
    std::string Picked(int column) const;
    // The answer to a choice that gives no usable key: "Err....Invalid <noun> Id....Try
    // again !!" under "INVALID <NOUN> ID" (critical, second button default), every file of the
    // program closed, the field given the focus and emptied. Whether the list then unloads is
    // the caller's.
    void RefuseInvalidId(const std::string& noun, TextBox& field);
    // Exit: the field gets the focus and is emptied; the rows are removed when asked; the form
    // unloads.
    void LeaveWithoutPick(TextBox& field, bool remove_rows);
};

}  // namespace corvane
