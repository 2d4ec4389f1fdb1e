/*
 * Builds the frame that each pick list shares and wires its events to the hooks a derived list
 * fills in. The constructor maximises the form, fixes it in place, makes one grid column per
 * heading and lays out the grid over the Exit button. On load, the list is built straight away
 * when ListFiles names no files; otherwise the build runs through ReadLooked, and the form unloads
 * when that returns false. A chosen row calls Pick, Exit calls Exit, and the helpers below fill
 * rows, read the choice and handle a refusal or a leave without a pick.
 */
#include "lookups/lookup_form.h"

#include "common/text/text_helpers.h"
#include "common/trap/error_trap.h"
#include "lookups/refusal.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

// The grid's font size once the form has been fitted to the screen.
constexpr double kGridFontSize = 16;

}  // namespace

LookupForm::LookupForm(Application& app, const std::string& name, const std::string& caption,
                       const std::string& grid_caption, const std::vector<std::string>& headings,
                       const LookupExit& exit)
    : Form(app, name, caption), cmdUnpop(*this, exit.name, exit.caption) {
    SetMaximized(true);
    SetControlBox(false);
    SetMovable(false);
    SSDBGrid1.SetCaption(grid_caption);
    std::vector<Grid::Column> columns;
    for (const std::string& heading : headings) columns.push_back({heading});
    SSDBGrid1.SetColumns(columns);
    SSDBGrid1.SetFieldSeparator(',');
    SSPanel1.SetLayout({{SSDBGrid1}, {cmdUnpop}});
    SetLayout({{SSPanel1}});

    OnLoad([this] {
        const std::vector<std::string> files = ListFiles();
        // With no files to read there is no interrupted work to undo, so the list is built without
        // the look.
        if (files.empty()) {
            BuildList();
            return;
        }
        // ReadLooked can run this read a second time, so the rows are removed first and a rerun
        // never shows the first pass's rows twice.
        const bool built = ReadLooked(folder(), files, [this] {
            SSDBGrid1.RemoveAll();
            BuildList();
        });
        // False means the clerk was told the work waits and nothing read may be shown, so the list
        // closes again.
        if (!built) Unload();
    });
    // Fitting the form to the screen sets the grid's font; no error trap here.
    OnResize([this] { SSDBGrid1.SetFontSize(kGridFontSize); });
    SSDBGrid1.OnRowChosen([this] { Pick(); });
    cmdUnpop.OnClick([this] { Exit(); });
}

const std::string& LookupForm::folder() const { return app().DataFolder(); }

void LookupForm::AddRow(std::initializer_list<std::string> cells) {
    // The row is added empty and its cells are filled one at a time, so a cell holding the ","
    // separator stays in its column: {"V01", "SMITH, J"} fills two cells.
    SSDBGrid1.AddItem("");
    const int row = SSDBGrid1.Rows() - 1;
    int column = 0;
    for (const std::string& cell : cells) SSDBGrid1.SetCellText(row, column++, cell);
}

std::string LookupForm::Picked(int column) const {
    // Row() below 0 means no row is current.
    return SSDBGrid1.Row() < 0 ? std::string() : SSDBGrid1.ColumnText(column);
}

void LookupForm::RefuseInvalidId(const std::string& noun, TextBox& field) {
    // The title upper-cases the noun: "vendor" gives "INVALID VENDOR ID".
    RefuseField(field, "Err....Invalid " + noun + " Id....Try again !!", "INVALID " + UCase(noun) + " ID");
}

void LookupForm::LeaveWithoutPick(TextBox& field, bool remove_rows) {
    // Each step runs under the error trap, in this order: the field is focused and emptied before
    // the rows go and the form unloads.
    RunGuarded(ErrorTrap, {
        [&] { field.SetFocus(); },
        [&] { field.SetText(""); },
        [&] {
            if (remove_rows) SSDBGrid1.RemoveAll();
        },
        [&] { Unload(); },
    });
}

}  // namespace corvane
