/*
 * Reads a ledger folder's check layout and printer control strings, tests the layout, lays out a
 * check's printed lines and queues them in a bank's batch file. A payment calls
 * ReadCheckBatchSetup and CheckLayoutProblem, then ReserveCheckInBatch before its first write.
 * Once the journal gives the amount and line number, AppendCheckToBatch lays the lines out through
 * LayCheckLines and AmountInWords and writes them, writing the header last. Every later call takes
 * the CheckBatchSetup read at the start.
 */
#include "common/ledger/check_batch.h"

#include "common/ledger/journal_files.h"
#include "common/ledger/journal_lock.h"
#include "common/records/unit_of_work.h"
#include "common/records/codecs.h"
#include "common/text/formatters.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/mbf.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

constexpr int kLayoutRecordLength = 2;
constexpr int kCodeRecordLength = 6;
constexpr int kCodeRecords = 8;
constexpr int kAmountWordsField = 4;

// Indexes 0 to 19 hold the words for those numbers, with 0 empty; indexes 20 to 27 hold the tens
// TWENTY to NINETY.
const char* const kWords[] = {"",        "ONE",     "TWO",       "THREE",    "FOUR",     "FIVE",    "SIX",
                              "SEVEN",   "EIGHT",   "NINE",      "TEN",      "ELEVEN",   "TWELVE",  "THIRTEEN",
                              "FOURTEEN", "FIFTEEN", "SIXTEEN",  "SEVENTEEN", "EIGHTEEN", "NINETEEN", "TWENTY",
                              "THIRTY",  "FORTY",   "FIFTY",     "SIXTY",    "SEVENTY",  "EIGHTY",  "NINETY"};

std::string WordsBelowHundred(int r) {
    if (r < 20) return std::string(kWords[r]) + " ";
    const int tens = r / 10;
    const int units = r % 10;
    // Tens 2 to 9 map to indexes 20 to 27: 47 gives "FORTY-SEVEN " with a trailing blank.
    std::string out = kWords[tens + 18];
    if (units != 0) return out + "-" + kWords[units] + " ";
    return out + " ";
}

std::string GroupWords(int group) {
    std::string out;
    // A group is below 1000 here: 305 gives "THREE HUNDRED FIVE ", and a group of 0 gives empty
    // text.
    if (group / 100 != 0) out += std::string(kWords[group / 100]) + " HUNDRED ";
    if (group % 100 != 0) out += WordsBelowHundred(group % 100);
    return out;
}

