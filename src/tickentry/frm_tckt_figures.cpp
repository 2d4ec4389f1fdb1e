// The weights and money of the ticket screen: each figure is worked out when the focus enters
// the field after the one it depends on, from the figures as they stand then; a figure the
// clerk typed over is what the next step takes.
#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/trap/error_trap.h"
#include "common/commodity/vendor_files.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/number_text.h"
#include "tickentry/frm_tckt.h"
#include "tickentry/ticket_arithmetic.h"

namespace corvane {
namespace {

// Narrows the field's value to single precision; moisture, test weight and foreign matter are read
// this way.
float SingleValue(const TextBox& field) { return CSng(Val(field.Text())); }

}  // namespace

void FrmTckt::TakeGross() {
    // Runs as the focus enters txtTare, keeping the gross as typed.
    RunGuarded(ErrorTrap, {[&] { Figures.Gross = Val(txtGross.Text()); }});
}

// Runs on entering txtNet and proposes gross less tare, e.g. 60000 and 20000 give 40000; TakeNet,
// on entering txtMoist, keeps whatever then stands in txtNet.
void FrmTckt::ShowNet() {
    RunGuarded(ErrorTrap, {
        [&] { Figures.Tare = Val(txtTare.Text()); },
        [&] { txtNet.SetText(PlainNumber(Figures.Gross - Figures.Tare)); },
    });
}

void FrmTckt::TakeNet() {
    RunGuarded(ErrorTrap, {[&] { Figures.TicketNet = Val(txtNet.Text()); }});
}

void FrmTckt::ShowShrink() {
    // The discount is zeroed as its own step first, so a failing shrink step leaves it at zero
    // rather than the previous ticket's value.
    RunGuarded(ErrorTrap, {
        [&] { Figures.MoistureDiscount = 0; },
        [&] { Figures.Moisture = SingleValue(txtMoist); },
        [&] {
            // Needs the contract's base moistures and the shrink tables that CheckContract and
            // CheckCommodity loaded into the current records.
            const ShrinkFigures shrink = MoistureShrink(Figures.TicketNet, Figures.Moisture, cur.CurContract.BaseMoisture1,
                                                        cur.CurContract.BaseMoisture2, cur.ShrinkPayTable, cur.ShrinkInvTable);
            Figures.PayWeight = shrink.pay_weight;
            Figures.InventoryWeight = shrink.inventory_weight;
            Figures.MoistureDiscount = shrink.moisture_discount;
        },
        [&] { txtSwp.SetText(NearestWholeText(Figures.PayWeight)); },
        [&] { txtSwi.SetText(NearestWholeText(Figures.InventoryWeight)); },
    });
}

void FrmTckt::TakePayWeight() {
    // A pay weight the clerk typed over replaces the worked-out one here, and the commodity cost
    // and check-off take it from here on.
    RunGuarded(ErrorTrap, {[&] { Figures.PayWeight = Val(txtSwp.Text()); }});
}

void FrmTckt::TakeInventoryWeight() {
    RunGuarded(ErrorTrap, {[&] { Figures.InventoryWeight = Val(txtSwi.Text()); }});
}

void FrmTckt::FindTestWeight() {
    // Runs on entering txtFm, looking the typed test weight up in the commodity's test weight
    // table.
    RunGuarded(ErrorTrap, {[&] { Figures.TestWeightDiscount = FindTestWeightDiscount(SingleValue(txtTest), cur.TestWeightTable); }});
}

void FrmTckt::ShowCostPerUnit() {
    // Runs on entering txtFcu; the cost shown comes from the contract price and all three
    // discounts as they stand.
    RunGuarded(ErrorTrap, {
        [&] { Figures.ForeignMatterDiscount = FindForeignMatterDiscount(SingleValue(txtFm), cur.ForeignMatterTable); },
        [&] {
            txtFcu.SetText(CostPerUnitText(cur.CurContract.ContractPrice, Figures.MoistureDiscount,
                                           Figures.TestWeightDiscount, Figures.ForeignMatterDiscount));
        },
    });
}

void FrmTckt::ShowCommodityCost() {
    RunGuarded(ErrorTrap, {
        [&] { Figures.CostPerUnit = Val(txtFcu.Text()); },
        [&] {
            // Uses the cost per unit as left in txtFcu and the pay weight as TakePayWeight kept
            // it.
            const double cost = CommodityCostOf(Figures.CostPerUnit, Figures.PayWeight, cur.CurContract.ContractUnitWeight);
            txtCcst.SetText(CommodityCostText(cost));
        },
    });
}

void FrmTckt::TakeCommodityCost() {
    RunGuarded(ErrorTrap, {[&] { Figures.CommodityCost = Val(txtCcst.Text()); }});
}

void FrmTckt::ShowCheckoff() {
    // Works out the check-off, then moves the focus on to txtNsup so the clerk does not stop in
    // txtCheck.
    WorkOutCheckoff();
    RunGuarded(ErrorTrap, {[&] { txtNsup.SetFocus(); }});
}

void FrmTckt::WorkOutCheckoff() {
    // The commodity slot is found again from txtComm, and the pay weight is read from txtSwp's
    // text rather than from Figures.
    RunGuarded(ErrorTrap, {
        [&] { cur.CommodityNo = FindListSlot(cur.CommodityKeyList, txtComm.Text()); },
        [&] {
            // All four figures are set afresh on every pass, so that a vendor without a
            // checkoff on this commodity never keeps an earlier vendor's figures.
            const CheckoffFigures checkoff = VendorCheckoff(cur.CurVendor.CommodityNumbers, cur.CurVendor.CheckoffRates, cur.CommodityNo,
                                                            Val(txtSwp.Text()), cur.CurContract.ContractUnitWeight);
            Figures.CheckoffRate = checkoff.rate;
            Figures.CheckoffPayWeight = checkoff.pay_weight;
            Figures.CheckoffUnitWeight = checkoff.unit_weight;
            Figures.TicketCheckoff = checkoff.amount;
            txtCheck.SetText(checkoff.text);
        },
    });
}

void FrmTckt::ShowNetToSupplier() {
    // Works from the texts of txtCcst and txtCheck, so any typed-over value counts.
    RunGuarded(ErrorTrap, {[&] { txtNsup.SetText(NetToSupplierText(txtCcst.Text(), txtCheck.Text())); }});
}

void FrmTckt::ShowTotals() {
    // Runs on entering txtCinv; freight applies to the ticket net, and the total adds the
    // commodity cost TakeCommodityCost kept.
    RunGuarded(ErrorTrap, {
        [&] { Figures.TicketFreight = FreightAmount(txtFrght.Text(), Figures.TicketNet); },
        [&] { lblTfrgt.SetCaption(TotalFreightCaption(Figures.TicketFreight)); },
        [&] { lblTotal.SetCaption(TotalTicketCaption(Figures.TicketFreight, Figures.CommodityCost)); },
    });
}

}  // namespace corvane
