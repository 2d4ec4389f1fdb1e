#include "common/ledger/journal_posting.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/text/cent_rounding.h"
#include "common/ledger/journal_files.h"
#include "common/ledger/journal_format.h"
#include "common/ledger/journal_lock.h"
#include "common/ledger/ledger_batch.h"
#include "common/records/unit_of_work.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

// The caller's texts in the roles the engine gives them.
struct JournalPoster::Texts {
    std::string code;         // 8-byte field at the start of the line
    std::string date_text;
    std::string bank_letter;
    std::string tag;          // 6-byte field
    std::string name;
    std::string description;
};

namespace {

using PostingTexts = JournalPoster::Texts;

// Where the engine reports what it has posted, as soon as it is written.
struct PostingOutputs {
    double& cash_total;
    float* check_line;  // null when the format's callers keep no check line
};

// Everything a posting writes, worked out before the first byte is written.
struct PostingPlan {
    JournalDate date;
    std::vector<JournalLine> lines;
    int cash_line = -1;       // index into lines
    double cash_total = 0;    // the cash entry's debit plus credit, rounded to cents
    int bank = 0;             // 0 for A ... 25 for Z
    std::string bank_char;    // CHECKPTR.DAT byte of the cash line
};

PostingPlan PlanPosting(const JournalFormat& format, const std::string& batch,
                        const ChartKeys& chart, const std::string& cash_list,
                        const PostingTexts& texts) {
    PostingPlan plan;
    std::vector<LedgerEntry> entries = LedgerEntries(batch);
    if (entries.empty()) return plan;
    plan.date = format.read_date(texts.date_text);
    if (plan.date.month_range_record < 1) Raise(err::BadRecordNumber);

    struct Totals { int index; int32_t debit; int32_t credit; };
    std::vector<Totals> totals;
    totals.reserve(entries.size());
    for (const LedgerEntry& e : entries)
        totals.push_back({chart.IndexOf(e.account), format.read_long(e.debit),
                          format.read_long(e.credit)});

    // The cash entry: the first whose account is one of the ledger's cash accounts.
    for (size_t k = 0; k < totals.size(); ++k) {
        if (totals[k].index > 0 && IsCashAccount(cash_list, totals[k].index)) {
            plan.cash_line = static_cast<int>(k);
            plan.cash_total =
                RoundCents(CLng(int64_t(totals[k].debit) + totals[k].credit) / 100.0);
            break;
        }
    }
    std::string letter = texts.bank_letter;
    for (char& c : letter)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (plan.cash_line >= 0) {
        char first = letter.empty() ? 'A' : letter[0];
        if (first < 'A' || first > 'Z') Raise(err::SubscriptOutOfRange);
        plan.bank = first - 'A';
        plan.bank_char = letter.substr(0, 1);
    }

    plan.lines.reserve(totals.size());
    for (size_t k = 0; k < totals.size(); ++k) {
        int64_t debit = totals[k].debit, credit = totals[k].credit;
        if (credit < debit) {
            debit = CLng(debit - credit);
            credit = 0;
        } else {
            credit = CLng(credit - debit);
            debit = 0;
        }
        JournalLine line;
        line.code = texts.code;
        line.date_text = texts.date_text;
        line.account_index = totals[k].index;
        line.amount = static_cast<double>(debit + credit) / 100;
        line.side = debit != 0 ? 'D' : 'C';
        line.tag = texts.tag;
        line.name = texts.name;
        line.description = texts.description;
        if (static_cast<int>(k) == plan.cash_line) {
            line.tag += letter;
            line.kind = line.side == 'D' ? "DEPO" : "CHEK";
            line.cash_amount = line.amount;
        }
        plan.lines.push_back(std::move(line));
    }
    return plan;
}

// The last line in use from the header's LineCount. A journal that holds no count yet (a new
// file) has its header and nothing else, so its first line goes to record 2, never over the
// header.
int64_t LastLine(float count) {
    if (!(count >= 0) || count > float(std::numeric_limits<int32_t>::max()))
        Raise(err::BadRecordNumber);
    int64_t n = std::llrint(count);
    return n < 1 ? 1 : n;
}

}  // namespace

// The files a posting writes, their names matched without regard to case once.
struct JournalPoster::Paths {
    explicit Paths(const std::string& ledger_folder)
        : journal(LedgerFile(ledger_folder, "GENJRNL.DAT")),
          pointers(LedgerFile(ledger_folder, "CHECKPTR.DAT")),
          uncleared(LedgerFile(ledger_folder, "CHECKREC.DAT")),
          ranges(LedgerFile(ledger_folder, "MOYRMNMX.DAT")),
          banks(LedgerFile(ledger_folder, "CHECKBAL.DAT")) {}
    std::string journal, pointers, uncleared, ranges, banks;
};

