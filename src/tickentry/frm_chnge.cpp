/*
 * Runs the price verification dialog. Ask fills the captions from the old average and from the
 * stored unit cost, and puts that cost into the entry field. Leaving the field, and Answer, read
 * the field back into the shared PriceCheck's verified cost. Each of these runs under the error
 * trap.
 */
#include "tickentry/frm_chnge.h"

#include "common/commodity/current_records.h"
#include "common/commodity/commodity_files.h"
#include "common/trap/error_trap.h"
#include "common/text/formatters.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/number_text.h"
#include "tickentry/ticket_arithmetic.h"

namespace corvane {

FrmChnge::FrmChnge(Application& app, CurrentRecords& records, PriceCheck& check)
    : YesNoForm(app, "frmChnge", "PRICE VERIFICATION"), cur(records), check_(check) {
    LayOut({{Span(lblChange, 3)}, {txtNew, Skip(2)}});
    // Enter is swallowed (key set to 0) and only moves focus to cmdSdel; the cost is read when the
    // field loses focus.
    txtNew.OnKeyPress([this](int& key) {
        if (key != key::Enter) return;
        key = 0;
        RunGuarded(ErrorTrap, {[&] { cmdSdel.SetFocus(); }});
    });
    txtNew.OnLostFocus([this] { RunGuarded(ErrorTrap, {[&] { TakeNewCost(); }}); });
}

void FrmChnge::Ask() {
    RunGuarded(ErrorTrap, {
        [&] {
            lblDel.SetCaption("COST OF " + PadRight(cur.CurCommodity.CommodityName, 16) +
                              " HAS CHANGED TOO MUCH...VERIFICATION REQUIRED");
        },
        [&] { check_.VerifiedCost = CSng(cur.CurCommodity.UnitCost / 10000.0); },
        [&] {
            // The new cost shown is the stored unit cost, set just before to four decimals; the
            // field gets the same figure, read back through Val and PlainNumber.
            lblChange.SetCaption("OLD COST >>> " + FormatFixed(static_cast<double>(check_.OldAverageCost), 4) + "  " +
                                 FormatFixed(static_cast<double>(check_.VerifiedCost), 4) + " <<<NEW COST IS");
        },
        [&] { txtNew.SetText(PlainNumber(Val(FormatFixed(static_cast<double>(check_.VerifiedCost), 4)))); },
        [&] { TakeNewCost(); },
    });
}

// The field is read again before Unload, so the verified cost matches the text as it stands at the
// answer.
void FrmChnge::Answer() {
    RunGuarded(ErrorTrap, {
        [&] { TakeNewCost(); },
        [&] { Unload(); },
    });
}

// Val reads only the leading number: "12.5X" gives 12.5, and a text with no digits gives 0.
void FrmChnge::TakeNewCost() { check_.VerifiedCost = CSng(Val(txtNew.Text())); }

}  // namespace corvane
