// Start-up of the payment screen, its two saved options and its Exit.
#include "common/commodity/commodity_files.h"
#include "common/ledger/ledger_accounts.h"
#include "common/records/record_io.h"
#include "common/settings/date_master.h"
#include "common/settings/report_options.h"
#include "common/settings/system_settings.h"
#include "common/text/text_helpers.h"
#include "common/trap/error_trap.h"
#include "lookups/field_walk.h"
#include "lookups/report_option_buttons.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/print/printer_list.h"
#include "platform/runtime/guarded.h"
#include "vendorpay_core/booking_settings.h"
#include "vendorpay_core/frm_pycvr.h"
#include "vendorpay_core/vendor_payment.h"

namespace corvane {
namespace {

// These are slots within the report record. The same two slots serve GetReportDefault and
// SaveReportDefault, so a choice saved on Exit is selected again at the next start.
constexpr int kFirstOption = 1;   // ticket pop-up, or the Quicken choice
constexpr int kPrintVoucher = 2;

}  // namespace

void FrmPycvr::StartUp() {
    // When the contract index is not ready, nothing on the screen is filled.
    if (!ContractIndexReady(*this)) return;
    RunGuarded(ErrorTrap, {
        [&] { SSDBGrid1.RemoveAll(); },
        [&] {
            if (edition_.sets_help_file) app().SetHelpFile("C:\\KESTDOCS\\KESTBOOK.chm");
        },
        [&] {
            // The stored processing date is kept as read. The date box is filled only when
            // Normalize accepts that date; otherwise the box keeps its text.
            const DateMaster dates = ReadDateMaster(folder());
            State.VoucherDate = dates.processing;
            std::string shown;
            if (DateBox::Normalize(dates.processing, shown)) txtDate.SetText(shown);
        },
        [&] {
            txtVch.SetText("");
            State.Entries.clear();
            State.PickedTicket.clear();
        },
        [&] { ReadSettings(); },
        [&] { Company = ReadCompanyLines(folder()); },
        [&] {
            // Only editions that keep the commodity list load it here; the Ok reads the list again
            // before booking.
            if (edition_.keeps_commodity_list) LoadCommodityList(folder(), cur);
        },
        [&] { GetReportDefault(static_cast<int16_t>(edition_.report_number)); },
        [&] {
            Combo1.Clear();
            for (const std::string& name : PrinterNames()) Combo1.AddItem(name);
        },
        [&] {
            // The default printer is handed to the program, where the voucher print takes it. Its
            // device is shown both in the locked box and in the hidden combo.
            program_.printer = ReadDefaultPrinter(folder());
            txtPntr.SetText(program_.printer.device);
            Combo1.SetText(program_.printer.device);
        },
    });
}

void FrmPycvr::ReadSettings() {
    // The system record is read first because the fixed accounts read takes it.
    SystemRecord = ReadPaymentSystemRecord(folder());
    FixedAccounts = {};  // none where their read fails
    FixedAccounts = ReadFixedAccounts(folder(), edition_, SystemRecord);
}

void FrmPycvr::GetReportDefault(int16_t reportrec) {
    ReportOptionFile options(folder());
    const double first = options.Value(reportrec, kFirstOption);
    const double voucher = options.Value(reportrec, kPrintVoucher);
    options.Close();
    // The first slot fills either the pop-up pair or the Quicken pair, since the edition keeps
    // only one block; the hidden pair is left unset.
    if (edition_.popup_switch) {
        SelectStoredOption(first, {&optPopY, &optPopN});
    } else {
        SelectStoredOption(first, {&optIyes, &optIno});
    }
    SelectStoredOption(voucher, {&optVyes, &optVno});
}

void FrmPycvr::SaveReportDefault(int16_t reportrec) {
    ReportOptionFile options(folder());
    options.Write(reportrec, kFirstOption,
                  edition_.popup_switch ? SelectedOptionCode({&optPopY, &optPopN}) : SelectedOptionCode({&optIyes, &optIno}));
    options.Write(reportrec, kPrintVoucher, SelectedOptionCode({&optVyes, &optVno}));
    options.Close();
}

void FrmPycvr::Exit() {
    // Files are closed before the options are written, and the ticket pop-up is unloaded before
    // the screen itself.
    CloseAllFiles();
    SaveReportDefault(static_cast<int16_t>(edition_.report_number));
    program_.popTck1.Unload();
    Unload();
}

}  // namespace corvane
