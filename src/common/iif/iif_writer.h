#pragma once
// Intuit Interchange Format (IIF) files for Quicken: the check export of the vendor payments
// (QCOMVPAY.IIF), the payment export of the customer payments (QARPAYMT.IIF) and the general
// journal of the Quicken period close (TRANSACT.IIF).
//
// An IIF file is text: header lines ("!TRNS", "!SPL", "!ENDTRNS" and their column names), then
// one group of TRNS, SPL and ENDTRNS lines per transaction. Every field, the last one of a line
// included, is followed by one TAB, and every line ends with CR LF. Values are written as they
// stand (no quotes, no escaping), so a field is cleaned first: NULs become blanks and TAB, CR
// and LF are removed, since any of them would shift or split Quicken's columns.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::iif {

// A field as written: NULs turned into blanks, TAB, CR and LF removed.
std::string CleanField(std::string_view text);

// One line: each field cleaned and followed by a TAB, then CR LF.
std::string Line(const std::vector<std::string>& fields);

// An amount of whole cents in the runtime's print form of a number followed by one blank:
// a blank (zero and positive) or "-", the digits without thousands separators, no trailing
// zeros in the fraction, no "0" before the point of an amount below one unit:
// 15025 gives " 150.25 ", -15025 "-150.25 ", 100 " 1 ", 50 " .5 ".
std::string Amount(int64_t cents);

// The general journal of the Quicken period close, in the data folder.
inline constexpr const char* kJournalExportFile = "TRANSACT.IIF";

// The header blocks of the three files, one text of CR LF lines each.
std::string CheckExportHeader();    // QCOMVPAY.IIF (vendor payments, Quicken edition)
std::string PaymentExportHeader();  // QARPAYMT.IIF (customer payments)
std::string JournalExportHeader();  // TRANSACT.IIF (period close, Quicken edition)

// A transaction group: the TRNS line, its SPL lines, and the ENDTRNS line. The first field of
// each line ("TRNS", "SPL") is given by the caller.
struct Transaction {
    std::vector<std::string> trns;
    std::vector<std::vector<std::string>> splits;
};
std::string TransactionLines(const Transaction& transaction);

// The file at `path` needs its header when it is missing or empty (a file that exists but
// holds nothing could not be imported without one).
bool NeedsHeader(const std::string& path);

// Appends text to the file, writing `header` first when the file needs it; the header and
// the text go in one write, so the file never holds a header without the text that followed
// it in the same call. Failures are run-time errors of the files layer.
void AppendWithHeader(const std::string& path, const std::string& header, const std::string& text);

}  // namespace corvane::iif
