#pragma once
// Stand-ins for the screens that open the pick lists: each carries the controls, with their
// real names, that the lists write into and focus, and a button that shows its list without
// waiting for it. The pick lists are the programs' copies, with the programs' form names.
#include <cstdint>

#include "common/commodity/current_records.h"
#include "lookups/commodity_pick_list.h"
#include "lookups/contract_pick_list.h"
#include "lookups/id_pick_list.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/program.h"

namespace corvane::asking {

// The ticket screen's key fields; its load reads the commodity and contract key lists.
class TicketScreen : public Form {
public:
    TicketScreen(Application& app, CurrentRecords& records);

    TextBox txtCnt{*this, "txtCnt"};
    Button SSCommand1{*this, "SSCommand1", "!"};
    TextBox txtComm{*this, "txtComm"};
    Button SSCommand4{*this, "SSCommand4", "!"};
    Label lblComid{*this, "lblComid"};
    TextBox txtVend{*this, "txtVend"};
    Button SSCommand2{*this, "SSCommand2", "!"};
    Label lblAcid{*this, "lblAcid"};
    TextBox txtShip{*this, "txtShip"};
    Button SSCommand5{*this, "SSCommand5", "!"};
    TextBox txtGross{*this, "txtGross"};
    Label lblBal{*this, "lblBal"};
    Label lblMst{*this, "lblMst"};
    Label lblTwgt{*this, "lblTwgt"};
    TextBox txtCinv{*this, "txtCinv"};
    Button SSCommand6{*this, "SSCommand6", "!"};
    int16_t LastContractSlot = 0;

private:
    CurrentRecords& records_;
    Label lblCnt{*this, "lblCnt", "Contract"};
    Label lblComm{*this, "lblComm", "Commodity I.D."};
    Label lblVend{*this, "lblVend", "Vendor I.D."};
    Label lblShip{*this, "lblShip", "Shipper I.D."};
    Label lblGrossCaption{*this, "lblGrossCaption", "Gross weight"};
    Label lblCinv{*this, "lblCinv", "Commodity Inventory #"};
};

// The vendor edit screen's ID and name.
class VendorScreen : public Form {
public:
    explicit VendorScreen(Application& app);

    TextBox txtId{*this, "txtId"};
    Button SSCommand1{*this, "SSCommand1", "!"};
    TextBox txtName{*this, "txtName"};

private:
    Label lblId{*this, "lblId", "Vendor ID"};
    Label lblNameCaption{*this, "lblNameCaption", "Vendor Name"};
};

// The vendor payment screen's vendor and amount.
class PaymentScreen : public Form {
public:
    explicit PaymentScreen(Application& app);

    TextBox txtId{*this, "txtId"};
    Button SSCommand2{*this, "SSCommand2", "!"};
    Label lblName{*this, "lblName"};
    TextBox txtAmnt{*this, "txtAmnt"};

private:
    Label lblId{*this, "lblId", "Vendor ID"};
    Label lblAmnt{*this, "lblAmnt", "Amount of payment"};
};

// All three screens and their lists in one program, the ticket screen first.
class AskingScreens : public Program {
public:
    explicit AskingScreens(Application& app);
    Form& StartupForm() override { return frmTckt; }

    CurrentRecords records;  // the current records of the commodity files
    TicketScreen frmTckt;
    VendorScreen frmCvene;
    PaymentScreen frmPycvr;

    IdPickList popVEND1;
    IdPickList popShip4;
    CommodityPickList popComm4;
    CommodityPickList popComm5;
    ContractPickList popCont1;
    IdPickList popVEND4;
    IdPickList popVEND6;
};

}  // namespace corvane::asking
