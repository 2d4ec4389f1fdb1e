/*
 * Implements a small ticket-entry program: an entry form whose fields are walked with Enter and
 * Esc, a vendor pick list, and a program object that reads vendors from and appends tickets to
 * text files in the data folder. Each field's GotFocus checks the field before it, so validation
 * runs on entering the next field and may send the focus straight back. A pick from the vendor
 * list fills the asking form's fields, and unloading the list then makes the entry form active
 * again. Save asks for confirmation, appends one comma-joined line and advances the ticket number.
 */
#include "sample_forms.h"

#include <cctype>
#include <fstream>

#include "platform/runtime/msgbox.h"

namespace corvane::sample {
namespace {

// Trims only spaces, not tabs; "  BOB " gives "BOB", and an all-space or empty string gives "".
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// An empty string is false, so a blank ticket number is refused; the unsigned char cast keeps
// isdigit defined for negative char values.
bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

FrmEntry::FrmEntry(Application& app, SampleProgram& program)
    : Form(app, "frmEntry", "NEW TICKETS"), program_(program) {
    SetControlBox(false);
    txtNum.SetMaxLength(8);
    txtVend.SetMaxLength(8);
    lblAcid.SetLines(2);
    Frame1.SetLayout({{optYes, optNo}});
    SetLayout({
        {lblNum, txtNum, Skip(), lblDate, CSDate},
        {lblVend, txtVend, SSCommand2, Span(lblAcid, 2)},
        {lblAmt, txtAmt},
        {Span(Frame1, 3), cmdSave, cmdExit},
    });

    // Runs on every load, so each fresh start shows ticket 1001, the date and a hidden Save
    // button.
    OnLoad([this] {
        txtNum.SetText("1001");
        CSDate.SetText("03/05/11");
        optNo.SetValue(true);
        cmdSave.SetVisible(false);
    });

    // The walk: Enter to the next field, Esc back; each field checks the one before it when
    // it gets the focus.
    const std::vector<std::pair<Control*, std::pair<Control*, Control*>>> walk = {
        {&txtNum, {&CSDate, nullptr}},
        {&CSDate, {&txtVend, &txtNum}},
        {&txtVend, {&txtAmt, &CSDate}},
        {&txtAmt, {nullptr, &txtVend}},
    };
    for (const auto& [field, moves] : walk) {
        Control* next = moves.first;
        Control* back = moves.second;
        // The pointers are copied into plain locals so the lambda captures them by value.
        Control* self = field;
        field->OnKeyPress([this, self, next, back](int& key) {
            if (key == key::Enter) {
                // cmdSave starts hidden, and SetFocus on a hidden control does nothing, so it is
                // shown before it takes the focus.
                if (self == &txtAmt) {
                    cmdSave.SetVisible(true);
                    cmdSave.SetFocus();
                } else {
                    next->SetFocus();
                }
                // Setting the key to 0 swallows it, so Enter and Esc type nothing; Esc on txtNum
                // has no back field and is swallowed there.
                key = 0;
            } else if (key == key::Esc) {
                if (back) back->SetFocus();
                key = 0;
            } else if (self == &txtVend && key >= 'a' && key <= 'z') {
                // ASCII lowercase sits 32 above uppercase: 'a' (97) becomes 'A' (65).
                key -= 32;  // vendor IDs are upper case
            }
        });
    }
    // Checks run on entering the next field: "12A" in txtNum triggers the box on reaching CSDate,
    // which clears txtNum and refocuses it.
    CSDate.OnGotFocus([this] { CheckNumber(); });
    txtAmt.OnGotFocus([this] { CheckVendor(); });

    SSCommand2.OnClick([this] { program_.popVend.Show(); });
    cmdSave.OnClick([this] { Save(); });
    cmdExit.OnClick([this] { Unload(); });
}

void FrmEntry::CheckNumber() {
    if (AllDigits(Trim(txtNum.Text()))) return;
    MsgBox("Err....Invalid Ticket Number....Try again !!", 272, "INVALID TICKET NUMBER");
    txtNum.SetText("");
    txtNum.SetFocus();
}

// The vendor file is reread on each check; an empty ID never matches, even against an empty ID in
// the file.
void FrmEntry::CheckVendor() {
    std::string id = Trim(txtVend.Text());
    for (const auto& [vid, name] : program_.Vendors()) {
        if (vid == id && !id.empty()) {
            lblAcid.SetCaption(name);
            return;
        }
    }
    MsgBox("Err....Invalid Vendor Id....Try again !!", 272, "INVALID VENDOR ID");
    txtVend.SetText("");
    txtVend.SetFocus();
}

void FrmEntry::Save() {
    int answer = MsgBox("Save ticket " + txtNum.Text() + " ?", mb::YesNo | mb::Question, "SAVE TICKET");
    if (answer != mb::Yes) return;
    program_.SaveTicket(txtNum.Text() + "," + CSDate.Text() + "," + txtVend.Text() + "," + txtAmt.Text() + "," +
                        (optYes.Value() ? "Y" : "N"));
    // "1001" becomes "1002".
    txtNum.SetText(std::to_string(std::stol(txtNum.Text()) + 1));
    txtVend.SetText("");
    txtAmt.SetText("");
    lblAcid.SetCaption("");
    // The focus leaves cmdSave before it is hidden, since hiding the focused control would leave
    // nothing focused.
    txtNum.SetFocus();
    cmdSave.SetVisible(false);
}

PopVend::PopVend(Application& app, SampleProgram& program, FrmEntry& asking)
    : Form(app, "popVend", "VENDORS"), program_(program), asking_(asking) {
    SetControlBox(false);
    SetMovable(false);
    SSDBGrid1.SetCaption("VENDORS ON FILE");
    SSDBGrid1.SetColumns({{"ID"}, {"NAME"}});
    SSDBGrid1.SetFieldSeparator(',');
    SSPanel1.SetLayout({{SSDBGrid1}, {cmdUnpop}});
    SetLayout({{SSPanel1}});

    // Rows are added on each load; unloading discards them, so every fresh show rereads the file.
    OnLoad([this] {
        for (const auto& [id, name] : program_.Vendors()) SSDBGrid1.AddItem(id + "," + name);
    });
    OnResize([this] { SSDBGrid1.SetFontSize(16); });
    SSDBGrid1.OnRowChosen([this] { Pick(); });
    cmdUnpop.OnClick([this] { Exit(); });
}

void PopVend::Pick() {
    std::string id, name;
    // With no current row (Row() below 0), the ID stays empty and falls into the error branch.
    if (SSDBGrid1.Row() >= 0) {
        id = SSDBGrid1.ColumnText(0);
        name = SSDBGrid1.ColumnText(1);
    }
    if (id.empty()) {
        MsgBox("Err....Invalid Vendor Id....Try again !!", 272, "INVALID VENDOR ID");
        asking_.txtVend.SetFocus();
        asking_.txtVend.SetText("");
        return;  // the pick list stays loaded behind the asking screen
    }
    // Focusing txtAmt while this list is active defers its GotFocus until after the Unload below,
    // so CheckVendor sees the vendor already filled in.
    asking_.txtAmt.SetFocus();
    asking_.txtVend.SetText(Trim(id));
    asking_.lblAcid.SetCaption(Trim(name));
    Unload();
}

void PopVend::Exit() {
    asking_.txtVend.SetFocus();
    asking_.txtVend.SetText("");
    SSDBGrid1.RemoveAll();
    Unload();
}

SampleProgram::SampleProgram(Application& application)
    : app(application), frmEntry(application, *this), popVend(application, *this, frmEntry) {}

// Each line splits at its first comma only, so names may contain commas; lines without a comma are
// skipped, and a missing file yields an empty list.
std::vector<std::pair<std::string, std::string>> SampleProgram::Vendors() const {
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream in(app.DataFolder() + "VENDORS.TXT");
    std::string line;
    while (std::getline(in, line)) {
        size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        out.emplace_back(line.substr(0, comma), line.substr(comma + 1));
    }
    return out;
}

// Opened in append mode on each call, so every saved ticket adds one line ending in "\n".
void SampleProgram::SaveTicket(const std::string& line) const {
    std::ofstream out(app.DataFolder() + "TICKETS.TXT", std::ios::app);
    out << line << "\n";
}

}  // namespace corvane::sample

// The name here matches the one main.cpp passes to RunQtProgram.
CORVANE_PROGRAM("sampleprog", corvane::sample::SampleProgram)
