#include "lookups/date_picker.h"

#include <array>

#include "common/trap/error_action.h"
#include "common/trap/error_trap.h"
#include "common/text/text_helpers.h"
#include "lookups/refusal.h"
#include "platform/forms/application.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/format_mask.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

const std::array<std::string, 12> kMonthNames = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December",
};

// Characters start..start+length-1 (from 1) of a text, as far as it has them.
std::string Mid(const std::string& text, size_t start, size_t length) {
    return start - 1 < text.size() ? text.substr(start - 1, length) : std::string();
}

// A field of a date text taken as a number the way a numeric property takes a text: the whole
// text must be a number (blanks and NULs are not), else run-time error 13.
int WholeNumber(const std::string& text) { return CInt(CDbl(text)); }

// The platform's reading of a date text (two-digit years from 30 up are 19YY): error 13 for a
// text that is no date.
CivilDate PlatformDate(const std::string& text) {
    std::optional<CivilDate> date = ParseDateText(text);
    if (!date) Raise(err::TypeMismatch);
    return *date;
}

TrapAction IgnoreErrors(const RuntimeError&) { return TrapAction::Continue; }

}  // namespace

const std::string& MonthName(int month) {
    static const std::string none;
    return month >= 1 && month <= 12 ? kMonthNames[static_cast<size_t>(month - 1)] : none;
}

int MonthNumber(const std::string& name) {
    for (size_t i = 0; i < kMonthNames.size(); ++i) {
        if (kMonthNames[i] == name) return static_cast<int>(i) + 1;
    }
    return 0;
}

DatePickerOptions FieldDatePicker(const std::string& name, TextBox& box, Control& next) {
    DatePickerOptions options;
    options.name = name;
    options.ok_box = &box;
    options.ok_focus = &next;
    options.trap = ErrorTrap;
    options.ok_trap = ErrorTrap;
    return options;
}

DatePickerOptions ShortDatePicker(const std::string& name, TextBox& box, Control& next) {
    DatePickerOptions options = FieldDatePicker(name, box, next);
    options.ok_mask = "mm-dd-yy";
    return options;
}

DatePickerOptions PaymentDatePicker(std::function<void(const std::string&)> voucher_date) {
    DatePickerOptions options;
    options.name = "frmDateT";
    options.ok_caption = "E&xit";
    options.start_year = 2000;
    options.trap = ErrorTrap;
    options.ok_trap = ErrorTrap;
    if (voucher_date) {
        options.dates_read = [voucher_date](const DateMaster& dates) { voucher_date(dates.processing); };
    }
    return options;
}

DatePickerOptions CalendarPicker(const std::string& caller_code, std::function<void(const DateMaster&)> dates_read,
                                 TextBox* code_box) {
    DatePickerOptions options;
    options.name = "Calendar";
    options.day_click_picks = true;
    options.bold_lists = true;
    options.trap = ErrorActionTrap;
    options.ok_trap = IgnoreErrors;
    options.dates_read = std::move(dates_read);
    if (code_box) {
        options.ok_box = code_box;
        options.ok_focus = code_box;
        options.caller_code = &caller_code;
        options.ok_code = "8";
    }
    return options;
}

DatePicker::DatePicker(Application& app, PickedDate& picked, DatePickerOptions options)
    : Form(app, options.name, "CALENDAR"), picked_(picked), options_(std::move(options)) {
    SetControlBox(false);
    // A dialog of the size its controls need, in the middle of the screen, over the asking
    // screen.
    SetMaximized(false);
    SetCentered(true);
    // The calendar takes the focus when the picker opens and OK follows it, so that the clerk
    // moves the day with the arrows and takes it with Enter; Tab then reaches the month list
    // and the year buttons.
    MoveControlsBefore(Combo1, {&CSCalendar1, &cmdExit});
    cmdExit.SetCaption(options_.ok_caption);
    if (options_.bold_lists) {
        Combo1.SetBold(true);
        Text1.SetBold(true);
    }
    Text1.SetMaxLength(4);
    SSPanel1.SetLayout({
        {Skip(), Span(Combo1, 3), Skip()},
        {Skip(), SSCommand2, Text1, SSCommand3, Skip()},
        {Skip(), Span(CSCalendar1, 3), Skip()},
        {Skip(2), cmdExit, Skip(2)},
    });
    SetLayout({{SSPanel1}});

    OnLoad([this] { LoadPicker(); });
    Combo1.OnClick([this] { MonthChosen(); });
    SSCommand2.OnClick([this] { StepYear(-1); });
    SSCommand3.OnClick([this] { StepYear(+1); });
    cmdExit.OnClick([this] { Pick(options_.ok_trap, true); });
    // Enter on the calendar takes the highlighted day, as OK does.
    CSCalendar1.OnKeyPress([this](int& key) {
        if (key != key::Enter) return;
        key = 0;
        cmdExit.SetValue(true);
    });
    if (options_.day_click_picks) CSCalendar1.OnDayClicked([this] { Pick(options_.trap, false); });
    // The month list and the year box name the month the arrows (or a click on a day of the
    // next or last month) brought into view.
    CSCalendar1.OnPageChanged([this] {
        Combo1.SetText(MonthName(CSCalendar1.Month()));
        Text1.SetText(Format(CSCalendar1.Year(), "####"));
    });
}

