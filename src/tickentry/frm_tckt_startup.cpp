// Start-up of the ticket screen, its two saved options and its Exit.
#include <string>

#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/settings/date_master.h"
#include "common/settings/system_settings.h"
#include "common/text/day_numbers.h"
#include "common/trap/error_trap.h"
#include "common/ledger/ledger_accounts.h"
#include "common/records/record_io.h"
#include "common/text/text_helpers.h"
#include "common/commodity/ticket_files.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"
#include "tickentry/accumulator_period.h"
#include "tickentry/frm_tckt.h"

namespace corvane {
namespace {

// The system record comes from SYSTEM.DAT at its fixed record length, opened for reading with
// default sharing. ReadSystemSettings reads record 1 of it.
constexpr RecordPlace kSystem{"SYSTEM.DAT", kSystemRecordLength, Access::Read, Share::Default};

}  // namespace

// The start-up runs in three guarded stages. A refusal in the first stage ends the screen before
// any list or ticket number is loaded over an unconverted contract index. The system settings are
// read only after the room check finds a free ticket slot.
void FrmTckt::StartUp() {
    bool refused = false;
    RunGuarded(ErrorTrap, {
        [&] { app().SetHelpFile("C:\\KESTDOCS\\KESTBOOK.chm"); },
        [&] { refused = ContractIndexNeedsConversion(folder()); },
    });
    if (refused) {
        RefuseUnconvertedContractIndex();
        Unload();
        return;
    }

    // ReadPeriod sets AccumulatorPeriod, and ShowPriceChange sets the price flag that the cost
    // check and the save read later. The field and slot resets come after the ticket number is
    // proposed and before the room check.
    RunGuarded(ErrorTrap, {
        [&] { cmdSave.SetVisible(false); },
        [&] { ReadPeriod(); },
        [&] { ShowPriceChange(); },
        [&] { LoadContractList(folder(), cur); },
        [&] { LoadCommodityList(folder(), cur); },
        [&] { GetReportDefault(kReportNumber); },
        [&] { ProposeTicketNumber(); },
        [&] {
            txtVend.SetText("");
            cur.CommodityNo = 0;
            cur.TicketSlot = 0;
        },
        [&] {
            // Room check: the first free slot of the ticket index.
            cur.TicketSlot = FindTicket(folder(), "");
            // A slot of 0 means the ticket index has no free slot. The same message and ending as
            // the save's RefuseNoRoom follow.
            refused = cur.TicketSlot == 0;
        },
    });
    if (refused) {
        MsgBox("Err....No room for another ticket !!", mb::Refusal, "TICKET ENTRY");
        CloseAllFiles();
        Unload();
        return;
    }
    RunGuarded(ErrorTrap, {[&] { ReadSystemSettings(); }});
}

void FrmTckt::ReadPeriod() {
    const DateMaster dates = ReadDateMaster(folder());
    ProcessingDate = dates.processing;
    AccumulatorPeriod = AccumulatorPeriodOf(dates);
    // The date box takes only a valid date; without one it starts empty and asks for a date.
    std::string shown;
    // ProcessingDate keeps the stored date even when the date box rejects it and stays empty.
    if (DateBox::Normalize(dates.processing, shown)) CSDate.SetText(shown);
}

void FrmTckt::ShowPriceChange() {
    GetPriceLock(folder(), cur);
    // The stored flag is narrowed to exactly "Y" or "N", so every later comparison with "Y" sees
    // one of two values.
    cur.PriceLockFlag = PricesChange(cur.PriceLockFlag) ? "Y" : "N";
    lblAlter.SetCaption(PriceChangeCaption(cur.PriceLockFlag == "Y"));
}

void FrmTckt::ProposeTicketNumber() {
    // With the option off, the clerk types the number; with it on, the next number on file is
    // proposed.
    if (optYes.Value()) {
        GetNextTicket(folder(), cur);
        txtNum.SetText(std::to_string(cur.NextTicketRec.NextTicket));
    } else {
        txtNum.SetText("");
    }
}

void FrmTckt::ReadSystemSettings() {
    SystemRecord = ReadRecordBytes(folder(), kSystem, 1);
    // The ledger accounts are loaded only when the interface flag is 'Y', the same test PostingOn
    // makes before a save posts.
    if (SystemSettingsOf(SystemRecord).InterfaceFlag == 'Y') LedgerAccounts = LoadLedgerAccounts(folder());
}

void FrmTckt::Exit() {
    // The report default is written before the form unloads.
    SaveReportDefault(kReportNumber);
    Unload();
}

}  // namespace corvane
