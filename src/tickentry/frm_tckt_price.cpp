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
            const bool change = flag.empty() || flag == "N";
            cur.PriceLockFlag = change ? "Y" : "N";
            lblAlter.SetCaption(PriceChangeCaption(change));
        },
        [&] { PutPriceLock(folder(), cur); },
    });
}

void FrmTckt::CheckAverageCost() {
    GuardedSteps step(ErrorTrap);
    step([&] {
        // The record the last check left is that record with this ticket already in it.
        if (!held_checked_ || EncodeRecord(cur.CurCommodity) != EncodeRecord(held_after_check_)) {
            held_before_check_ = cur.CurCommodity;
        }
    });
    const CostCheck check = CheckCost(step, held_before_check_, Price, Val(txtCcst.Text()), Figures.TicketFreight,
                                      Val(txtSwi.Text()), AccumulatorPeriod, cur.PriceLockFlag == "Y");
    if (check.added) {
        Price = check.result.check;
        cur.CurCommodity = check.result.held;
    }
    const bool verify = check.added && check.result.verify;
    step([&] {
        if (!verify) return;
        // Shown without waiting: the clerk confirms or types the cost in the dialog, which
        // sets the verified cost the save stores.
        program_.frmChnge.Show();
        app().DoEvents();
    });
    step([&] {
        if (!verify) return;
        const CostAndPrice held = PriceFromCost(Price.VerifiedCost, Price.MarkupValue, Price.AdderValue);
        cur.CurCommodity.UnitCost = held.unit_cost;
        cur.CurCommodity.UnitPrice = held.unit_price;
    });
    held_after_check_ = cur.CurCommodity;
    held_checked_ = check.added;
    verified_from_.reset();
    if (verify) verified_from_ = held_before_check_;
}

}  // namespace corvane