void DatePicker::LoadPicker() {
    processing_.clear();
    const std::string folder = app().DataFolder();
    // Where a stopped program's work over DATEMAST.DAT waits, the clerk is told, and the calendar
    // opens on no date of the file, none handed on.
    bool waits = false;
    RunGuarded(options_.trap, {
        [&] {
            if (options_.start_year) CSCalendar1.SetYear(*options_.start_year);
        },
        [&] { Combo1.SetText(MonthName(Today().month)); },
        [&] {
            DateMaster dates;
            waits = !ReadLooked(folder, {kDateMasterFile}, [&] { dates = ReadDateMaster(folder); });
            if (waits) return;
            processing_ = dates.processing;
            if (options_.dates_read) options_.dates_read(dates);
        },
        [&] {
            if (waits) return;
            // Month from characters 1-2, day from 4-5, and the year "19" or "20" before
            // characters 7-8: 19 only when they read above 80.
            const int month = WholeNumber(Mid(processing_, 1, 2));
            const int day = WholeNumber(Mid(processing_, 4, 2));
            const std::string yy = Mid(processing_, 7, 2);
            const int year = WholeNumber((Val(yy) > 80 ? "19" : "20") + yy);
            CSCalendar1.SetMonth(month);
            CSCalendar1.SetDay(day);
            CSCalendar1.SetYear(year);
        },
        [&] {
            if (!waits) Combo1.SetText(MonthName(PlatformDate(processing_).month));
        },
        [&] {
            for (const std::string& name : kMonthNames) Combo1.AddItem(name);
        },
        [&] {
            if (!waits) Text1.SetText(FormatDate(PlatformDate(processing_), "yyyy"));
        },
    });
}

void DatePicker::MonthChosen() {
    RunGuarded(options_.trap, {
        [&] {
            const int month = MonthNumber(Combo1.Text());
            if (month > 0) CSCalendar1.SetMonth(month);
        },
        [&] { DoEvents(); },
    });
}

void DatePicker::StepYear(int by) {
    int32_t year = 0;
    RunGuarded(options_.trap, {
        [&] {
            // An emptied or nonsensical year box would ask the calendar for a year it cannot
            // show, and the error trap would end the program with the clerk's ticket on the
            // screen behind: step from the year the calendar shows instead.
            const int32_t typed = CLng(Val(Text1.Text()) + by);
            const bool usable = !TrimBoth(Text1.Text()).empty() && typed >= 1 && typed <= 9999;
            year = usable ? typed : CSCalendar1.Year() + by;
        },
        [&] { CSCalendar1.SetYear(year); },
        [&] { Text1.SetText(Format(year, "####")); },
        [&] { DoEvents(); },
    });
}

bool DatePicker::AskingBoxWanted() const {
    return !options_.caller_code || *options_.caller_code == options_.ok_code;
}

void DatePicker::Pick(const Trap& trap, bool fill_asking_box) {
    const bool fill = fill_asking_box && AskingBoxWanted();
    RunGuarded(trap, {
        [&] { picked_.Store(CSCalendar1.Month(), CSCalendar1.Day(), CSCalendar1.Year()); },
        [&] {
            if (!fill || !options_.ok_box) return;
            if (options_.ok_mask.empty()) {
                options_.ok_box->SetText(picked_.Text());
            } else if (std::optional<std::string> date = picked_.Take()) {
                options_.ok_box->SetText(FormatDateText(*date, options_.ok_mask));
            }
        },
        [&] {
            if (fill && options_.ok_focus) options_.ok_focus->SetFocus();
        },
        [&] { Unload(); },
    });
}

}  // namespace corvane
