#pragma once
// The ledger's check batch: checks that a payment queues for the general ledger to print later.
// In the ledger folder:
//   CHECKFMT.DAT  2-byte Integers: 1 stub lines S, 2 check lines C (0 counts as 1), then the
//                 (line, column) of the eight check fields in records 3-18 (date, check number,
//                 amount in figures, amount in words, payee, an empty field, two address
//                 lines), 19 an order flag that is read and not used (the check always comes
//                 before its stub). A column of 0 counts as 1; a field on line 0 is not placed.
//   PRINTER.DAT   6-byte printer control strings; 7 goes in front of the amount-in-words line,
//                 8 behind it.
//   BATCHx.DAT    (x the bank letter) 128-byte records: record 1 the header (Integers: checks
//                 in the batch, lines per check L = S + C, line and column of the check number,
//                 then blanks); check n in the L records from (n - 1) L + 2: its C check lines,
//                 then its S stub lines. Each line record is the journal line number of the
//                 check's cash line as a Single (MBF form in check lines, IEEE in stub lines)
//                 and the print line in 124 characters.
//
// Queuing is split so that a payment can check everything before it writes anything: the
// layout and the control strings are read (and a layout that cannot be laid out is refused)
// before the payment's first write; the check itself is appended once the journal has given
// its amount and line number.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

inline constexpr int kCheckBatchRecordLength = 128;
inline constexpr int kCheckLineWidth = 128;   // a check line as laid out
inline constexpr int kCheckPrintWidth = 124;  // the print line stored in a record
inline constexpr int kCheckStubLines = 21;    // the stub a payment hands over
inline constexpr int kCheckMaxLines = 25;     // check lines a layout may place fields on

struct CheckFieldPlace {
    int16_t line = 0;
    int16_t column = 0;
};

struct CheckLayout {
    int16_t stub_lines = 0;   // S
    int16_t check_lines = 1;  // C (a stored 0 reads as 1)
    std::array<CheckFieldPlace, 9> fields{};  // 1 to 8; columns of 0 read as 1
    int16_t order_flag = 0;   // record 19, not used
};

struct CheckBatchSetup {
    CheckLayout layout;
    std::array<std::string, 9> codes;  // PRINTER.DAT records 1 to 8, six characters each
};

// Reads CHECKFMT.DAT and PRINTER.DAT of the ledger folder (both read only; missing is error 53).
CheckBatchSetup ReadCheckBatchSetup(const std::string& ledger_folder);

// What in a layout cannot be laid out: a field on a line above C or above 25, or at a column
// beyond 128, a negative place, or more stub lines than a payment's stub holds. Empty when
// the layout is sound.
std::string CheckLayoutProblem(const CheckLayout& layout);

// The check's texts as the payment hands them over.
struct CheckDetails {
    std::string date;        // the payment date as typed; placed as "MM-DD-YY"
    std::string check_no;    // placed as passed
    std::string payee;
    std::string address1;
    std::string address2;
    std::vector<std::string> stub;  // stub lines 1 to S (missing ones are blank)
};

// The amount in words: "ONE THOUSAND TWO HUNDRED THIRTY-FOUR  & 56/100 DOLLARS". Only the last
// nine whole digits are spelled out, so callers refuse amounts of a billion or more first.
std::string AmountInWords(double amount);

// The C check lines of a check (without their record numbers), fields placed, right-trimmed,
// the amount-in-words line framed by control strings 7 and 8. The layout must be sound.
std::vector<std::string> LayCheckLines(const CheckBatchSetup& setup, const CheckDetails& check, double amount);

// Appends the check to BATCH<bank>.DAT in the ledger folder and rewrites the header. Holds an
// exclusive lock on the batch (as the journal posting holds one on the journal) from reading
// the count to writing the last line, so two payments at once never take the same number. A
// count beyond 32767 is error 6 with the batch unchanged. Returns the check's number in the batch.
int AppendCheckToBatch(const std::string& ledger_folder, char bank_letter, const CheckBatchSetup& setup,
                       const CheckDetails& check, double amount, float journal_line);

// Room for one more check in BATCH<bank>.DAT (its count read from the header), reserved before
// a payment's first write while the batch is held.
void ReserveCheckInBatch(const std::string& ledger_folder, char bank_letter, const CheckBatchSetup& setup);

// The batch file's name for a bank letter: "BATCHA.DAT".
std::string CheckBatchFileName(char bank_letter);

}  // namespace corvane
