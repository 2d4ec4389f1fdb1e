#pragma once
// Invoice numbers of the billed billing records (LOTSTAT.DAT, counter NXTINVC.DAT) and the
// per-account pointers of FBTOTPNT.DAT that every billing run resets.
#include <cstdint>
#include <string>

namespace corvane::billing {

// FBTOTPNT.DAT records 1 to the ACCOUNTS.DAT record count become the Integer 0; records beyond
// keep what they hold and the file is never shortened.
void ResetAccountPointers(const std::string& folder);

// true when an invoice text (LOTSTAT.DAT characters 7-12) holds a number the record keeps:
// its leading number lies from 1000 to 1000000.
bool KeepsInvoiceNumber(const std::string& invoice_text);

// The number after the counter: counter + 1, or 1000 outside 1000 to 999999. A counter of
// 2147483647 cannot be increased: run-time error 6.
int32_t NextInvoiceNumber(int32_t counter);

// The invoice number of the billing record whose LOTINFO.DAT record number is info_record:
// the one LOTSTAT.DAT holds when it is kept, otherwise the next one from NXTINVC.DAT, written
// back into the counter and into LOTSTAT.DAT. Returns the 6-character invoice text.
std::string AssignInvoiceNumber(const std::string& folder, int32_t info_record);

}  // namespace corvane::billing
