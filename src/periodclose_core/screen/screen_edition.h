#pragma once
// The two editions of the forward-balance screen. periodclose (ledger) and periodclosebridge
// (Quicken) show one screen; what differs is this configuration:
//
//   difference                         ledger                          Quicken
//   ---------------------------------  ------------------------------  -------------------------------
//   form name                          periodclose                     periodclosebridge
//   "Print Audit Trail" buttons        Option3, Option4                SSOption1, SSOption2
//   options at load                    report block 204 as stored      Laser, 8, no audit trail
//   printer                            the product's default printer,  the program's current printer,
//                                      the selection form frmPrt84,    the print dialog; Label10 shows
//                                      saved at Ok and Exit            its device name; nothing saved
//   class name                         -                               Text3, CLASS.DAT (written at Ok)
//   a new start before the current     ends the program                refused, the clerk corrects it
//   end
//   next start on its month's last     no end proposed                 that same day proposed as the end
//   day
//   the close                          LedgerCloseEdition()            QuickenCloseEdition()
//
// The same in both: the proposed period's rule, the calendar buttons, Ok's checks made before
// anything is written (a day not updated ends the program; an end that is empty, not a date or
// before the start is refused with the focus in the end box), the YES/NO question, the inputs
// held while a run lasts.
#include "periodclose_core/close/close_edition.h"

namespace corvane {

struct ForwardBalanceEdition {
    const char* form_name;
    const char* audit_yes_name;
    const char* audit_no_name;
    bool stored_options;
    bool class_name;
    bool start_refusal_ends_program;
    bool month_end_start_ends_there;
    CloseEdition (*close)();
};

extern const ForwardBalanceEdition kLedgerForwardBalance;
extern const ForwardBalanceEdition kQuickenForwardBalance;

}  // namespace corvane
