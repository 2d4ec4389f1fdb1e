#pragma once
// The ticket entry screen: one scale ticket at a time is typed into a column of fields; Enter
// moves to the next field and Esc back, each field is checked or its figure worked out when the
// focus enters the field after it, and Save posts the ticket.
//
// The state the screen builds up for a ticket lives in public members, so that the save reads
// what the checks accepted and the figures worked out: the shared slots and current records of
// the commodity files (ContractSlot, CommodityNo, VendorRecNo, ShipperRecNo, TicketSlot and
// CurContract, CurCommodity, CurVendor, CurShipper with the dockage tables), and below, the
// run's settings and the ticket's working figures.
//
// The Click of cmdSave (SaveTicket), the LostFocus of txtInvce (CheckAverageCost) and the Click
// of cmdAlter (AlterPrice) are set when the program is put together (tickentry.cpp).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "common/commodity/current_records.h"
#include "common/ledger/ledger_accounts.h"
#include "common/records/unit_of_work.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "tickentry/average_cost.h"

namespace corvane {

class TickEntry;

// The working figures of the ticket on the screen; each keeps its value until its step runs
// again (a later ticket's included).
struct TicketFigures {
    double Gross = 0;      // pounds, from txtGross
    double Tare = 0;       // pounds, from txtTare
    double TicketNet = 0;  // pounds, from txtNet
    float Moisture = 0;    // percent, from txtMoist
    double PayWeight = 0;        // pounds: worked out, then as left in txtSwp
    double InventoryWeight = 0;  // pounds: worked out, then as left in txtSwi
    double MoistureDiscount = 0;       // currency per unit
    double TestWeightDiscount = 0;     // currency per unit
    double ForeignMatterDiscount = 0;  // currency per unit
    double CostPerUnit = 0;    // from txtFcu
    double CommodityCost = 0;  // currency, from txtCcst
    double CheckoffRate = 0;        // currency per unit
    double CheckoffPayWeight = 0;   // pounds
    double CheckoffUnitWeight = 0;  // pounds per unit
    double TicketCheckoff = 0;      // currency, two decimals
    double TicketFreight = 0;       // currency
};

class FrmTckt : public Form {
public:
    // The report option block of this screen in WRPTDFLT.DAT.
    static constexpr int16_t kReportNumber = 199;

    FrmTckt(Application& app, TickEntry& program);

    // Option block methods: the two option pairs from and to the first two records of block
    // `reportrec`.
    void GetReportDefault(int16_t reportrec);
    void SaveReportDefault(int16_t reportrec);
    // Public since the first release; it does nothing and nothing calls it.
    void PRICECHANGE() {}

    // The Alter Price button: switches the stored price-change flag (frm_tckt_price.cpp).
    void AlterPrice();
    // Leaving the invoice field: the ticket added to the held commodity record, the average cost
    // worked out again and, past 10%, the PRICE VERIFICATION dialog (frm_tckt_price.cpp).
    void CheckAverageCost();
    // The Save button: the ticket and everything it moves (frm_tckt_save.cpp).
    void SaveTicket();

    // ---- the run's settings, read at start-up
    std::string ProcessingDate;  // DATEMAST.DAT record 1, "MM-DD-YY"
    // The accumulator period (accumulator_period.h) by DATEMAST.DAT as it stood when the commodity
    // was last read: the cost check adds the ticket to that accumulator.
    int16_t AccumulatorPeriod = 1;
    // How long a save waits for files another workstation holds for its own save.
    std::chrono::milliseconds HoldWait = kUnitHoldWait;
    std::string SystemRecord;       // SYSTEM.DAT record 1, 256 characters
    // LEDGACCT.DAT 1 to 25, read at start-up when interfaced; a save posts with the accounts and
    // by the interface flag as they stand under its holds, the screen's telling it only which
    // files to hold first.
    LedgerAccountTable LedgerAccounts;

    // ---- the ticket
    int16_t LastContractSlot = 0;  // the contract whose vendor was last copied into txtVend
    TicketFigures Figures;
    PriceCheck Price;  // the last average-cost check; the save stores its verified cost

