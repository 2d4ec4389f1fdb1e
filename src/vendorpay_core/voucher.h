#pragma once
// The purchase voucher of a payment: the work file VOUCHER.RPT in the data folder (lines
// ending in CR LF), printed on the page printer in Courier New 8 bold and deleted once printed.
#include <string>
#include <vector>

#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/settings/default_printer.h"
#include "vendorpay_core/payment_request.h"

namespace corvane {

// The voucher's lines: the heading (the system's four voucher characters, the company block
// under "REMIT TO", the voucher number, the vendor ID and the voucher date, the column
// heading), one line of 99 characters per ticket as stamped, the totals line and the vendor's
// name and address.
std::vector<std::string> VoucherLines(const PaymentRequest& request, const std::vector<TicketRecord>& tickets,
                                      const VendorRecord& vendor);

// One ticket line of the voucher (99 characters).
std::string VoucherTicketLine(const TicketRecord& ticket);

// Writes VOUCHER.RPT and prints it: on the current printer when the system's Windows printer
// flag is "Y", otherwise on the stored default printer (by its name when it is listed, else by its list index). The file
// is deleted once the document has gone to the printer; a failed print (error 482) keeps it.
void PrintVoucher(const std::string& folder, const std::vector<std::string>& lines, const std::string& system_record,
                  const DefaultPrinterValues& printer);

}  // namespace corvane
