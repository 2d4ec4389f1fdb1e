#pragma once
// SYSTEM.DAT: the yard's settings, written by the product's setup program in records of 256
// characters (a character no setting uses is a blank). Record 1 holds the flags the office
// programs read, record 3 the summary commodity codes of the feed use; record 2 holds nothing
// these programs read. Each setting's place is stated here once.
#include <string>

namespace corvane {

inline constexpr int kSystemRecordLength = 256;

// Places (from 1) in record 1.
inline constexpr int kLotIdFlag = 1;
inline constexpr int kRationOrderFlag = 2;
inline constexpr int kListOrderFlag = 3;
inline constexpr int kFeeOrderFlag = 4;
inline constexpr int kWindowsPrinterFlag = 17;
inline constexpr int kVoucherCodeFrom = 54;  // 4 characters
inline constexpr int kCheckQueueFlag = 251;
inline constexpr int kBankLetter = 252;
inline constexpr int kInterfaceFlag = 255;
// Place (from 1) in record 3: three commodity IDs of 4 characters.
inline constexpr int kSummaryCommoditiesFrom = 37;

// The settings as the programs read them. The defaults are those of a yard freshly set up.
struct SystemSettings {
    char LotIdFlag = ' ';           // record 1, 1: "N" = lot IDs compare as numbers
    char RationOrderFlag = 'L';     // record 1, 2: order of the ration totals "L", "N" or "D"
    char ListOrderFlag = 'L';       // record 1, 3: pick-list order "L", "N" or "D" (commodity totals too)
    char FeeOrderFlag = 'L';        // record 1, 4: order of the fee totals "L", "N" or "D"
    char WindowsPrinterFlag = 'N';  // record 1, 17: "Y" = print on the Windows default printer
    std::string VoucherCode = "    ";  // record 1, 54-57: printed on the purchase voucher
    char CheckQueueFlag = 'N';      // record 1, 251: "Y" = queue the payment's check
    char BankLetter = 'A';          // record 1, 252
    char InterfaceFlag = 'N';       // record 1, 255: "Y" = post to the ledger
    std::string SummaryCommodities = std::string(12, ' ');  // record 3, 37-48: three IDs
};

// Record 1, 2 or 3 laid out from the settings, 256 characters, blanks where no setting lies
// (record 2 is all blanks).
std::string SystemRecordBytes(const SystemSettings& settings, int record);

// The settings read from records 1 and 3 as stored: a character past the end of a short
// record (one that could not be read) reads as NUL.
SystemSettings SystemSettingsOf(const std::string& record1, const std::string& record3 = "");

}  // namespace corvane
