// The ticket screen's two saved options: auto-increment of the ticket number and sending to the
// ledger, records 1 and 2 of its report option block in WRPTDFLT.DAT.
#include "common/settings/report_options.h"
#include "lookups/report_option_buttons.h"
#include "platform/forms/application.h"
#include "tickentry/frm_tckt.h"

namespace corvane {
namespace {
constexpr int kAutoIncrement = 1;
constexpr int kSendToLedger = 2;
}  // namespace

void FrmTckt::GetReportDefault(int16_t reportrec) {
    ReportOptionFile options(folder());
    const double auto_increment = options.Value(reportrec, kAutoIncrement);
    const double send_to_ledger = options.Value(reportrec, kSendToLedger);
    options.Close();
    // Auto-increment unless No was stored; send to the ledger only when Yes was.
    SelectStoredOption(auto_increment, {&optYes, &optNo});
    (send_to_ledger == 1 ? OptIYes : OptIno).SetValue(true);
    app().DoEvents();
}

void FrmTckt::SaveReportDefault(int16_t reportrec) {
    ReportOptionFile options(folder());
    options.Write(reportrec, kAutoIncrement, SelectedOptionCode({&optYes, &optNo}));
    options.Write(reportrec, kSendToLedger, SelectedOptionCode({&OptIYes, &OptIno}));
    options.Close();
    app().DoEvents();
}

}  // namespace corvane
