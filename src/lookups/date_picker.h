#pragma once
// The date pickers: a "CALENDAR" dialog with a month list, a year box with "<" and ">" buttons
// and a calendar control, which opens on the processing date of DATEMAST.DAT and hands the
// chosen date back through the program's PickedDate. DATEMAST.DAT is read as a running screen
// reads (ReadLooked): where the work of a program stopped while writing it waits, the clerk is
// told, and the calendar opens on no date of the file, handing none on. The calendar has the
// focus at opening; its highlighted day, clicked or moved to with the arrow keys, is the day
// that OK (or Enter on the calendar) takes. One class serves every instance:
//
//   frmDate4  (tickentry)    OK also fills frmTckt.CSDate and moves the focus to txtCnt
//   frmDat13  (tickreport)   OK also fills frmTkrpt.txtDate ("mm-dd-yy", the date taken at
//                            once), focus to txtDat1
//   frmDat14  (tickreport)   the same into frmTkrpt.txtDat1, focus to txtCont
//   frmDateT  (vendorpay, vendorpaybridge)  OK captioned "E&xit" fills PickedDate only; its
//             load puts the calendar on the year 2000 first and refreshes the voucher date
//   Calendar  (periodclose, periodclosebridge, acctpayments)  a click on a day picks at once;
//             its load refreshes the program's dates; its OK ignores errors, and in
//             acctpayments also fills PaymentMenuA.CSDate when the caller code is "8"
//
// The calendar takes a two-digit year above 80 as 19YY (so 80 is 2080), while the year box and
// the month name come from the platform's reading of the date text: the windows differ on
// purpose and stay apart.
#include <functional>
#include <optional>
#include <string>

#include "common/settings/date_master.h"
#include "lookups/picked_date.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/guarded.h"

namespace corvane {

struct DatePickerOptions {
    std::string name;               // the form's name
    std::string ok_caption = "&OK";
    // The asking screen's date box that OK fills with PickedDate, and the control OK then
    // gives the focus; none: OK fills PickedDate only and the focus goes back to the button.
    TextBox* ok_box = nullptr;
    Control* ok_focus = nullptr;
    // When set, the date goes into ok_box written through this mask ("mm-dd-yy") and is taken
    // out of PickedDate there, so that no other date button takes it again.
    std::string ok_mask;
    // When set, OK fills ok_box and moves the focus only while the program's caller code
    // (which the asking buttons set as they get the focus) equals ok_code.
    const std::string* caller_code = nullptr;
    std::string ok_code;
    std::optional<int> start_year;  // the calendar's year before the load reads the dates
    bool day_click_picks = false;   // a click on a day picks the date and closes the picker
    bool bold_lists = false;        // month list and year box in bold
    Trap trap;                      // the load's, the month list's and the year buttons' trap
    Trap ok_trap;                   // OK's (and a picking day click's) trap
    // Told the DATEMAST.DAT records the load read (the program's in-memory dates).
    std::function<void(const DateMaster&)> dates_read;
};

// frmDate4, frmDat13, frmDat14: OK fills `box` and gives `next` the focus; errors go to the
// shared error trap.
DatePickerOptions FieldDatePicker(const std::string& name, TextBox& box, Control& next);
// frmDat13, frmDat14: as FieldDatePicker, the date written "mm-dd-yy" and taken at once.
DatePickerOptions ShortDatePicker(const std::string& name, TextBox& box, Control& next);
// frmDateT: the load refreshes the program's voucher date (record 1, as stored).
DatePickerOptions PaymentDatePicker(std::function<void(const std::string& processing_date)> voucher_date);
// Calendar: the load refreshes the program's dates. With `code_box` (acctpayments), OK also
// fills that box and focuses it while the caller code is "8". The load, the lists and the
// buttons hand errors to the error-action table, so that a bad processing date is reported
// and the picker still opens; OK ignores errors.
DatePickerOptions CalendarPicker(const std::string& caller_code, std::function<void(const DateMaster&)> dates_read,
                                 TextBox* code_box = nullptr);

class DatePicker : public Form {
public:
    DatePicker(Application& app, PickedDate& picked, DatePickerOptions options);

    Panel SSPanel1{*this, "SSPanel1"};
    ComboBox Combo1{*this, "Combo1", ComboBox::Style::Editable};
    Button SSCommand2{*this, "SSCommand2", "<"};
    TextBox Text1{*this, "Text1"};
    Button SSCommand3{*this, "SSCommand3", ">"};
    MonthCalendar CSCalendar1{*this, "CSCalendar1"};
    Button cmdExit{*this, "cmdExit", "&OK"};

private:
    void LoadPicker();
    void MonthChosen();
    void StepYear(int by);
    void Pick(const Trap& trap, bool fill_asking_box);
    bool AskingBoxWanted() const;

    PickedDate& picked_;
    DatePickerOptions options_;
    std::string processing_;
};

// "January" .. "December" for 1 .. 12; "" otherwise.
const std::string& MonthName(int month);
// 1 .. 12 for a month name as the list holds it; 0 for any other text.
int MonthNumber(const std::string& name);

}  // namespace corvane