    // ---- controls, in the order of the field walk
    Label lblNum{*this, "lblNum", "Ticket number"};
    TextBox txtNum{*this, "txtNum"};
    Label lblDate{*this, "lblDate", "Date of ticket"};
    DateBox CSDate{*this, "CSDate"};
    Button SSCommand3{*this, "SSCommand3", "!"};
    Label lblCnt{*this, "lblCnt", "Contract"};
    TextBox txtCnt{*this, "txtCnt"};
    Button SSCommand1{*this, "SSCommand1", "!"};
    Label lblComm{*this, "lblComm", "Commodity I.D."};
    TextBox txtComm{*this, "txtComm"};
    Button SSCommand4{*this, "SSCommand4", "!"};
    Label lblComid{*this, "lblComid"};
    Label lblVend{*this, "lblVend", "Vendor I.D."};
    TextBox txtVend{*this, "txtVend"};
    Button SSCommand2{*this, "SSCommand2", "!"};
    Label lblShip{*this, "lblShip", "Shipper I.D."};
    TextBox txtShip{*this, "txtShip"};
    Button SSCommand5{*this, "SSCommand5", "!"};
    Label lblSname{*this, "lblSname"};
    Label lblAcid{*this, "lblAcid"};
    Label lblGross{*this, "lblGross", "Gross weight"};
    TextBox txtGross{*this, "txtGross"};
    Label lblBal{*this, "lblBal"};
    Label lblTare{*this, "lblTare", "Tare weight"};
    TextBox txtTare{*this, "txtTare"};
    Label lblReman{*this, "lblReman"};
    Label lblNet{*this, "lblNet", "Net weight"};
    TextBox txtNet{*this, "txtNet"};
    Label lblMoist{*this, "lblMoist", "Moisture level"};
    TextBox txtMoist{*this, "txtMoist"};
    Label lblMst{*this, "lblMst"};
    Label lblSwp{*this, "lblSwp", "Shrunk weight (pay)"};
    TextBox txtSwp{*this, "txtSwp"};
    Label lblSwi{*this, "lblSwi", "Shrunk weight (inv)"};
    TextBox txtSwi{*this, "txtSwi"};
    Label lblTest{*this, "lblTest", "Test weight"};
    TextBox txtTest{*this, "txtTest"};
    Label lblTwgt{*this, "lblTwgt"};
    Label lblFm{*this, "lblFm", "Foreign matter %"};
    TextBox txtFm{*this, "txtFm"};
    Label lblFcu{*this, "lblFcu", "Cost / unit"};
    TextBox txtFcu{*this, "txtFcu"};
    Label lblCcst{*this, "lblCcst", "Commodity cost"};
    TextBox txtCcst{*this, "txtCcst"};
    Label lblFrght{*this, "lblFrght", "Freight cost (C/CWT  T/ton)"};
    TextBox txtFrght{*this, "txtFrght"};
    Label lblTfrgt{*this, "lblTfrgt"};
    Label lblCheck{*this, "lblCheck", "Checkoff $$"};
    TextBox txtCheck{*this, "txtCheck"};
    Label lblTotal{*this, "lblTotal"};
    Label lblNsup{*this, "lblNsup", "Net to Supplier"};
    TextBox txtNsup{*this, "txtNsup"};
    Label lblInvce{*this, "lblInvce", "Invoice"};
    TextBox txtInvce{*this, "txtInvce"};
    Label lblCinv{*this, "lblCinv", "Commodity Inventory #"};
    TextBox txtCinv{*this, "txtCinv"};
    Button SSCommand6{*this, "SSCommand6", "!"};

    Frame Frame1{*this, "Frame1", "Auto increment ticket # ?"};
    OptionButton optYes{*this, "optYes", "Yes"};
    OptionButton optNo{*this, "optNo", "No"};
    Frame Frame2{*this, "Frame2", "If Interfaced, send to ledger ?"};
    OptionButton OptIYes{*this, "OptIYes", "Yes"};
    OptionButton OptIno{*this, "OptIno", "No"};
    Label lblAlter{*this, "lblAlter"};
    Frame Frame3{*this, "Frame3"};
    Button cmdSave{*this, "cmdSave", "&Save"};
    Button cmdExit{*this, "cmdExit", "E&xit"};
    Button cmdAlter{*this, "cmdAlter", "&Alter Price"};

    // Screen columns: the ticket's fields on the left, options and buttons on the right.
    Frame fraTicket{*this, "fraTicket"};
    Frame fraSide{*this, "fraSide"};

    // The data folder of the run.
    const std::string& folder() const;

private:
    void LayOut();
    void WireWalk();

    // Start-up (frm_tckt_startup.cpp).
    void StartUp();
    void ReadPeriod();
    void ShowPriceChange();
    void ProposeTicketNumber();
    void ReadSystemSettings();
    void Exit();

    // Key fields (frm_tckt_keys.cpp).
    void CheckTicketNumber();
    bool CheckDateTyped();
    void CheckDate();
    void CheckContract();
    void CheckCommodity();
    // The ticket's commodity (txtComm) and its dockage tables read into the current records, with
    // the accumulator period its cost check adds the ticket to, under the looks for a stopped
    // save's work; false, the clerk told at `field`, while that work waits.
    bool ReadTicketCommodity(TextBox& field);
    // The commodity at `slot` (with its dockage tables where asked) read in the same way.
    bool ReadCommodity(int slot, bool with_dockage, TextBox& field);
    void CheckVendor();
    void CheckShipper();
    void ClearCheckoff();

    // Figures (frm_tckt_figures.cpp).
    void TakeGross();
    void ShowNet();
    void TakeNet();
    void ShowShrink();
    void TakePayWeight();
    void TakeInventoryWeight();
    void FindTestWeight();
    void ShowCostPerUnit();
    void ShowCommodityCost();
    void TakeCommodityCost();
    void ShowCheckoff();
    // The check-off of the vendor the screen holds, shown in txtCheck, without moving the focus.
    void WorkOutCheckoff();
    void ShowNetToSupplier();
    void ShowTotals();

    // Save (frm_tckt_save.cpp).
    bool RefuseUnsaveable();
    void ClearTicket();
    void RefuseNoRoom();
    // The save refused for the commodity's cost (a verified cost whose commodity changed since, a
    // cost that now asks for verification, the price-change flag switched): the clerk told, the
    // inventory commodity read again, and the focus in the invoice field, whose leaving works the
    // cost out again (and asks, where it moves too much).
    void AskCostAgain(const std::string& prompt, const std::string& title);
    bool ReadInventoryCommodity(TextBox& field);
    // The save refused for a check-off the vendor's rate on file changes: the check-off and the
    // net to the supplier shown as they are now, the clerk told, the focus on Save.
    void RefuseCheckoffChanged();
    bool PostingOn() const;

    // The held commodity record before and after the last average-cost check: when the check
    // runs again on the record it left, it starts from the record before, so a ticket counts
    // once however often the invoice field is left.
    CommodityRecord held_before_check_;
    CommodityRecord held_after_check_;
    bool held_checked_ = false;
    // The held record the last check started from, where it showed the PRICE VERIFICATION dialog:
    // the save stores the verified cost only while the commodity on file holds its cost figures.
    std::optional<CommodityRecord> verified_from_;

    TickEntry& program_;

public:
    CurrentRecords& cur;  // the program's current records  // the program's other forms: its pick lists and date picker
};

}  // namespace corvane
