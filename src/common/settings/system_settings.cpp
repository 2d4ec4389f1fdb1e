/*
 * Converts between SystemSettings and the 256-character SYSTEM.DAT records. SystemRecordBytes
 * starts from all blanks and places each setting at its fixed position. SystemSettingsOf reads the
 * settings back from records 1 and 3 through At, which supplies NULs where a record is short. Both
 * directions use the same header constants, counted from 1.
 */
#include "common/settings/system_settings.h"

#include "common/text/text_helpers.h"

namespace corvane {
namespace {

constexpr int kVoucherCodeLength = 4;
constexpr int kSummaryCommoditiesLength = 12;

void Place(std::string& record, int position, const std::string& text) {
    // Overwrites exactly text.size() characters from the 1-based position, so the record keeps its
    // 256-character length as long as the text fits.
    record.replace(static_cast<size_t>(position - 1), text.size(), text);
}

// The characters at a place (from 1), NULs past the end of the record.
std::string At(const std::string& record, int position, int length) {
    std::string text(static_cast<size_t>(length), '\0');
    const size_t from = static_cast<size_t>(position - 1);
    // A position past the end copies nothing, and a field running past the end keeps NULs for its
    // missing tail: a record of 55 characters gives the voucher code at 54 as two characters, then
    // two NULs.
    if (from < record.size()) record.substr(from, text.size()).copy(text.data(), text.size());
    return text;
}

}  // namespace

std::string SystemRecordBytes(const SystemSettings& s, int record) {
    std::string bytes(kSystemRecordLength, ' ');
    if (record == 1) {
        Place(bytes, kLotIdFlag, std::string(1, s.LotIdFlag));
        Place(bytes, kRationOrderFlag, std::string(1, s.RationOrderFlag));
        Place(bytes, kListOrderFlag, std::string(1, s.ListOrderFlag));
        Place(bytes, kFeeOrderFlag, std::string(1, s.FeeOrderFlag));
        Place(bytes, kWindowsPrinterFlag, std::string(1, s.WindowsPrinterFlag));
        Place(bytes, kVoucherCodeFrom, PadRight(s.VoucherCode, int{kVoucherCodeLength}));
        Place(bytes, kCheckQueueFlag, std::string(1, s.CheckQueueFlag));
        Place(bytes, kBankLetter, std::string(1, s.BankLetter));
        Place(bytes, kInterfaceFlag, std::string(1, s.InterfaceFlag));
    } else if (record == 3) {
        // Record 2, and any other record number, stays all blanks.
        Place(bytes, kSummaryCommoditiesFrom, PadRight(s.SummaryCommodities, int{kSummaryCommoditiesLength}));
    }
    return bytes;
}

SystemSettings SystemSettingsOf(const std::string& record1, const std::string& record3) {
    SystemSettings s;
    s.LotIdFlag = At(record1, kLotIdFlag, 1)[0];
    s.RationOrderFlag = At(record1, kRationOrderFlag, 1)[0];
    s.ListOrderFlag = At(record1, kListOrderFlag, 1)[0];
    s.FeeOrderFlag = At(record1, kFeeOrderFlag, 1)[0];
    s.WindowsPrinterFlag = At(record1, kWindowsPrinterFlag, 1)[0];
    s.VoucherCode = At(record1, kVoucherCodeFrom, kVoucherCodeLength);
    s.CheckQueueFlag = At(record1, kCheckQueueFlag, 1)[0];
    s.BankLetter = At(record1, kBankLetter, 1)[0];
    s.InterfaceFlag = At(record1, kInterfaceFlag, 1)[0];
    s.SummaryCommodities = At(record3, kSummaryCommoditiesFrom, kSummaryCommoditiesLength);
    return s;
}

}  // namespace corvane
