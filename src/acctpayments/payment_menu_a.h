#pragma once
// The payment entry screen "Account Payments": the account making the payment (typed or picked
// from the account pop-up), the check number and amount, the date paid (typed or picked from
// the calendar), which of the account's lots to list (a pattern, "?" for any character, or one
// lot ID), whether the payments register is printed and on what kind of printer, and the
// product's default printer. Ok lists the account's open items on the allocation form; Exit
// saves the options and the printer, ends the payments register with its grand total and ends
// the program. The start-up reads the settings the program keeps for its life.
#include <cstdint>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace corvane {

class AcctPayments;

class PaymentMenuAForm : public Form {
public:
    PaymentMenuAForm(Application& app, AcctPayments& program);

    // The two options of report `reportrec`'s block in WRPTDFLT.DAT: "Print Payments" (1 Yes,
    // 2 No) and "Printer Type" (1 Dot Matrix, 2 Laser).
    void GetReportDefault(int16_t reportrec);
    void SaveReportDefault(int16_t reportrec);

    // The entry fields as Save leaves them for the next payment: account, check number and
    // amount emptied, the lot pattern back to "????????".
    void ClearPayment();

    Panel SSPanel1{*this, "SSPanel1"};
    Label Label1{*this, "Label1", "Account ID Making Payment"};
    TextBox Text1{*this, "Text1"};
    Button SSCommand1{*this, "SSCommand1", "!"};
    Label Label2{*this, "Label2", "Check Number"};
    TextBox Text2{*this, "Text2"};
    Label Label3{*this, "Label3", "Check Amount"};
    EditBox txtAmnt{*this, "txtAmnt"};
    Label Label4{*this, "Label4", "Date Paid"};
    DateBox CSDate{*this, "CSDate"};
    Button SSCommand4{*this, "SSCommand4"};
    Label Label5{*this, "Label5", "Lot Pattern"};
    TextBox Text3{*this, "Text3"};
    Label Label6{*this, "Label6", "Single Lot I.D."};
    TextBox txtLots{*this, "txtLots"};
    OptionList CSOptList1{*this, "CSOptList1", "Print Payments"};
    OptionButton optYpp{*this, "optYpp", "Yes"};
    OptionButton optNpp{*this, "optNpp", "No"};
    OptionList CSOptList2{*this, "CSOptList2", "Printer Type"};
    OptionButton optDotm{*this, "optDotm", "Dot Matrix"};
    OptionButton optLaser{*this, "optLaser", "Laser"};
    Label Label7{*this, "Label7", "Default Printer:"};
    TextBox txtPntr{*this, "txtPntr"};
    Button SSCommand14{*this, "SSCommand14"};
    Button SSCommand2{*this, "SSCommand2", "&Ok"};
    Button SSCommand3{*this, "SSCommand3", "&Exit"};

private:
    void StartUp();
    void CheckAccount();
    void ListOpenItems();
    void Exit();
    const std::string& folder() const;

    AcctPayments& program_;
};

}  // namespace corvane
