#pragma once
// The Ok of the payment entry screen: the typed payment checked against the account and the
// billing period, the lots selected by pattern or single ID, kept when the payer owns them or
// is a partner of their owner, and one row per open item of the payer's billing record of each
// (feedlot charges, feed finance charges, each cattle note's principal and interest). Nothing
// is written.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "acctpayments_core/payment_settings.h"
#include "masters/account_masters.h"
#include "platform/runtime/guarded.h"

namespace corvane {

// The payment entry screen's fields as Ok reads them.
struct PaymentHeader {
    std::string date_paid;      // CSDate's text
    std::string lot_pattern;    // Text3 as typed ("?" matches any character)
    std::string check_amount;   // txtAmnt's text, currency units
    int16_t payer_account = 0;  // the account number of Text1's ID (0: blank or not in the index)
    std::string check_number;   // Text2 as typed
    bool print_register = true; // optYpp selected
    bool dot_matrix = true;     // optDotm selected
    std::string single_lot;     // txtLots's text; empty lists every lot of the pattern
};

// The payment as an accepted Ok leaves it for the allocation form's Save.
struct PaymentValues {
    std::string date_paid;       // as typed
    std::string lot_pattern;     // 8 characters
    double check_amount = 0;     // currency units
    int32_t check_cents = 0;     // the amount in cents, a half to the even cent
    int16_t payer_account = 0;
    AccountRecord payer;         // ACCOUNTS.DAT record of the payer
    std::string check_number;    // as typed
    char print_flag = 'N';       // 'Y' or 'N'
    char printer_type = 'L';     // 'D' (dot matrix) or 'L' (laser)
    std::string single_lot;      // NULs made blanks, trimmed
    // 1 within the billing period, 2 after its end, by the period this Ok read; the Save works it
    // out again from the period as it stands under its holds.
    int date_class = 1;
    uint64_t serial = 0;         // which Ok this is (a Save posts each Ok once)
};

// The separator of the allocation grid's row texts.
inline constexpr char kPaymentGridSeparator = '{';

// One row of the allocation grid: its ten columns as the grid shows them.
struct PaymentRow {
    std::string lot_id;            // 0: LOTDATA.DAT positions 1-8 as stored
    std::string description;       // 1: "FEEDLOT CHARGES", "FEED FINANCE CHARGES", "NOTE#..."
    std::string previous_balance;  // 2: the billed balance still unpaid
    std::string accepted;          // 3: the amount accepted; " 0.00" at first
    std::string to_pay;            // 4: the amount to pay, typed; empty at first
    std::string open_balance;      // 5: the whole open balance
    std::string record;            // 6: LOTINFO.DAT record of the billing record (" 12")
    std::string type;              // 7: "C", "F", "P" or "I"
    std::string link;              // 8: "0", or the note's LOTCNOTE.DAT record (" 3")
    std::string row;               // 9: the row number from 0 (" 0")
};

// The row's columns joined by the grid separator, and back (missing columns read empty).
std::string PaymentRowText(const PaymentRow& row);
PaymentRow PaymentRowFromText(const std::string& text);

// Why an Ok stops without showing the allocation form.
struct SelectionRefusal {
    enum class Kind {
        InvalidAccount,    // "INVALID ACCOUNT ID": Text1 gets the focus
        DateBeforePeriod,  // the date refusal: Text1, Text2 and txtAmnt emptied, Text3 "????????",
                           // every file closed, Text1 gets the focus
        NoLots,            // "NO LOTS FOUND": nothing else changes
    };
    Kind kind;
    std::string prompt;
    std::string title;
    int style = 272;
};

struct PaymentSelection {
    std::optional<SelectionRefusal> refusal;  // set: no rows, no form
    PaymentValues values;                     // the program keeps these for Save
    std::vector<PaymentRow> rows;             // in grid order
    std::string heading;                      // PaymentMenuA2.Label4's caption
    std::string remaining;                    // sicrEdit1's text: the check amount
    DateMaster dates;                         // DATEMAST.DAT as this Ok read it
};

// The files of the data folder the Ok reads (the dates, the account index and accounts, the
// agreements, the lots, their billing records and the charge and note chains).
std::vector<std::string> PaymentSelectionFiles();

// The Ok. `serial` numbers this Ok (the program counts its Oks). The checks (the date against
// the billing period DATEMAST.DAT holds now, not the one `settings` kept from the start), the lot
// selection, the payer's record and each lot's rows run one by one under the caller's trap
// (`step`): a lot whose reading fails and is continued past gives no rows; when the trap
// chose to leave (step.left()), the selection is not to be shown. Nothing is written.
PaymentSelection SelectPayment(const PaymentSettings& settings, const PaymentHeader& header, uint64_t serial,
                               GuardedSteps& step);

}  // namespace corvane
