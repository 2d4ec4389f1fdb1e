// periodclose: the ledger edition of the period close.
#include "periodclose_core/screen/period_close_program.h"

namespace corvane {
namespace {
class LedgerPeriodClose : public PeriodCloseProgram {
public:
    explicit LedgerPeriodClose(Application& app) : PeriodCloseProgram(app, kLedgerForwardBalance) {}
};
}  // namespace
}  // namespace corvane

CORVANE_PROGRAM("periodclose", corvane::LedgerPeriodClose)
