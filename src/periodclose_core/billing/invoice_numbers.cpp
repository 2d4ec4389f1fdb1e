#include "periodclose_core/billing/invoice_numbers.h"

#include "common/records/codecs.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/number_text.h"

namespace corvane::billing {
namespace {

constexpr int kLotStatLength = 64;
constexpr int kCounterLength = 128;
constexpr int kAccountLength = 320;

}  // namespace

void ResetAccountPointers(const std::string& folder) {
    int64_t count = 0;
    {
        RecordFile accounts(DataFile(folder, "ACCOUNTS.DAT"), kAccountLength, Access::Read, Share::Default);
        count = accounts.RecordCount();
        accounts.Close();
    }
    RecordFile pointers(DataFile(folder, "FBTOTPNT.DAT"), 2, Access::ReadWrite, Share::Default);
    const std::string zero = MKI(0);
    for (int64_t n = 1; n <= count; ++n) pointers.Put(n, zero);
    pointers.Close();
}

bool KeepsInvoiceNumber(const std::string& invoice_text) {
    const double value = Val(invoice_text);
    return value >= 1000 && value <= 1000000;
}

int32_t NextInvoiceNumber(int32_t counter) {
    const int32_t next = CLng(static_cast<int64_t>(counter) + 1);
    return next < 1000 || next > 999999 ? 1000 : next;
}

std::string AssignInvoiceNumber(const std::string& folder, int32_t info_record) {
    const std::string stat_path = DataFile(folder, "LOTSTAT.DAT");
    std::string invoice;
    {
        RecordFile stat(stat_path, kLotStatLength, Access::ReadWrite, Share::Default);
        invoice = stat.Get(info_record).substr(6, 6);
        stat.Close();
    }
    if (KeepsInvoiceNumber(invoice)) return invoice;

    {
        RecordFile counter(DataFile(folder, "NXTINVC.DAT"), kCounterLength, Access::ReadWrite, Share::Default);
        const int32_t n = NextInvoiceNumber(CVL(counter.Get(1).substr(0, 4)));
        counter.Put(1, MKL(n) + std::string(124, ' '));
        counter.Close();
        invoice = PadRight(std::to_string(n), 6);
    }
    RecordFile stat(stat_path, kLotStatLength, Access::ReadWrite, Share::Default);
    stat.Put(info_record, "   N" + MKI(0) + invoice + std::string(52, ' '));
    stat.Close();
    return invoice;
}

}  // namespace corvane::billing
