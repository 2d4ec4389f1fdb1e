// The key fields of the ticket screen: ticket number, date, contract, commodity, vendor and
// shipper, each checked when the focus enters the field after it. A refused field is emptied
// and gets the focus back, with every file closed.
#include <string>
#include <vector>

#include "common/commodity/index_damage.h"
#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/commodity/contract_labels.h"
#include "common/commodity/contract_load.h"
#include "common/commodity/current_records.h"
#include "common/trap/error_trap.h"
#include "common/text/text_helpers.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/settings/date_master.h"
#include "lookups/keyed_read.h"
#include "lookups/refusal.h"
#include "platform/files/record_file.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"
#include "tickentry/accumulator_period.h"
#include "tickentry/frm_tckt.h"

namespace corvane {
namespace {

constexpr int kNameWidth = 28;

constexpr const char* kBadContract = "Err....Invalid Contract Id....Try again !!";
constexpr const char* kBadContractTitle = "INVALID CONTRACT ID";
constexpr const char* kBadDate = "Err....Invalid Ticket Date....Try again !!";
constexpr const char* kBadDateTitle = "INVALID TICKET DATE";

}  // namespace

void FrmTckt::ClearCheckoff() {
    Figures.CheckoffRate = 0;
    Figures.CheckoffPayWeight = 0;
    Figures.CheckoffUnitWeight = 0;
    Figures.TicketCheckoff = 0;
    txtCheck.SetText("0");
}

void FrmTckt::CheckTicketNumber() {
    RunGuarded(ErrorTrap, {
        [&] {
            const std::string number = txtNum.Text();
            if (number.empty() || number == "0") {
                RefuseField(txtNum, "Err....Invalid Ticket Number....Try again !!", "INVALID TICKET NUMBER");
                return;
            }
            cur.TicketSlot = 0;
            // A ticket that a stopped save had begun to write is undone before the number is
            // looked up, and the number taken.
            const IndexedLookUp ticket = LookUpIndexed(folder(), kIndexedTickets, number);
            cur.TicketSlot = ticket.record;
            if (ticket.refused()) {
                RefuseField(txtNum, ticket.text, ticket.title);
            } else if (ticket.kind == IndexedLookUp::Kind::Found) {
                RefuseField(txtNum, "Err....Ticket already on file....Try again !!", "EXISTING TICKET NUMBER");
            }
        },
        [&] { ClearCheckoff(); },
    });
}

bool FrmTckt::CheckDateTyped() {
    std::string date;
    if (DateBox::Normalize(CSDate.EditText(), date)) return true;
    MsgBox(kBadDate, mb::Refusal, kBadDateTitle);
    CSDate.SetText(CSDate.Text());  // back to the date it held
    CSDate.SelectAll();
    return false;
}

void FrmTckt::CheckDate() {
    if (!CSDate.Text().empty()) return;
    MsgBox(kBadDate, mb::Refusal, kBadDateTitle);
    CloseAllFiles();
    CSDate.SetFocus();
}

// Runs without an error trap of its own: a run-time error here ends the program with the
// platform's message.
void FrmTckt::CheckContract() {
    if (TrimBoth(txtCnt.Text()).empty()) {
        RefuseField(txtCnt, kBadContract, kBadContractTitle);
        return;
    }
    cur.ContractSlot = 0;
    CurrentRecords read;
    ContractLoad load;
    if (!ReadLooked(folder(), kContractReads, [&] {
            read = cur;
            load = LoadContract(folder(), read, txtCnt.Text(), LastContractSlot);
        }, &txtCnt))
        return;
    cur = read;
    switch (load.kind) {
        case ContractLoad::Kind::Damaged:
            RefuseField(txtCnt, load.text, load.title);
            return;
        case ContractLoad::Kind::NotOnFile:
            RefuseField(txtCnt, kBadContract, kBadContractTitle);
            return;
        case ContractLoad::Kind::NoCommodity:
            // A contract for a commodity that is not on file cannot be entered: there is no
            // commodity record or dockage table to work the ticket out with.
            cur.ContractSlot = 0;
            RefuseField(txtCnt, kBadContract, kBadContractTitle);
            return;
        case ContractLoad::Kind::Loaded:
            break;
    }

    // The contract names its vendor only when it is not the contract last used, so that a
    // vendor the clerk changed stays while the same contract is entered again.
    if (load.vendor_looked_up) {
        if (cur.VendorRecNo > 0) {
            txtVend.SetText(cur.CurVendor.VendorId);
            lblAcid.SetCaption(cur.CurVendor.VendorName.substr(0, kNameWidth));
        }
        LastContractSlot = static_cast<int16_t>(cur.ContractSlot);
    }

    txtComm.SetText(cur.CurContract.CommodityId);
    lblComid.SetCaption(cur.CurCommodity.CommodityName);

    const ContractLabels labels = ContractLabelsOf(cur.CurContract);
    if (labels.has_amounts) {
        lblBal.SetCaption(labels.balance);
        lblReman.SetCaption(labels.delivered);
        if (labels.full) {
            MsgBox("Warning....Contract is full....Try again !!", mb::Refusal, "CONTRACT IS FULL");
            CloseAllFiles();
        }
    }
    lblMst.SetCaption(labels.moistures);
    lblTwgt.SetCaption(labels.test_weight);
}

void FrmTckt::CheckCommodity() {
    RunGuarded(ErrorTrap, {[&] {
        if (TrimBoth(txtComm.Text()).empty()) {
            RefuseField(txtComm, "Err....Invalid Commodity Id....Try again !!", "INVALID COMMODITY ID");
            return;
        }
        cur.CommodityNo = FindListSlot(cur.CommodityKeyList, txtComm.Text());
        if (cur.CommodityNo == 0) {
            RefuseField(txtComm, "Err....Invalid Commodity Id....Try again !!", "INVALID COMMODITY ID");
            return;
        }
        if (!ReadTicketCommodity(txtComm)) return;
        lblComid.SetCaption(cur.CurCommodity.CommodityName);
        txtCinv.SetText(txtComm.Text());
    }});
}

bool FrmTckt::ReadTicketCommodity(TextBox& field) {
    return ReadCommodity(FindListSlot(cur.CommodityKeyList, txtComm.Text()), true, field);
}

bool FrmTckt::ReadCommodity(int slot, bool with_dockage, TextBox& field) {
    cur.CommodityNo = slot;
    CurrentRecords read;
    int16_t period = AccumulatorPeriod;
    // The period read with the commodity: a close since the screen started moves both on.
    std::vector<std::string> files = kCommodityReads;
    files.push_back(kDateMasterFile);
    if (!ReadLooked(folder(), files, [&] {
            read = cur;
            GetCommodity(folder(), read);
            if (with_dockage) LoadDockageTables(folder(), read);
            period = AccumulatorPeriodOf(ReadDateMaster(folder(), Access::Read));
        }, &field))
        return false;
    cur = read;
    AccumulatorPeriod = period;
    return true;
}

void FrmTckt::CheckVendor() {
    RunGuarded(ErrorTrap, {[&] {
        if (TrimBoth(txtVend.Text()).empty()) {
            RefuseField(txtVend, "Err....Invalid Vendor....Try again !!", "INVALID VENDOR");
            return;
        }
        IndexedLookUp vendor;
        if (!ReadKeyed(folder(), cur, kKeyedVendors, txtVend.Text(), vendor, txtVend)) return;
        if (vendor.refused()) {
            RefuseField(txtVend, vendor.text, vendor.title);
            return;
        }
        if (cur.VendorRecNo == 0) {
            RefuseField(txtVend, "Err....Invalid Vendor....Try again !!", "INVALID VENDOR");
            return;
        }
        lblAcid.SetCaption(cur.CurVendor.VendorName.substr(0, kNameWidth));
    }});
}

void FrmTckt::CheckShipper() {
    RunGuarded(ErrorTrap, {[&] {
        if (TrimBoth(txtShip.Text()).empty()) {
            cur.ShipperRecNo = 0;  // a ticket without a shipper
            return;
        }
        IndexedLookUp shipper;
        if (!ReadKeyed(folder(), cur, kKeyedShippers, txtShip.Text(), shipper, txtShip)) return;
        if (shipper.refused()) {
            RefuseField(txtShip, shipper.text, shipper.title);
            return;
        }
        if (cur.ShipperRecNo == 0) {
            RefuseField(txtShip, "Err....Invalid Shipper....Try again !!", "INVALID SHIPPER");
            return;
        }
        lblSname.SetCaption(cur.CurShipper.ShipperName.substr(0, kNameWidth));
    }});
}

}  // namespace corvane
