/*
 * Assembles the ledger and Quicken close editions. Each pairs a billing pass with two roads, and
 * each road names its roll-forward configuration, its journal line format and a factory. The
 * factory turns the run's PeriodAmountsSetup into the destination of the period's amounts.
 */
#include "periodclose_core/close/close_edition.h"

namespace corvane {

std::unique_ptr<PeriodAmounts> MakeLedgerBatchAmounts(PeriodAmountsSetup setup) {
    // The setup's roll pointer is dereferenced, so it must be set. The folder and fixed table are
    // moved out of the setup.
    return std::make_unique<LedgerBatchAmounts>(std::move(setup.data_folder), *setup.roll, std::move(setup.fixed),
                                                setup.lines);
}

std::unique_ptr<PeriodAmounts> MakeIifJournalAmounts(PeriodAmountsSetup setup) {
    return std::make_unique<IifJournalAmounts>(std::move(setup.data_folder), *setup.roll, std::move(setup.fixed),
                                               setup.lines, std::move(setup.processing_date),
                                               std::move(setup.class_name));
}

CloseEdition LedgerCloseEdition() {
    CloseEdition edition;
    edition.name = "ledger";
    edition.billing = billing::LedgerEdition();
    // Only the current road deletes the feeding work files. The older road keeps the default
    // false, so they stay in place on "NO".
    edition.current = {&kLedgerEdition, JournalLines::Current, MakeLedgerBatchAmounts, true};
    edition.older = {&kLedgerOlderRoad, JournalLines::Current, MakeLedgerBatchAmounts};
    return edition;
}

}  // namespace corvane

namespace corvane {

CloseEdition QuickenCloseEdition() {
    CloseEdition edition;
    edition.name = "Quicken";
    edition.billing = billing::QuickenEdition();
    edition.current = {&kQuickenEdition, JournalLines::Older, MakeIifJournalAmounts, true};
    // Here both roads use the older line format and both delete the feeding work files; only the
    // destination of the amounts differs.
    edition.older = {&kQuickenOlderRoad, JournalLines::Older, MakeLedgerBatchAmounts, true};
    edition.audit_on_current_printer = true;
    return edition;
}

}  // namespace corvane