namespace {

using PostingPaths = JournalPoster::Paths;

// The files a posting writes, in the order they are held.
std::vector<UnitFile> PostingFiles(const JournalFormat& format, const PostingPaths& paths) {
    return {{paths.journal, format.record_length},
            {paths.pointers, 1},
            {paths.uncleared, 1},
            {paths.ranges, kMonthRangeRecordLength},
            {paths.banks, kBankBalanceRecordLength}};
}

// What the clerk is told of a journal that cannot take the format's lines.
std::string MisfitText(const JournalFormat& format, const std::string& journal_path, const std::string& misfit) {
    return "the general journal " + journal_path + " cannot take this program's " + format.lines_name + ": " +
           misfit;
}

// A journal that holds the other edition's lines (or no whole number of lines) takes none of
// this posting's: the clerk is told why, and the posting is refused with error 70 before
// anything is written, rather than writing its lines over the ones there from record 2 on.
void RefuseMisfit(const JournalFormat& format, const std::string& journal_path, int64_t length,
                  const std::string& header) {
    const std::string misfit = JournalMisfit(format, length, header);
    if (misfit.empty()) return;
    const std::string why = MisfitText(format, journal_path, misfit);
    MsgBox("Err....T" + why.substr(1) + ". A yard runs one edition, and its journal takes that edition's lines only. "
                             "Nothing was written !!",
           mb::Refusal, "GENERAL JOURNAL");
    throw RuntimeError(err::PermissionDenied, StandardErrorDescription(err::PermissionDenied) + " (" + why + ")");
}

// Room for `lines` more lines from the journal's count as it stands, with their check pointers,
// uncleared flags, the month's line range and the bank balances; a journal that cannot take
// the format's lines refuses them first.
void ReserveLines(const JournalFormat& format, const PostingPaths& paths, int64_t lines,
                  int64_t month_range_record) {
    if (lines <= 0) return;
    int64_t count;
    {
        RecordFile journal(paths.journal, format.record_length, Access::ReadWrite,
                           Share::Default);
        const std::string header = journal.Get(1);
        RefuseMisfit(format, journal.path(), journal.ByteLength(), header);
        count = LastLine(format.read_single(header.substr(0, 4)));
    }
    const int64_t last = count + lines;
    UnitOfWork::ReserveRecords(paths.journal, format.record_length, last);
    UnitOfWork::ReserveRecords(paths.pointers, 1, last);
    UnitOfWork::ReserveRecords(paths.uncleared, 1, last);
    UnitOfWork::ReserveRecords(paths.ranges, kMonthRangeRecordLength,
                               month_range_record + 1);
    UnitOfWork::ReserveRecords(paths.banks, kBankBalanceRecordLength, kBankCount);
}

void WritePlan(const JournalFormat& format, const PostingPaths& paths, const PostingPlan& plan,
               PostingOutputs& out) {
    // Every file the posting writes is held, and room made for its lines, before the first
    // write: another program's hold or a full disk stops the posting with nothing written.
    UnitOfWork unit;
    unit.HoldAll(PostingFiles(format, paths), kUnitHoldWait);
    unit.Describe("a journal posting");
    try {
        ReserveLines(format, paths, static_cast<int64_t>(plan.lines.size()), plan.date.month_range_record);
    } catch (const RuntimeError&) {
        unit.Release();
        throw;
    }
    RecordFile journal(paths.journal, format.record_length,
                       Access::ReadWrite, Share::Default);
    JournalLock lock(journal);
    std::string buffer = journal.Get(1);
    if (plan.lines.empty()) {
        journal.Put(1, buffer);
        unit.Commit();
        return;
    }
    int64_t count = LastLine(format.read_single(buffer.substr(0, 4)));

    RecordFile pointers(paths.pointers, 1, Access::ReadWrite,
                        Share::Default);
    RecordFile uncleared(paths.uncleared, 1, Access::ReadWrite,
                         Share::Default);
    RecordFile ranges(paths.ranges, kMonthRangeRecordLength,
                      Access::ReadWrite, Share::Default);
    std::optional<RecordFile> bank_file;
    BankBalances balances;
    if (plan.cash_line >= 0) {
        bank_file.emplace(paths.banks, kBankBalanceRecordLength,
                          Access::ReadWrite, Share::Default);
        for (int b = 0; b < kBankCount; ++b) balances[b] = DecodeBankBalance(bank_file->Get(b + 1));
    }

    const int64_t first_record = plan.date.month_range_record;
    for (size_t k = 0; k < plan.lines.size(); ++k) {
        const JournalLine& line = plan.lines[k];
        bool cash = static_cast<int>(k) == plan.cash_line;
        format.encode_line(buffer, line, plan.date);
        const int64_t record = count + 1;
        journal.Put(record, buffer);
        pointers.Put(record, cash ? plan.bank_char : " ");
        uncleared.Put(record, cash ? "U" : " ");
        // The line is complete: the header now counts it.
        count = record;
        std::string header = buffer;
        header.replace(0, 4, format.write_single(static_cast<float>(count)));
        journal.Put(1, header);

        float first = format.read_single(ranges.Get(first_record));
        float last = format.read_single(ranges.Get(first_record + 1));
        if (first == 0 || first > count) first = static_cast<float>(count);
        if (count > last) last = static_cast<float>(count);
        ranges.Put(first_record, format.write_single(first));
        ranges.Put(first_record + 1, format.write_single(last));

        if (cash) {
            BankBalance& bank = balances[plan.bank];
            bank.balance = RoundCents(line.side == 'D' ? bank.balance + line.amount
                                                  : bank.balance - line.amount);
            if (plan.cash_total != 0)
                for (int b = 0; b < kBankCount; ++b)
                    bank_file->Put(b + 1, EncodeBankBalance(balances[b]));
            out.cash_total = plan.cash_total;
            if (line.kind == "CHEK" && out.check_line) *out.check_line = static_cast<float>(count);
        }
    }
    // Every line reaches the files here, all of them or none (inside a save, with the save).
    unit.Commit();
}

}  // namespace

