#pragma once
// The rows a Save posts, checked under its holds against what the Ok listed: whoever changed
// them since (another clerk's payment or a close, a program stopped in its save and undone
// since), a payment is posted only to the billing record and the cattle note each row was listed
// from, and only while what is owed on the row is what the grid showed. An amount spread over a
// balance that another payment has paid meanwhile would be paid twice.
#include <cstdint>
#include <string>
#include <vector>

#include "acctpayments_core/open_balances.h"
#include "acctpayments_core/payment_notice.h"
#include "platform/files/record_file.h"

namespace corvane {

// A row the Save posts, as the Ok listed it: its LOTINFO.DAT record, for a note's row its
// LOTCNOTE.DAT record (0 for none), its kind ('C' feedlot charges, 'F' feed finance charges, 'P'
// a note's principal, 'I' its interest), the balances the grid showed (previous and open), and
// its lot ID and description as the grid shows them, to name it to the clerk.
struct ListedRow {
    int32_t info = 0;
    int32_t note = 0;
    char kind = 'C';
    OpenBalance shown;
    std::string lot;
    std::string item;
};

// What became of a row since the Ok listed it.
enum class SinceListed {
    AsListed,  // the same record, owing what the grid showed
    Record,    // its billing record is off the file or no longer the payer's, or its note is off
               // that record's note chain
    Balance,   // the same record, owing another previous or open balance now
};

// Each row's verdict, in the rows' order: the billing record on file and the payer's (the owner's
// main record or the partner's own), the note on that billing record's note chain, and the row's
// balances worked out from them now as the Ok works them out (the feedlot charges with the
// charge chains' sums). `notes` may be null where no row is a note's. Run-time errors of the reads
// go to the caller.
std::vector<SinceListed> RowsSinceListed(const RecordFile& info, const RecordFile* notes, ChargeChainFiles chains,
                                         const std::vector<ListedRow>& rows, int16_t payer);

// Whether every row is as listed.
bool AllAsListed(const std::vector<SinceListed>& verdicts);

// What the clerk is told where a row is not as listed: nothing posted, which lots (and where only
// their balances changed, which of their items) changed, and to press Ok to list them again.
PaymentNotice NotAsListedNotice(const std::vector<ListedRow>& rows, const std::vector<SinceListed>& verdicts);

}  // namespace corvane
