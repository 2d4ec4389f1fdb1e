// The Save button of the ticket screen: the ticket record and its index slot, the contract's
// deliveries, the inventory commodity's stock and cost, the vendor's and shipper's totals, the
// freight, check-off and commodity-cost batches of the ledger, the next ticket number and the
// commodity activity, then the screen cleared for the next ticket.
//
// Each step writes its file when it comes; a run-time error goes to the error trap, which goes
// on with the next step or ends the program. Every refusal comes before the first write.
#include <optional>
#include <string>

#include "common/commodity/commodity_activity.h"
#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/text/day_numbers.h"
#include "common/trap/error_trap.h"
#include "common/ledger/ledger_accounts.h"
#include "common/text/text_helpers.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/number_text.h"
#include "tickentry/frm_tckt.h"
#include "tickentry/ticket_arithmetic.h"
#include "tickentry/ticket_posting.h"

namespace corvane {
namespace {

constexpr int kStyleRefusal = mb::Critical | mb::DefaultButton2;  // 272
constexpr int kInterfaceFlagPosition = 255;
constexpr int kFreightDebit = 18, kFallbackDebit = 4, kPayableCredit = 6, kCheckoffCredit = 19;
constexpr const char* kNoRoom = "Err....No room for another ticket !!";

// A Long total with an amount added; error 6 when it leaves the Long range (the total is kept).
int32_t Added(int32_t total, double amount) { return CLng(static_cast<double>(total) + amount); }

}  // namespace

bool FrmTckt::PostingOn() const {
    return SystemRecord.size() >= kInterfaceFlagPosition && SystemRecord[kInterfaceFlagPosition - 1] == 'Y' &&
           OptIYes.Value();
}

// The refusals that keep the ticket on the screen (or, for a full index, end the program)
// before anything is written. True when the save stops.
bool FrmTckt::RefuseUnsaveable() {
    const std::string number = TrimBoth(txtNum.Text());
    if (number.empty() || number == "0") {
        Refuse(txtNum, "Err....Invalid Ticket Number....Try again !!", "INVALID TICKET NUMBER");
        return true;
    }
    std::string inventory = txtCinv.Text();
    if (TrimBoth(NulsToSpaces(inventory)).empty()) {
        Refuse(txtCinv, "Err....Invalid Commodity Inventory ID....Try again !!", "INVALID COMMODITY INVENTORY ID");
        return true;
    }
    CommodityNo = FindListSlot(CommodityKeyList, txtCinv.Text());
    if (CommodityNo == 0) {
        Refuse(txtCinv, "Err....Invalid Commodity Id....Try again !!", "INVALID COMMODITY ID");
        return true;
    }
    // A ticket reaches the contract it names only through the contract check.
    if (ContractSlot == 0) {
        Refuse(txtCnt, "Err....Invalid Contract Id....Try again !!", "INVALID CONTRACT ID");
        return true;
    }
    if (Val(txtNet.Text()) < 0) {
        MsgBox("Err....Invalid Net Weight....Try again !!", kStyleRefusal, "INVALID NET WEIGHT");
        CloseAllFiles();
        txtTare.SetFocus();
        return true;
    }
    return false;
}

void FrmTckt::SaveTicket() {
    if (RefuseUnsaveable()) return;
    const std::string& f = folder();

    double freight = 0;
    std::string date_text;
    GuardedSteps step(ErrorTrap);
    step([&] { freight = FreightAmount(txtFrght.Text(), Figures.TicketNet); });
    step([&] {
        const TicketTexts texts{txtNum.Text(),  CSDate.Text(), txtCnt.Text(),   txtComm.Text(),  txtVend.Text(),
                                txtShip.Text(), txtGross.Text(), txtTare.Text(), txtNet.Text(),  txtMoist.Text(),
                                txtSwp.Text(),  txtSwi.Text(), txtTest.Text(),  txtFm.Text(),    txtFcu.Text(),
                                txtCcst.Text(), txtInvce.Text(), txtCinv.Text(), txtCheck.Text(), txtNsup.Text(),
                                freight};
        std::string overflowed;
        CurTicket = TicketFromTexts(texts, overflowed);
        if (!overflowed.empty()) Raise(err::Overflow);
    });
    step([&] { date_text = FormatDateText(CSDate.Text(), "mm-dd-yy"); });

    // The slot: the number is looked up again and entered in one open of the index, so a
    // number saved meanwhile (here or at another workstation) is refused, never entered twice.
    int slot = 0;
    bool on_file = false;
    step([&] { slot = ClaimTicketSlot(f, txtNum.Text(), on_file); });
    CloseAllFiles();
    if (on_file) {
        Refuse(txtNum, "Err....Ticket already on file....Try again !!", "EXISTING TICKET NUMBER");
        return;
    }
    if (slot == 0) {
        MsgBox(kNoRoom, kStyleRefusal, "TICKET ENTRY");
        CloseAllFiles();
        Unload();
        return;
    }
    TicketSlot = slot;
    step([&] { PutTicket(f); });

    // The contract is read again under the hold, so that deliveries saved meanwhile at another
    // workstation are added to, not overwritten.
    {
        std::optional<MasterHold> hold;
        step([&] { hold.emplace(f, "CONTRACT.DAT", ContractRecord::kLength); });
        step([&] { GetContract(f); });
        step([&] { CurContract.DeliveredFreight = Added(CurContract.DeliveredFreight, CurTicket.FreightCost); });
        step([&] { CurContract.DeliveredCost = Added(CurContract.DeliveredCost, CurTicket.CommodityCost); });
        step([&] {
            CurContract.DeliveredQuantity = Added(CurContract.DeliveredQuantity, CurTicket.ShrunkWeightPay);
        });
        step([&] { PutContract(f); });
    }

    double landed = 0;
    step([&] { landed = Val(txtCcst.Text()) + freight; });

    {
        std::optional<MasterHold> hold;
        step([&] { hold.emplace(f, "COMMODS.DAT", CommodityRecord::kLength); });
        step([&] { GetCommodity(f); });
        step([&] {
            const int a = AccumulatorPeriod == 2 ? 1 : 0;
            const double quantity = Val(txtSwi.Text()) * 100;
            CommodityRecord c = CurCommodity;
            c.InventoryQuantity = Checked(c.InventoryQuantity + quantity);
            c.PurchasedQuantity[a] = Checked(c.PurchasedQuantity[a] + quantity);
            c.InventoryValue = Checked(c.InventoryValue + landed * 100);
            c.PurchasedCost[a] = Checked(c.PurchasedCost[a] + landed * 100);
            CurCommodity = c;
        });
        step([&] {
            const CostAndPrice stored = PriceFromCost(Price.VerifiedCost, Price.MarkupValue, Price.AdderValue);
            CurCommodity.UnitCost = stored.unit_cost;
            CurCommodity.UnitPrice = stored.unit_price;
        });
        step([&] { PutCommodity(f); });
    }

    if (VendorRecNo != 0) {
        std::optional<MasterHold> hold;
        step([&] { hold.emplace(f, "VENDOR.DAT", VendorRecord::kLength); });
        step([&] { GetVendor(f); });
        step([&] {
            const double amount = (Val(txtCcst.Text()) - Figures.TicketCheckoff) * 100;
            VendorRecord v = CurVendor;
            v.YtdAmount = Added(v.YtdAmount, amount);
            v.PtdAmount = Added(v.PtdAmount, amount);
            v.Outstanding = Added(v.Outstanding, amount);
            CurVendor = v;
        });
        step([&] { PutVendor(f); });
    }

    const bool posting = PostingOn();
    const std::string ticket_no = CurTicket.TicketNo;
    std::string description;
    step([&] { description = GrainInvoiceDescription(ticket_no, CurTicket.ShrunkWeightPay); });
    if (ShipperRecNo != 0) {
        {
            std::optional<MasterHold> hold;
            step([&] { hold.emplace(f, "SHIPPER.DAT", ShipperRecord::kLength); });
            step([&] { GetShipper(f); });
            step([&] {
                ShipperRecord s = CurShipper;
                s.ShipperYtdFreight = Added(s.ShipperYtdFreight, freight * 100);
                s.ShipperPtdFreight = Added(s.ShipperPtdFreight, freight * 100);
                s.ShipperOutstanding = Added(s.ShipperOutstanding, freight * 100);
                CurShipper = s;
            });
            step([&] { PutShipper(f); });
        }
        if (posting) {
            step([&] {
                PostTicketBatch(f, DebitAccount(LedgerAccounts[kFreightDebit], LedgerAccounts),
                                LedgerAccounts[kPayableCredit], CurTicket.FreightCost, date_text, ticket_no,
                                CurShipper.ShipperName, description);
            });
        }
    }
    if (CurTicket.CheckoffAmount > 0 && posting) {
        step([&] {
            PostTicketBatch(f, LedgerAccounts[kFallbackDebit], LedgerAccounts[kCheckoffCredit],
                            CurTicket.CheckoffAmount, date_text, ticket_no, CurVendor.VendorName, description);
        });
    }
    CloseAllFiles();

    // The stored next number is always this ticket's plus one.
    step([&] { NextTicketRec.NextTicket = CLng(Val(txtNum.Text())); });
    step([&] { BumpNextTicket(f); });

    step([&] {
        PostCommodityActivity(f, Val(txtSwi.Text()) * 100, landed, static_cast<int16_t>(CommodityNo),
                              DayNumber(date_text), date_text);
    });
    if (posting) {
        step([&] {
            const std::string account = CommodityLedgerAccount(f, CommodityNo, 1);
            PostTicketBatch(f, DebitAccount(account, LedgerAccounts), LedgerAccounts[kPayableCredit],
                            CurTicket.CommodityCost, date_text, ticket_no, CurVendor.VendorName, description);
        });
    }
    CloseAllFiles();

    ClearTicket();
    if (!RoomForNextTicket()) return;
    RunGuarded(ErrorTrap, {
        [&] {
            if (optYes.Value()) {
                GetNextTicket(f);
                txtNum.SetText(PlainNumber(NextTicketRec.NextTicket));
            } else {
                txtNum.SetText("");
            }
        },
        [&] { txtNum.SetFocus(); },
    });
}

void FrmTckt::ClearTicket() {
    for (TextBox* t : {&txtCnt, &txtComm, &txtVend, &txtShip, &txtGross, &txtTare, &txtNet, &txtMoist, &txtSwp,
                       &txtSwi, &txtTest, &txtFm, &txtFcu, &txtCcst, &txtCheck, &txtNsup, &txtFrght, &txtInvce,
                       &txtCinv}) {
        t->SetText("");
    }
    for (Label* l : {&lblBal, &lblMst, &lblReman, &lblTwgt, &lblTfrgt, &lblTotal, &lblComid, &lblSname}) {
        l->SetCaption("");
    }
    cmdSave.SetVisible(false);
    CommodityNo = 0;
    LastContractSlot = 0;
    TicketSlot = 0;
    // The next ticket's average-cost check starts from the commodity record as it is read then.
    held_checked_ = false;
}

// The room check for the next ticket: with no free slot left the program ends.
bool FrmTckt::RoomForNextTicket() {
    int slot = 0, mode = 0;
    std::string key, unused;
    FindTicketSlot(folder(), slot, key, mode, 0, unused);
    if (slot != 0) return true;
    MsgBox(kNoRoom, kStyleRefusal, "TICKET ENTRY");
    CloseAllFiles();
    Unload();
    return false;
}

}  // namespace corvane
