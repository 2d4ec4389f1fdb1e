// The older journal format that the Quicken edition's period close still posts in: 160-byte
// lines whose numbers are in Microsoft Binary Format and whose date is three single bytes.
//   1-8     reference (the caller's code, "A/R", "ADJUST")
//   9-11    date: month, day, two-digit year, each one byte
//   12-13   chart index (Integer)
//   14-21   amount (MBF Double)
//   22      side "D" or "C"
//   23-25   three NULs
//   26-31   source, on the cash line followed by the bank letter
//   32-71   name
//   72-74   three NULs
//   75-82   cash amount (MBF Double)
//   83-86   "DEPO", "CHEK" or blanks
//   87-90   MBF Single 0
//   91-130  description
//   131-138 the date text as passed
//   139     "N"
//   140-143 IEEE Single 0
//   144-160 blanks
// The header's LineCount and the month ranges are MBF Singles; the month-range record of a date
// comes from its year code (111 for 2011).
#include "common/records/codecs.h"
#include "common/records/halting_codec.h"
#include "common/ledger/journal_files.h"
#include "common/ledger/journal_format.h"
#include "common/text/text_helpers.h"
#include "common/text/year_code.h"
#include "platform/runtime/mbf.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

char DateByte(const std::string& digits) {
    double value = Val(digits);
    if (value < 0 || value > 255) Raise(err::IllegalFunctionCall);
    return static_cast<char>(static_cast<unsigned char>(value));
}

JournalDate ReadDate(const std::string& date_text) {
    JournalDate date;
    std::string year_digits = date_text.size() >= 2 ? date_text.substr(date_text.size() - 2) : date_text;
    date.field = {DateByte(date_text.substr(0, 2)), DateByte(date_text.substr(std::min<size_t>(3, date_text.size()), 2)),
                  DateByte(year_digits)};
    std::string copy = date_text;
    double year_code = Val(YearCode(copy));
    double month = Val(date_text.substr(0, 2));
    date.month_range_record = MonthRangeRecord(static_cast<int>(year_code) + 1900, static_cast<int>(month));
    return date;
}

void EncodeLine(std::string& b, const JournalLine& line, const JournalDate& date) {
    SetField(b, 1, PadRight(line.code, 8));
    SetField(b, 9, date.field);
    SetField(b, 12, MKI(static_cast<int16_t>(line.account_index)));
    SetField(b, 14, MKDToMBF(line.amount));
    SetField(b, 22, std::string(1, line.side));
    SetField(b, 23, std::string(3, '\0'));
    SetField(b, 26, PadRight(line.tag, 6));
    SetField(b, 32, PadRight(line.name, 40));
    SetField(b, 72, std::string(3, '\0'));
    SetField(b, 75, MKDToMBF(line.cash_amount));
    SetField(b, 83, PadRight(line.kind, 4));
    SetField(b, 87, MKSToMBF(0.0f));
    SetField(b, 91, PadRight(line.description, 40));
    SetField(b, 131, PadRight(line.date_text, 8));
    SetField(b, 139, "N");
    SetField(b, 140, MKS(0.0f));
    SetField(b, 144, std::string(17, ' '));
}

float ReadSingle(const std::string& field) { return CVSFromMBF(field); }
std::string WriteSingle(float value) { return MKSToMBF(value); }

}  // namespace

const JournalFormat kOlderJournalFormat = {160, ReadSingle, WriteSingle, CVLHalting, ReadDate,
                                           EncodeLine, "older 160-byte lines of the Quicken edition"};

}  // namespace corvane
