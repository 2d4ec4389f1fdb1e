#pragma once
// The allocation form "Payments": one grid row per open item of the payer's lots (feedlot
// charges, feed finance charges, each cattle note's principal and interest). The clerk types
// on each row the amount paid on it; Enter accepts or refuses it against the check, and the
// accepted column and the three boxes (Total Amount Paid, Paid, Remaining Amount) show what the
// accepted amounts of every row add up to. Save posts the rows once the check is spread to the
// cent, then empties and closes the form; Exit closes it without posting.
#include <vector>

#include "acctpayments_core/payment_selection.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace corvane {

class AcctPayments;

// Grid columns.
namespace paycol {
inline constexpr int LotId = 0;
inline constexpr int Accepted = 3;
inline constexpr int ToPay = 4;
inline constexpr int Row = 9;
inline constexpr int Count = 10;
}  // namespace paycol

class PaymentMenuA2Form : public Form {
public:
    PaymentMenuA2Form(Application& app, AcctPayments& program);

    // Ok's rows, heading and check amount: the form is loaded (its grid emptied when it was
    // loaded already) and shown.
    void Fill(const PaymentSelection& selection);
    // The grid's rows as the Save posts them.
    std::vector<PaymentRow> GridRows() const;

    Panel SSPanel1{*this, "SSPanel1"};
    Label Label4{*this, "Label4"};
    Grid SSDBGrid1{*this, "SSDBGrid1"};
    Label Label1{*this, "Label1", "Total Amount Paid:"};
    CurrencyBox sicrEdit3{*this, "sicrEdit3"};
    Label Label2{*this, "Label2", "Paid:"};
    CurrencyBox sicrEdit2{*this, "sicrEdit2"};
    Label Label3{*this, "Label3", "Remaining Amount:"};
    CurrencyBox sicrEdit1{*this, "sicrEdit1"};
    Button SSCommand2{*this, "SSCommand2", "&Save"};
    Button SSCommand1{*this, "SSCommand1", "&Exit"};

private:
    void EnterKey(int& key);
    void Save();
    void Leave();

    AcctPayments& program_;
};

}  // namespace corvane
