#pragma once
// The saved options of the screens and reports: WRPTDFLT.DAT, records of 32 characters, one
// option value a record as text. Report number n owns the block of records 32n-31 to 32n;
// option k of report n is record 32n-32+k. Each main form moves its option controls to and from
// its own block in its GetReportDefault and SaveReportDefault; this is the file side they share.
// The file is opened shared for the length of one Get or Save, so that several programs can
// keep their own blocks at once (two with the same report number: the last writer wins).
// Nothing here sets an error trap: errors go to the trap of the form's calling handler.
#include <cstdint>
#include <string>

#include "platform/files/record_file.h"

namespace corvane {

inline constexpr int kReportOptionLength = 32;

// The record number of option k of report n, worked out in an Integer as the forms do it:
// from report 1024 on (and below -1023) it overflows, run-time error 6. A report number of 0
// or below gives a record number that reading or writing refuses (error 63).
int16_t ReportOptionRecord(int report, int option);

// WRPTDFLT.DAT in the data folder, open for reading and writing, shared with other programs
// (a missing file is created).
class ReportOptionFile {
public:
    explicit ReportOptionFile(const std::string& data_folder);

    // The option as text: the record's NULs turned into blanks, both ends trimmed. A record
    // never written reads as "".
    std::string Text(int report, int option) const;
    // The option as a number: the number its text begins with (0 for a blank record).
    double Value(int report, int option) const;
    // Stores a value left-justified in the record, blank-padded (a longer text is cut to 32).
    void Write(int report, int option, const std::string& value);

    void Close() { file_.Close(); }

private:
    RecordFile file_;
};

// Which of `count` option buttons a stored code selects (1 for the first): the codes 2 to
// count select their own button, any other value (a blank record's 0 included) the first.
int OptionChoice(double code, int count);

}  // namespace corvane
