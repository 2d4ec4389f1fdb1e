#pragma once
// The two line formats of GENJRNL.DAT that the posting engine writes: the current one (165-byte
// lines, IEEE numbers, Julian dates) and the older one of the Quicken edition (160-byte lines,
// Microsoft Binary Format numbers, 3-byte dates). The engine (journal_posting.cpp) decides every
// line; a format only turns the decided fields into bytes and reads its own numbers back.
#include <algorithm>
#include <cstdint>
#include <string>

namespace corvane {

// The posting date as a format stores it, worked out once per posting.
struct JournalDate {
    std::string field;           // the bytes of the line's date field(s)
    int64_t month_range_record;  // MOYRMNMX.DAT record of the date's month (first line)
};

// One journal line as the engine decided it.
struct JournalLine {
    std::string code;         // the 8-byte field at the start: the caller's source or reference
    std::string date_text;    // the date text as the caller passed it
    int account_index = 0;    // chart index, 0 when the account is not in the chart
    double amount = 0;        // netted amount, currency units, never negative
    char side = 'C';          // 'D' or 'C'
    std::string tag;          // the 6-byte field: on the cash line followed by the bank letter
    std::string name;
    std::string description;
    double cash_amount = 0;   // the line's amount on the cash line, else 0
    std::string kind;         // "DEPO", "CHEK" or empty
};

struct JournalFormat {
    int record_length;
    // LineCount (header bytes 1-4) and the MOYRMNMX.DAT values.
    float (*read_single)(const std::string& field);
    std::string (*write_single)(float value);
    // The debit and credit totals of a batch entry.
    int32_t (*read_long)(const std::string& field);
    // The date fields and month-range record of a date text; a date the format cannot post
    // raises its run-time error.
    JournalDate (*read_date)(const std::string& date_text);
    // Sets the line's fields in the line buffer; bytes the format does not set stay as they are.
    void (*encode_line)(std::string& buffer, const JournalLine& line, const JournalDate& date);
};

// Sets bytes of a line buffer from a 1-based position.
inline void SetField(std::string& buffer, int position, const std::string& bytes) {
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + (position - 1));
}

// 165-byte lines: Long Julian dates, IEEE Doubles, the header's and month ranges' Singles IEEE.
extern const JournalFormat kCurrentJournalFormat;
// 160-byte lines: 3-byte dates, MBF Doubles, the header's and month ranges' Singles MBF.
extern const JournalFormat kOlderJournalFormat;

}  // namespace corvane
