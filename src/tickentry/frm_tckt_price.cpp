// The price side of the ticket screen: the Alter Price button, which switches whether tickets
// move their commodity's cost, and the average-cost check run when the invoice field is left.
#include <string>

#include "common/commodity/commodity_files.h"
#include "common/trap/error_trap.h"
#include "common/records/structure_record.h"
#include "common/text/text_helpers.h"
#include "platform/forms/application.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/number_text.h"
#include "tickentry/frm_tckt.h"
#include "tickentry/tickentry.h"

namespace corvane {

void FrmTckt::AlterPrice() {
    RunGuarded(ErrorTrap, {
        [&] { GetPriceLock(folder(), cur); },
        [&] {
            std::string stored = cur.PriceLockFlag;
            const std::string flag = TrimBoth(NulsToSpaces(stored));
            if (flag.empty() || flag == "N") {
                cur.PriceLockFlag = "Y";
                lblAlter.SetCaption("COMMODITY PRICE WILL CHANGE");
            } else {
                cur.PriceLockFlag = "N";
                lblAlter.SetCaption("COMMODITY PRICE WILL NOT CHANGE");
            }
        },
        [&] { PutPriceLock(folder(), cur); },
    });
}

void FrmTckt::CheckAverageCost() {
    AverageCostResult check;
    bool added = false;
    RunGuarded(ErrorTrap, {
        [&] {
            // The record the last check left is that record with this ticket already in it.
            if (!held_checked_ || EncodeRecord(cur.CurCommodity) != EncodeRecord(held_after_check_)) {
                held_before_check_ = cur.CurCommodity;
            }
            check = AddTicketToHeld(held_before_check_, Price, Val(txtCcst.Text()), Figures.TicketFreight,
                                    Val(txtSwi.Text()), AccumulatorPeriod);
            Price = check.check;
            cur.CurCommodity = check.held;
            added = true;
        },
        [&] {
            if (!added) return;
            Reaverage(check, cur.PriceLockFlag == "Y");
            Price = check.check;
            cur.CurCommodity = check.held;
        },
        [&] {
            if (!check.verify) return;
            // Shown without waiting: the clerk confirms or types the cost in the dialog, which
            // sets the verified cost the save stores.
            program_.frmChnge.Show();
            app().DoEvents();
        },
        [&] {
            if (!check.verify) return;
            const CostAndPrice held = PriceFromCost(Price.VerifiedCost, Price.MarkupValue, Price.AdderValue);
            cur.CurCommodity.UnitCost = held.unit_cost;
            cur.CurCommodity.UnitPrice = held.unit_price;
        },
    });
    held_after_check_ = cur.CurCommodity;
    held_checked_ = added;
    verified_from_.reset();
    if (added && check.verify) verified_from_ = held_before_check_;
}

}  // namespace corvane
