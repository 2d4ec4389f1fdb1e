#pragma once
// The stub of a queued check: who was paid, the total, and one cell per ticket paid.
#include <string>
#include <vector>

#include "vendorpay_core/payment_request.h"

namespace corvane {

inline constexpr int kStubCellColumns[] = {3, 29, 45};
inline constexpr int kStubFirstCellLine = 3;
inline constexpr int kStubLastCellLine = 18;

// The 21 stub lines of 80 characters (index 0 is line 1):
//   1  "  PAID TO :" and the payee together in 64, "DATE: " and the date as typed
//   2  "  GRAIN TICKETS" in 20, the total with two decimals right-justified in 10
//   3-18  ticket cells of 24 characters: for each entry, each row of the open-ticket list that
//         begins with its ticket number gives its first 15 characters (number, blank, the
//         first six characters of the date) and the entry's amount right-justified in 9; the
//         cells fill lines 3 to 18 at column 3, then at 29, then at 45. Cells beyond the last
//         line at column 45 are left off (the voucher lists every ticket).
//   19-21 blank
std::vector<std::string> CheckStubLines(const std::string& payee, const std::string& date_text, double paid_total,
                                        const std::vector<PaymentEntry>& entries,
                                        const std::vector<std::string>& open_ticket_list);

}  // namespace corvane
