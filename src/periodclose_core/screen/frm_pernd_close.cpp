// The forward-balance screen's Ok (the new period checked, the question asked), the answer and
// the close it starts on either road.
#include <functional>
#include <string>
#include <vector>

#include "common/settings/default_printer.h"
#include "common/trap/error_action.h"
#include "lots/lot_files.h"
#include "periodclose_core/close/period_checks.h"
#include "periodclose_core/screen/class_name.h"
#include "periodclose_core/screen/frm_pernd.h"
#include "periodclose_core/screen/period_close_program.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/taken_together.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/print/report_job.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

constexpr int kEnterKey = 13;

void Refuse(const std::string& text) { MsgBox(text, mb::Critical | mb::OKOnly, kProgramErrorTitle); }

}  // namespace

CloseOptions FrmPernd::ReadOptions() const {
    CloseOptions options;
    options.new_start = PeriodDateFromBox(CSDate.Text());
    options.new_end = PeriodDateFromBox(CSDATE2.Text());
    options.audit = Option3.Value();
    options.laser = Option1.Value();
    options.font_size = CSSpin3.Value();
    options.raw_printer = txtPntr.Text();
    options.printer_index = program_.printer.index;
    options.class_name = class_name_;
    return options;
}

void FrmPernd::ValidatePeriod() {
    if (running_) return;
    GuardedSteps step(ErrorActionTrap);
    // The period is judged on the dates and the days as saved: the work of a program stopped in
    // the middle of writing them is undone before each read, and again after it where one stopped
    // while they were read (its holds waited out by the read); while it waits, the clerk is told
    // so.
    const std::vector<std::string> read = {DataFile(folder(), "DATEMAST.DAT"), DataFile(folder(), kCalendarFile.name)};
    const auto readable = [&](const std::function<void()>& what) {
        ReadLook look;
        if (!step([&] { look = LookedRead(read, folder(), [&] { TakeTogether(what); }); })) return false;
        if (look.waits()) MsgBox(look.text, mb::Refusal, look.title);
        return !look.waits();
    };
    DateMaster dates = Dates;
    if (!readable([&] { dates = ReadDateMaster(folder(), Access::Read); })) return;
    Dates = dates;
    const CloseOptions options = ReadOptions();
    PeriodCheck check = PeriodCheck::Ok;
    if (!readable([&] { check = CheckNewPeriod(folder(), options.new_start, options.new_end); })) return;
    // The options the clerk chose are kept whatever the checks find, once both reads have found
    // the data folder there (an Ok told that it is not writes nothing); the class name only for a
    // period that passes them.
    if (edition.stored_options) {
        if (!step([&] { SaveReportDefault(kForwardBalanceReport); })) return;
        if (!step([&] { WriteDefaultPrinter(folder(), program_.printer); })) return;
    }
    if (!PeriodAccepted(check)) return;
    if (edition.class_name) {
        class_name_ = Text3.Text();
        if (!step([&] { WriteClassName(folder(), class_name_); })) return;
    }
    SSCommand5.SetVisible(false);
    SSCommand1.SetVisible(false);
    SSCommand2.SetVisible(true);
    Frame3.SetVisible(true);
    Text2.SetFocus();
}

bool FrmPernd::PeriodAccepted(PeriodCheck check) {
    if (check == PeriodCheck::Ok) return true;
    Refuse(PeriodCheckMessage(check));
    // A date the clerk can correct keeps the screen open, with the focus in its box.
    if (check == PeriodCheck::EndNotValid) {
        CSDATE2.SetFocus();
        return false;
    }
    if (check == PeriodCheck::StartsTooEarly && !edition.start_refusal_ends_program) {
        CSDate.SetFocus();
        return false;
    }
    CloseAllFiles();
    EndProgram();
}

void FrmPernd::Answer(int& key) {
    if (running_ || key != kEnterKey) return;
    if (Text2.Text() == "YES") {
        SSCommand1.SetVisible(false);
        SSCommand2.SetVisible(true);
        Frame1.SetVisible(true);
        Frame3.SetVisible(false);
        key = 0;
        DoEvents();
        RunClose(CloseRoad::Current);
    } else if (Text2.Text() == "NO") {
        Frame3.SetVisible(false);
        Frame1.SetVisible(true);
        SSCommand1.SetVisible(true);
        SSCommand2.SetVisible(true);
        key = 0;
        DoEvents();
        SSCommand1.SetFocus();
    }
}

void FrmPernd::LockInputs(bool locked) {
    for (Control* c : std::initializer_list<Control*>{&CSDate, &SSCommand3, &CSDATE2, &SSCommand4, &Option3, &Option4,
                                                      &Text3, &Option1, &Option2, &CSSpin3, &Text2, &SSCommand5,
                                                      &SSCommand2, &SSCommand1, &SSPrint})
        c->SetEnabled(!locked);
}

void FrmPernd::RunClose(CloseRoad road) {
    if (running_) return;
    running_ = true;
    const CloseOptions options = ReadOptions();
    LockInputs(true);
    if (road == CloseRoad::Older) SSCommand1.SetVisible(false);
    CloseProgress progress;
    progress.show_lot_box = [this] {
        Label2.SetVisible(true);
        Text1.SetVisible(true);
    };
    progress.show_lot = [this](const std::string& id) {
        Text1.SetText(id);
        DoEvents();
    };
    const CloseOutcome outcome = RunPeriodClose(folder(), edition.close(), road, options, progress, ErrorActionTrap);
    running_ = false;
    switch (outcome.end) {
        case CloseEnd::Completed:
            if (!outcome.message.empty()) MsgBox(outcome.message, mb::Exclamation | mb::OKOnly);
            EndProgram();
        case CloseEnd::Refused:
            // Nothing was written: the clerk may change the printer or the dates and try again. A
            // refusal of its own (a folder not there) has its own title; one the clerk was told of
            // already (the holds' or the commit's box of a folder not there) nothing more.
            if (outcome.message == kPrinterNotRecognized)
                MsgBox(outcome.message, mb::OKOnly);
            else if (!outcome.title.empty())
                MsgBox(outcome.message, mb::Critical | mb::OKOnly, outcome.title);
            else if (!outcome.message.empty())
                Refuse(outcome.message);
            LockInputs(false);
            Frame3.SetVisible(false);
            Frame1.SetVisible(true);
            SSCommand1.SetVisible(false);
            SSCommand5.SetVisible(true);
            Text2.SetText("");
            SSCommand5.SetFocus();
            return;
        case CloseEnd::Left:
            // The error trap left the run part-way, or its commit was left to the next start
            // (which the message says): only Exit stays, with the focus, so that Enter or Space
            // presses it.
            if (!outcome.message.empty()) MsgBox(outcome.message, mb::Critical | mb::OKOnly);
            SSCommand2.SetEnabled(true);
            SSCommand2.SetVisible(true);
            SSCommand2.SetFocus();
            return;
    }
}

}  // namespace corvane
