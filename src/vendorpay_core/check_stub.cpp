/*
 * Lays out a check stub as kCheckStubLines lines of 80 blanks: the payee and date, the paid total,
 * then one 24-character cell per open-ticket row matching a paid entry, filled down each column
 * before moving right.
 */
#include "vendorpay_core/check_stub.h"

#include "common/ledger/check_batch.h"
#include "common/text/formatters.h"
#include "common/text/text_helpers.h"

namespace corvane {
namespace {
constexpr int kStubWidth = 80;
constexpr size_t kCellWidth = 24;
}  // namespace

std::vector<std::string> CheckStubLines(const std::string& payee, const std::string& date_text, double paid_total,
                                        const std::vector<PaymentEntry>& entries,
                                        const std::vector<std::string>& open_ticket_list) {
    std::vector<std::string> lines(kCheckStubLines, std::string(kStubWidth, ' '));
    // "  PAID TO :" and the payee share the first 64 characters, so the date that follows
    // "DATE: " still fits in the 80 (characters 65 to 78 for an 8-character date).
    lines[0] = PadRight(PadRight("  PAID TO :" + payee, 64) + "DATE: " + date_text, int{kStubWidth});
    lines[1] = PadRight("  GRAIN TICKETS", 20) + PadLeft(FormatAmount(paid_total, 2), 10);
    // line and the kStubCellColumns entries are 1-based; both have 1 subtracted when a cell is
    // written.
    int line = kStubFirstCellLine;
    size_t column_index = 0;
    for (const PaymentEntry& entry : entries) {
        for (const std::string& row : open_ticket_list) {
            // A row matches when its first 8 characters equal the ticket padded to 8; each
            // matching row gets its own cell with the entry's amount.
            if (row.compare(0, 8, PadRight(entry.ticket, 8)) != 0) continue;
            // Once every column is full, further matches get no cell.
            if (column_index >= std::size(kStubCellColumns)) break;
            // 15 characters of the row plus a 9-wide amount make the 24-character cell.
            const std::string cell = PadRight(row, 15) + PadLeft(FormatAmount(entry.amount, 2), 9);
            lines[static_cast<size_t>(line - 1)].replace(static_cast<size_t>(kStubCellColumns[column_index] - 1),
                                                         kCellWidth, cell);
            // After kStubLastCellLine, the next cell goes to the top of the next column.
            if (++line > kStubLastCellLine) {
                line = kStubFirstCellLine;
                ++column_index;
            }
        }
    }
    return lines;
}

}  // namespace corvane
