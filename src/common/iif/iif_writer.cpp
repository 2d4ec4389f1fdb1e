/*
 * Builds IIF text and appends it to files. Every line goes through Line, which cleans each field
 * with AppendClean, puts a TAB after it and ends the line with CR LF. The header functions and
 * TransactionLines only assemble such lines. AppendWithHeader uses the file's length to decide
 * whether the header goes in front of the text.
 */
#include "common/iif/iif_writer.h"

#include <sys/stat.h>

#include "platform/files/record_file.h"
#include "platform/files/text_file.h"
#include "platform/runtime/number_text.h"

namespace corvane::iif {

namespace {

// Appends the field as CleanField gives it.
void AppendClean(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '\t' || c == '\r' || c == '\n') continue;
        // TAB, CR and LF are dropped and a NUL becomes a blank, so "A", TAB, "B", NUL gives "AB ".
        out.push_back(c == '\0' ? ' ' : c);
    }
}

}  // namespace

std::string CleanField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendClean(out, text);
    return out;
}

std::string Line(const std::vector<std::string>& fields) {
    std::string out;
    // Two bytes for CR LF, plus each field and its TAB; cleaning never lengthens a field, so one
    // reservation covers the whole line.
    size_t size = 2;
    for (const std::string& field : fields) size += field.size() + 1;
    out.reserve(size);
    for (const std::string& field : fields) {
        AppendClean(out, field);
        out += '\t';
    }
    out += "\r\n";
    return out;
}

std::string Amount(int64_t cents) { return PrintForm(static_cast<double>(cents) / 100.0); }

std::string CheckExportHeader() {
    return Line({"!TRNS", "TRNSTYPE", "DATE", "ACCNT", "NAME", "AMOUNT", "DOCNUM", "MEMO", "CLEAR", "TOPRINT",
                 "ADDR1", "ADDR2"}) +
           Line({"!SPL", "TRNSTYPE", "DATE", "ACCNT", "NAME", "AMOUNT", "DOCNUM", "MEMO", "CLEAR", "QNTY",
                 "INVITEM"}) +
           Line({"!ENDTRNS"});
}

std::string PaymentExportHeader() {
    return Line({"!TRNS", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME", "TRNSID"}) +
           Line({"!SPL", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME"}) + Line({"!ENDTRNS"});
}

std::string JournalExportHeader() {
    return Line({"!TRNS", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME", "CLASS", "TRNSID", "MEMO"}) +
           Line({"!SPL", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME", "CLASS", "MEMO"}) + Line({"!ENDTRNS"});
}

std::string TransactionLines(const Transaction& transaction) {
    std::string out = Line(transaction.trns);
    for (const auto& split : transaction.splits) out += Line(split);
    // Built once on first use and reused for every group.
    static const std::string kEnd = Line({"ENDTRNS"});
    out += kEnd;
    return out;
}

bool NeedsHeader(const std::string& path) { return TextFileLength(path) <= 0; }

void AppendWithHeader(const std::string& path, const std::string& header, const std::string& text) {
    // The resolved path serves both the length test and the append, so both act on the same file.
    const std::string resolved = ResolvePath(path);
    AppendTextFile(resolved, NeedsHeader(resolved) ? header + text : text);
}

}  // namespace corvane::iif
