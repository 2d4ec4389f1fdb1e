#include "periodclose_core/close/close_edition.h"

namespace corvane {

std::unique_ptr<PeriodAmounts> MakeLedgerBatchAmounts(PeriodAmountsSetup setup) {
    return std::make_unique<LedgerBatchAmounts>(std::move(setup.data_folder), *setup.roll, std::move(setup.fixed),
                                                setup.lines);
}

CloseEdition LedgerCloseEdition() {
    CloseEdition edition;
    edition.name = "ledger";
    edition.billing = billing::LedgerEdition();
    edition.current = {&kLedgerEdition, JournalLines::Current, MakeLedgerBatchAmounts};
    edition.older = {&kLedgerOlderRoad, JournalLines::Current, MakeLedgerBatchAmounts};
    return edition;
}

}  // namespace corvane
