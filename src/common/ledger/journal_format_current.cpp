// The current journal format: 165-byte lines with IEEE numbers and Julian day dates.
//   1-8     source          9-12   date (Long Julian day)   13-16  chart index (Long)
//   17-24   amount (Double) 25     "D" or "C"               26-29  Long 0
//   30-35   reference, on the cash line followed by the bank letter
//   36-75   name (NULs as blanks, trimmed)                  76-79  carried from the header
//   80-87   cash amount (Double)   88-91  "DEPO", "CHEK" or blanks   92-95  Long 0
//   96-135  description     136-139 entry date (the same Long)   140  "N"   141-144 Long 0
//   145-165 carried from the header
// Bytes the format does not set keep what the line buffer held when the posting began, the
// header as read; the header's LineCount and the month ranges are IEEE Singles.
#include "common/records/codecs.h"
#include "common/text/day_numbers.h"
#include "common/ledger/journal_files.h"
#include "common/ledger/journal_format.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// Whether the year of a date text is written with one or two digits.
bool ShortYear(std::string_view date_text) {
    size_t end = date_text.find_last_not_of(' ');
    size_t separator = date_text.find_last_of("-/");
    return end != std::string_view::npos && separator != std::string_view::npos &&
           end - separator <= 2;
}

// The date is read as the date conversion reads it (a text that is no date is a type
// mismatch); the line's Julian day is that of the date written "MM-DD-YY". The month-range
// record takes the month from the text's first two characters and, for a year written with
// two digits, the century of the day routines (80 and up 19YY, below 80 20YY), the same as
// the Julian day's; the platform's own pivot (30) would put 2030 and later before 1980.
JournalDate ReadDate(const std::string& date_text) {
    std::optional<CivilDate> parsed = ParseDateText(date_text);
    if (!parsed) Raise(err::TypeMismatch);
    int year = parsed->year;
    if (ShortYear(date_text)) year = year % 100 >= 80 ? 1900 + year % 100 : 2000 + year % 100;
    JournalDate date;
    date.field = MKL(JulianDay(FormatDate(*parsed, "mm-dd-yy")));
    date.month_range_record =
        MonthRangeRecord(year, static_cast<int>(Val(date_text.substr(0, 2))));
    return date;
}

void EncodeLine(std::string& b, const JournalLine& line, const JournalDate& date) {
    std::string name = line.name;
    SetField(b, 1, PadRight(line.code, 8));
    SetField(b, 9, date.field);
    SetField(b, 13, MKL(line.account_index));
    SetField(b, 17, MKD(line.amount));
    SetField(b, 25, std::string(1, line.side));
    SetField(b, 26, MKL(0));
    SetField(b, 30, PadRight(line.tag, 6));
    SetField(b, 36, PadRight(TrimBoth(NulsToSpaces(name)), 40));
    SetField(b, 80, MKD(line.cash_amount));
    SetField(b, 88, PadRight(line.kind, 4));
    SetField(b, 92, MKL(0));
    SetField(b, 96, PadRight(line.description, 40));
    SetField(b, 136, date.field);
    SetField(b, 140, "N");
    SetField(b, 141, MKL(0));
}

float ReadSingle(const std::string& field) { return CVS(field); }
std::string WriteSingle(float value) { return MKS(value); }

}  // namespace

const JournalFormat kCurrentJournalFormat = {165, ReadSingle, WriteSingle, CVL, ReadDate,
                                             EncodeLine, "165-byte lines of the ledger edition"};

}  // namespace corvane
