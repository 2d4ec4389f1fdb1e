/*
 * Hands out invoice numbers for billing records and clears the per-account pointer file.
 * AssignInvoiceNumber returns the number the stat record already holds when KeepsInvoiceNumber
 * accepts it. Otherwise it advances the single counter record through NextInvoiceNumber and writes
 * the counter back. Only then does it write a fresh stat record built from the new number.
 */
#include "periodclose_core/billing/invoice_numbers.h"

#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/number_text.h"

namespace corvane::billing {

void ResetAccountPointers(const std::string& folder) {
    int64_t count = 0;
    {
        LayoutFile accounts(folder, kAccountFile, kOpenRead);
        count = accounts.RecordCount();
        accounts.Close();
    }
    LayoutFile pointers(folder, kAccountPointerFile, kOpenPlain);
    const AccountPointerRecord zero;
    // Pointer record n stands for account n, so records 1 to the account count are overwritten
    // with a default record.
    for (int64_t n = 1; n <= count; ++n) PutRecord(pointers, n, zero);
    pointers.Close();
}

bool KeepsInvoiceNumber(const std::string& invoice_text) {
    const double value = Val(invoice_text);
    // For example, "001234" gives 1234 and is kept, while "000999" gives 999 and a text with no
    // leading number gives 0; both of those are replaced.
    return value >= 1000 && value <= 1000000;
}

int32_t NextInvoiceNumber(int32_t counter) {
    const int32_t next = CLng(static_cast<int64_t>(counter) + 1);
    // A counter of 999999 gives 1000000 and wraps to 1000; a counter of 0 gives 1 and also becomes
    // 1000.
    return next < 1000 || next > 999999 ? 1000 : next;
}

std::string AssignInvoiceNumber(const std::string& folder, int32_t info_record) {
    {
        LayoutFile stat(folder, kLotStatFile, kOpenPlain);
        const std::string held = GetRecord<LotStatRecord>(stat, info_record).LotInvoiceNo;
        stat.Close();
        if (KeepsInvoiceNumber(held)) return held;
    }
    NextInvoiceRecord counter;
    {
        LayoutFile file(folder, kNextInvoiceFile, kOpenPlain);
        counter = GetRecord<NextInvoiceRecord>(file, 1);
        counter.InvoiceCounter = NextInvoiceNumber(counter.InvoiceCounter);
        // The trailing field is rewritten as 124 blanks on every draw, whatever it held.
        counter.Carried5 = std::string(124, ' ');
        PutRecord(file, 1, counter);
        file.Close();
    }
    const LotStatRecord written = InvoiceStatRecord(counter.InvoiceCounter);
    LayoutFile stat(folder, kLotStatFile, kOpenPlain);
    PutRecord(stat, info_record, written);
    stat.Close();
    return written.LotInvoiceNo;
}

}  // namespace corvane::billing
