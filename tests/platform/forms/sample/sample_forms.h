#pragma once
// A small program written the way every screen of the system is written: a ticket-like entry
// screen with an Enter/Esc walk, fields checked when the next field gets the focus, a vendor
// pick list that writes into the asking screen and moves its focus, an option pair, and Save
// and Exit buttons. The form-layer tests, the scenario runner test and the screenshot test
// drive it. Vendors come from VENDORS.TXT in the data folder (lines "ID,NAME").
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/program.h"

namespace corvane::sample {

class SampleProgram;

class FrmEntry : public Form {
public:
    FrmEntry(Application& app, SampleProgram& program);

    Label lblNum{*this, "lblNum", "Ticket number"};
    TextBox txtNum{*this, "txtNum"};
    Label lblDate{*this, "lblDate", "Date of ticket"};
    DateBox CSDate{*this, "CSDate"};
    Label lblVend{*this, "lblVend", "Vendor I.D."};
    TextBox txtVend{*this, "txtVend"};
    Button SSCommand2{*this, "SSCommand2", "!"};
    Label lblAcid{*this, "lblAcid"};
    Label lblAmt{*this, "lblAmt", "Amount"};
    TextBox txtAmt{*this, "txtAmt"};
    Frame Frame1{*this, "Frame1", "If Interfaced, send to ledger ?"};
    OptionButton optYes{*this, "optYes", "Yes"};
    OptionButton optNo{*this, "optNo", "No"};
    Button cmdSave{*this, "cmdSave", "&Save"};
    Button cmdExit{*this, "cmdExit", "E&xit"};

private:
    void CheckNumber();
    void CheckVendor();
    void Save();
    SampleProgram& program_;
};

class PopVend : public Form {
public:
    PopVend(Application& app, SampleProgram& program, FrmEntry& asking);

    Panel SSPanel1{*this, "SSPanel1"};
    Grid SSDBGrid1{*this, "SSDBGrid1"};
    Button cmdUnpop{*this, "cmdUnpop", "E&xit"};

private:
    void Pick();
    void Exit();
    SampleProgram& program_;
    FrmEntry& asking_;
};

class SampleProgram : public Program {
public:
    explicit SampleProgram(Application& app);
    Form& StartupForm() override { return frmEntry; }

    // The vendors of VENDORS.TXT, read afresh on each call.
    std::vector<std::pair<std::string, std::string>> Vendors() const;
    // Appends a saved ticket to TICKETS.TXT.
    void SaveTicket(const std::string& line) const;

    Application& app;
    FrmEntry frmEntry;
    PopVend popVend;
};

}  // namespace corvane::sample
