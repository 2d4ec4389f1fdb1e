#pragma once
// The two line formats of GENJRNL.DAT that the posting engine writes: the current one (165-byte
// lines, IEEE numbers, Julian dates) and the older one of the Quicken edition (160-byte lines,
// Microsoft Binary Format numbers, 3-byte dates). The engine (journal_posting.cpp) decides every
// line; a format only turns the decided fields into bytes and reads its own numbers back.
//
// A yard's journal holds the lines of one format: each edition's programs post in theirs. The
// other format's journal read as this one gives no whole number of lines, or a line count that
// is no whole number (an IEEE count read as MBF is a tiny fraction, an MBF count read as IEEE is
// negative), so JournalMisfit tells such a journal apart before a posting writes over it.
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
    // The lines as the clerk knows them ("165-byte lines of the ledger edition").
    const char* lines_name;
};

// Sets bytes of a line buffer from a 1-based position.
inline void SetField(std::string& buffer, int position, const std::string& bytes) {
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + (position - 1));
}

// 165-byte lines: Long Julian dates, IEEE Doubles, the header's and month ranges' Singles IEEE.
extern const JournalFormat kCurrentJournalFormat;
// 160-byte lines: 3-byte dates, MBF Doubles, the header's and month ranges' Singles MBF.
extern const JournalFormat kOlderJournalFormat;

// Why a journal of `length` bytes whose record 1 begins with `header` cannot take the format's
// lines, as the clerk is told ("it holds the older 160-byte lines of the Quicken edition", "its
// 500 bytes are no whole number of 165-byte lines"); "" when it can. It can when it is empty
// (a new journal), or holds a whole number of the format's lines and its header's line count,
// read in the format, is a whole number from 0 up.
std::string JournalMisfit(const JournalFormat& format, int64_t length, const std::string& header);

}  // namespace corvane
