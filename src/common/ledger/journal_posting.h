#pragma once
// Posting a ledger batch (ledger_batch.h) to the general ledger's journal: one line per batch
// entry, in batch order, with the account looked up in the ledger's chart, its debit and credit
// netted, and the first entry on a cash account treated as the cash line (bank letter, deposit
// or check, bank balance). The companion files follow line by line (journal_files.h).
//
// Before anything is written, the whole posting is worked out: a date, a total or a bank letter
// that cannot be posted raises its run-time error (for the caller's trap) with every file as it
// was. Every file the posting writes is then held with other programs locked out (waiting a
// moment for one another program holds), and room is made for its lines, so that a held file
// or a full disk stops the posting with nothing written. Then each line is written with its check pointer and uncleared flag, the header's line
// count is rewritten at once (so it never lags behind the lines), and then the month's line
// range and, for the cash line, the bank balance follow. A failure part-way (a full disk) thus
// leaves a journal whose header covers exactly the lines whose companions point at them.
// Neither routine has an error trap of its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/records/unit_of_work.h"

namespace corvane {

// Current journal format (165-byte lines). Arguments as the callers pass them:
//   source       the 8-byte journal source ("A/P", "A/R", "ADJUST")
//   date_text    the posting date, normally "MM-DD-YY"
//   bank_letter  the bank of the cash line, A to Z (a small letter counts as its capital; empty
//                counts as A); anything else is refused with error 9 when the batch has a cash
//                line, before anything is written
//   reference    the 6-byte reference; the cash line's is followed by the bank letter
//   name         NULs in the caller's variable are turned into blanks; posted trimmed
//   cash_total   set to 0, then, once the cash line is written, to the cash entry's debit plus
//                credit total, rounded to cents
//   check_line_no  set to 0, then to the journal record number of the check line ("CHEK")
//                posted, for the check that vendor payments queue (0 = none)
void PostLedgerBatch(const std::string& data_folder, const std::string& batch,
                     const std::string& source, const std::string& date_text,
                     const std::string& bank_letter, const std::string& reference,
                     std::string& name, const std::string& description, double& cash_total,
                     float& check_line_no);

// Older journal format (160-byte lines with MBF numbers), as the Quicken edition's period close
// posts: reference fills the 8-byte field at the start of the line, source the 6-byte field
// (on the cash line followed by the bank letter); name and description are posted as passed.
// No check line number is kept.
void PostLedgerBatchMBF(const std::string& data_folder, const std::string& batch,
                        const std::string& reference, const std::string& date,
                        const std::string& bank_letter, const std::string& source,
                        const std::string& name, const std::string& description,
                        double& cash_total);

// Posts one batch after another to the journal of one data folder's ledger, as a run that
// posts many does (the period close posts one for each billing record): each posting is as
// PostLedgerBatch (PostMBF as PostLedgerBatchMBF), but the ledger folder is found at the first
// posting and kept for the poster's life, and the chart's index of each account is looked up
// in a table made again only when the chart reads otherwise.
struct JournalFormat;
class ChartKeys;
class JournalPoster {
public:
    explicit JournalPoster(std::string data_folder);
    ~JournalPoster();
    JournalPoster(const JournalPoster&) = delete;
    JournalPoster& operator=(const JournalPoster&) = delete;

    void Post(const std::string& batch, const std::string& source, const std::string& date_text,
              const std::string& bank_letter, const std::string& reference, std::string& name,
              const std::string& description, double& cash_total, float& check_line_no);
    void PostMBF(const std::string& batch, const std::string& reference, const std::string& date,
                 const std::string& bank_letter, const std::string& source, const std::string& name,
                 const std::string& description, double& cash_total);

    // A posting's texts in the roles the journal line gives them, and the files it writes.
    struct Texts;
    struct Paths;

private:
    void PostWith(const JournalFormat& format, const std::string& batch, const Texts& texts, double& cash_total,
                  float* check_line);

    std::string data_folder_;
    std::optional<std::string> ledger_folder_;
    std::unique_ptr<Paths> paths_;
    std::unique_ptr<ChartKeys> chart_;
};

// A yard's journal holds one edition's lines. A posting into a journal that holds the other
// format's lines, or no whole number of lines of its own format, or whose header's line count is
// no whole number in its format (journal_format.h: JournalMisfit), tells the clerk why in a
// message box and is refused with error 70 for the caller's trap, before anything is written.
// These say why, as that message does, for an operation that looks before it starts: the
// journal of the data folder's ledger and the current format (MBF: the older one); "" when the
// journal can take the lines, or when there is no ledger folder or journal to read yet.
std::string LedgerJournalMisfit(const std::string& data_folder);
std::string LedgerJournalMisfitMBF(const std::string& data_folder);

// For an operation that posts after writes of its own (the ticket save, a vendor payment): the
// ledger files a posting of the current format writes, for its unit of work to hold before its
// first write, and the room for `lines` more journal lines dated date_text, reserved while they
// are held (the journal's line count is read here).
std::vector<UnitFile> LedgerPostingFiles(const std::string& data_folder);
void ReserveLedgerLines(const std::string& data_folder, int64_t lines, const std::string& date_text);

}  // namespace corvane