std::string RightTrim(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

CheckBatchSetup ReadCheckBatchSetup(const std::string& ledger_folder) {
    CheckBatchSetup setup;
    {
        RecordFile format(LedgerFile(ledger_folder, "CHECKFMT.DAT"), kLayoutRecordLength, Access::Read,
                          Share::Default);
        auto value = [&](int record) { return CVI(format.Get(record)); };
        setup.layout.stub_lines = value(1);
        setup.layout.check_lines = value(2);
        // A stored 0 becomes 1, so a check always has at least one line.
        if (setup.layout.check_lines == 0) setup.layout.check_lines = 1;
        for (int k = 1; k <= 8; ++k) {
            // Field k's line and column sit in records 2k+1 and 2k+2: field 1 in records 3 and 4,
            // field 8 in records 17 and 18.
            setup.layout.fields[k].line = value(2 * k + 1);
            setup.layout.fields[k].column = value(2 * k + 2);
            if (setup.layout.fields[k].column == 0) setup.layout.fields[k].column = 1;
        }
        setup.layout.order_flag = value(19);
    }
    RecordFile codes(LedgerFile(ledger_folder, "PRINTER.DAT"), kCodeRecordLength, Access::Read, Share::Default);
    // Slot 0 of codes stays empty; records 1 to 8 go to slots 1 to 8.
    for (int k = 1; k <= kCodeRecords; ++k) setup.codes[k] = codes.Get(k);
    return setup;
}

std::string CheckLayoutProblem(const CheckLayout& layout) {
    if (layout.stub_lines < 0 || layout.stub_lines > kCheckStubLines) {
        return "it asks for " + std::to_string(layout.stub_lines) + " stub lines (at most " +
               std::to_string(kCheckStubLines) + ")";
    }
    if (layout.check_lines < 0) return "it asks for a negative number of check lines";
    for (int k = 1; k <= 8; ++k) {
        const CheckFieldPlace& f = layout.fields[k];
        if (f.line == 0) continue;
        // LayCheckLines relies on these bounds: a placed line indexes its vector of C + 1 lines,
        // and a column from 1 to 128 keeps the start inside the 128-character line.
        if (f.line < 0 || f.line > layout.check_lines || f.line > kCheckMaxLines || f.column < 1 ||
            f.column > kCheckLineWidth) {
            return "field " + std::to_string(k) + " lies at line " + std::to_string(f.line) + ", column " +
                   std::to_string(f.column) + ", outside a check of " + std::to_string(layout.check_lines) +
                   " lines of 128 columns";
        }
    }
    return {};
}

std::string AmountInWords(double amount) {
    // The amount is rounded to whole cents. Its digits, sign dropped, are zero-padded to 11 and
    // cut into three-digit groups plus the cents. For example, 1234.56 gives 00000123456: 0
    // millions, 1 thousand, 234 units and 56 hundredths.
    const double cents = Int(amount * 100 + 0.5);
    std::string digits = FormatAmount(cents, 0);
    digits = TrimBoth(digits);
    if (!digits.empty() && digits[0] == '-') digits.erase(0, 1);
    digits = std::string(11, '0') + digits;
    digits = digits.substr(digits.size() - 11);
    const int millions = std::stoi(digits.substr(0, 3));
    const int thousands = std::stoi(digits.substr(3, 3));
    const int units = std::stoi(digits.substr(6, 3));
    const int hundredths = std::stoi(digits.substr(9, 2));
    std::string words;
    if (millions != 0) words += GroupWords(millions) + "MILLION ";
    if (thousands != 0) words += GroupWords(thousands) + "THOUSAND ";
    if (units != 0) words += GroupWords(units);
    // A zero amount gives no words, only " & NO/100 DOLLARS".
    if (hundredths == 0) return words + " & NO/100 DOLLARS";
    return words + " &" + Str(hundredths) + "/100 DOLLARS";
}

std::vector<std::string> LayCheckLines(const CheckBatchSetup& setup, const CheckDetails& check, double amount) {
    const CheckLayout& layout = setup.layout;
    // Index 0 is unused so that field line numbers index the vector directly; every line starts as
    // 128 blanks.
    std::vector<std::string> lines(static_cast<size_t>(layout.check_lines) + 1, std::string(kCheckLineWidth, ' '));
    const std::string date = FormatDateText(check.date, "mm-dd-yy");
    const std::array<std::string, 9> texts = {
        "", date, check.check_no, FormatAmount(amount, 2), AmountInWords(amount), check.payee, "",
        check.address1, check.address2};
    for (int k = 1; k <= 8; ++k) {
        const CheckFieldPlace& f = layout.fields[k];
        if (f.line == 0) continue;
        std::string& line = lines[static_cast<size_t>(f.line)];
        const size_t from = static_cast<size_t>(f.column) - 1;
        // The text is clipped at column 128 and overwrites the line in place: a 20-character text
        // at column 120 keeps only its first 9 characters.
        const size_t n = std::min(texts[k].size(), line.size() - from);
        line.replace(from, n, texts[k].substr(0, n));
    }
    std::vector<std::string> out;
    for (int i = 1; i <= layout.check_lines; ++i) {
        std::string line = RightTrim(lines[static_cast<size_t>(i)]);
        if (line.empty()) line = " ";
        if (i == layout.fields[kAmountWordsField].line) line = setup.codes[7] + RightTrim(line) + setup.codes[8];
        out.push_back(line);
    }
    return out;
}

void ReserveCheckInBatch(const std::string& ledger_folder, char bank_letter, const CheckBatchSetup& setup) {
    const std::string path = LedgerFile(ledger_folder, CheckBatchFileName(bank_letter));
    int64_t count;
    {
        RecordFile batch(path, kCheckBatchRecordLength, Access::ReadWrite, Share::Default);
        // The header's first two bytes hold the count; the file is closed again before the
        // reservation.
        count = CVI(batch.Get(1).substr(0, 2));
    }
    // The count the append would store: beyond an Integer it is refused here, before the payment writes.
    if (count >= 32767) Raise(err::Overflow);
    const int64_t lines_per_check = setup.layout.stub_lines + setup.layout.check_lines;
    // Reserves room for the header and count + 1 checks of S + C lines each: 3 checks of 30 lines
    // ask for 3*30 + 30 + 1 = 121 records. A negative count counts as none.
    UnitOfWork::ReserveRecords(path, kCheckBatchRecordLength, (count < 0 ? 0 : count) * lines_per_check + lines_per_check + 1);
}

std::string CheckBatchFileName(char bank_letter) { return std::string("BATCH") + bank_letter + ".DAT"; }

int AppendCheckToBatch(const std::string& ledger_folder, char bank_letter, const CheckBatchSetup& setup,
                       const CheckDetails& check, double amount, float journal_line) {
    const CheckLayout& layout = setup.layout;
    const std::vector<std::string> check_lines = LayCheckLines(setup, check, amount);
    const std::string path = LedgerFile(ledger_folder, CheckBatchFileName(bank_letter));
    RecordFile batch(path, kCheckBatchRecordLength, Access::ReadWrite, Share::Default);
    // The lock lasts until the function returns, covering the count read, every line write and the
    // header write.
    JournalLock lock(batch);
    const int count = CInt(static_cast<double>(CVI(batch.Get(1).substr(0, 2))) + 1);
    const int lines_per_check = layout.stub_lines + layout.check_lines;
    const int16_t number_line = layout.fields[2].line;
    const int16_t number_column = layout.fields[2].column;
    // Check n starts at record (n - 1) L + 2: with L = 30, the third check starts at record 62.
    int64_t record = static_cast<int64_t>(count - 1) * lines_per_check + 2;
    // Both encodings of the journal line are made once: MBF for the check lines, IEEE for the stub
    // lines.
    const std::string mbf = MKSToMBF(journal_line);
    for (const std::string& line : check_lines) batch.Put(record++, mbf + PadRight(line, int{kCheckPrintWidth}));
    const std::string ieee = MKS(journal_line);
    for (int i = 0; i < layout.stub_lines; ++i) {
        // Stub lines past the end of check.stub are written blank.
        const std::string line = static_cast<size_t>(i) < check.stub.size() ? check.stub[static_cast<size_t>(i)] : "";
        batch.Put(record++, ieee + PadRight(line, int{kCheckPrintWidth}));
    }
    // The header last: a reader never sees a count that covers lines not yet written.
    std::string header = MKI(static_cast<int16_t>(count)) + MKI(static_cast<int16_t>(lines_per_check)) +
                         MKI(number_line) + MKI(number_column);
    batch.Put(1, PadRight(header, int{kCheckBatchRecordLength}));
    return count;
}

}  // namespace corvane
