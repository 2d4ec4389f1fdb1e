#pragma once
// The payments register ACCPLIST.RPT: for each posted row an entry line, a page heading at the
// top of each page, after each check a rule and the check amount, and at Exit the grand total.
// Lines end in CR LF; a page break is a line holding only a form feed. The line and page
// counters run on over every Save of the run.
#include <cstdint>
#include <string>

#include "acctpayments_core/payment_notice.h"
#include "acctpayments_core/payment_run.h"
#include "masters/account_masters.h"
#include "platform/files/started_folder.h"
#include "platform/print/report_job.h"

namespace corvane {

inline constexpr const char* kPaymentRegisterFile = "ACCPLIST.RPT";
inline constexpr int kRegisterLinesPerPage = 55;
inline constexpr int kRegisterFontSize = 8;
inline constexpr int kRegisterWidth = 100;

// The payer as the register names it: the account ID as stored, a blank, the name, and ", "
// with the second name line when that is not blank.
std::string RegisterPayer(const AccountRecord& payer);

// The entry line of a posted row of kind 'C', 'F', 'P' or 'I'.
std::string RegisterEntryLine(int16_t day_paid, const std::string& lot_id, const std::string& check_field,
                              int32_t cents, char kind, const std::string& payer);

// The register text of one Save, built line by line with the run's counters (a copy: the
// caller takes `counters()` into the run once the Save has written its file).
class RegisterText {
public:
    // `date` is the system date "MM-DD-YYYY" the headings show.
    RegisterText(const RegisterCounters& counters, std::string date);
    // The page step (a page break past the page's lines, the heading at the top of a page)
    // and the row's entry line.
    void Entry(const std::string& line);
    // The rule, the check amount and an empty line.
    void CheckTotal(int32_t check_cents);
    const std::string& text() const { return text_; }
    const RegisterCounters& counters() const { return counters_; }

private:
    RegisterCounters counters_;
    std::string date_;
    std::string text_;
};

// The three lines Exit adds: a rule of "=", "GRAND TOTAL PAID" and the amount, a page break.
std::string GrandTotalText(int32_t grand_total_cents);

// What the clerk is told when the register printed but its file could not be removed after
// the job: `printed` says what printed, `after` what becomes of the file's register.
PaymentNotice RegisterFileLeft(const std::string& printed, const ReportFileLeft& left, const std::string& after);

// What the clerk is told when the payments are posted in the data folder the program holds but
// their register could not be made or read there, that folder being no longer at its path (a
// folder removed while the Save committed): the folder's account, under its title.
PaymentNotice RegisterNotMade(const DataFolderMissing& missing);

}  // namespace corvane