JournalPoster::JournalPoster(std::string data_folder) : data_folder_(std::move(data_folder)) {}

JournalPoster::~JournalPoster() = default;

void JournalPoster::PostWith(const JournalFormat& format, const std::string& batch, const Texts& texts,
                             double& cash_total, float* check_line) {
    if (!ledger_folder_) {
        std::string folder = LedgerFolder(data_folder_);
        paths_ = std::make_unique<Paths>(folder);
        ledger_folder_ = std::move(folder);
    }
    const std::string cash_list = ReadCashAccountList(*ledger_folder_);
    std::string chart = ReadChartKeyList(*ledger_folder_);
    if (!chart_ || chart_->text() != chart) chart_ = std::make_unique<ChartKeys>(std::move(chart));
    PostingOutputs out{cash_total, check_line};
    PostingPlan plan = PlanPosting(format, batch, *chart_, cash_list, texts);
    WritePlan(format, *paths_, plan, out);
}

void JournalPoster::Post(const std::string& batch, const std::string& source, const std::string& date_text,
                         const std::string& bank_letter, const std::string& reference, std::string& name,
                         const std::string& description, double& cash_total, float& check_line_no) {
    cash_total = 0;
    check_line_no = 0;
    NulsToSpaces(name);
    PostWith(kCurrentJournalFormat, batch, {source, date_text, bank_letter, reference, name, description},
             cash_total, &check_line_no);
}

void JournalPoster::PostMBF(const std::string& batch, const std::string& reference, const std::string& date,
                            const std::string& bank_letter, const std::string& source, const std::string& name,
                            const std::string& description, double& cash_total) {
    cash_total = 0;
    PostWith(kOlderJournalFormat, batch, {reference, date, bank_letter, source, name, description}, cash_total,
             nullptr);
}

void PostLedgerBatch(const std::string& data_folder, const std::string& batch,
                     const std::string& source, const std::string& date_text,
                     const std::string& bank_letter, const std::string& reference,
                     std::string& name, const std::string& description, double& cash_total,
                     float& check_line_no) {
    JournalPoster(data_folder).Post(batch, source, date_text, bank_letter, reference, name, description, cash_total,
                                    check_line_no);
}

void PostLedgerBatchMBF(const std::string& data_folder, const std::string& batch,
                        const std::string& reference, const std::string& date,
                        const std::string& bank_letter, const std::string& source,
                        const std::string& name, const std::string& description,
                        double& cash_total) {
    JournalPoster(data_folder).PostMBF(batch, reference, date, bank_letter, source, name, description, cash_total);
}

namespace {

std::string LedgerJournalMisfitIn(const JournalFormat& format, const std::string& data_folder) {
    try {
        RecordFile journal(LedgerFile(LedgerFolder(data_folder), "GENJRNL.DAT"), format.record_length, Access::Read,
                           Share::Default);
        const std::string misfit = JournalMisfit(format, journal.ByteLength(), journal.Get(1));
        return misfit.empty() ? "" : MisfitText(format, journal.path(), misfit);
    } catch (const RuntimeError&) {
        return "";  // no ledger folder or journal to read: the posting meets that itself
    }
}

}  // namespace

std::string LedgerJournalMisfit(const std::string& data_folder) {
    return LedgerJournalMisfitIn(kCurrentJournalFormat, data_folder);
}

std::string LedgerJournalMisfitMBF(const std::string& data_folder) {
    return LedgerJournalMisfitIn(kOlderJournalFormat, data_folder);
}

std::vector<UnitFile> LedgerPostingFiles(const std::string& data_folder) {
    return PostingFiles(kCurrentJournalFormat, PostingPaths(LedgerFolder(data_folder)));
}

void ReserveLedgerLines(const std::string& data_folder, int64_t lines, const std::string& date_text) {
    if (lines <= 0) return;
    const JournalDate date = kCurrentJournalFormat.read_date(date_text);
    if (date.month_range_record < 1) Raise(err::BadRecordNumber);
    ReserveLines(kCurrentJournalFormat, PostingPaths(LedgerFolder(data_folder)), lines, date.month_range_record);
}

}  // namespace corvane
