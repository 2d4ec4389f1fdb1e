// periodclosebridge: the Quicken edition of the period close.
#include "periodclose_core/screen/period_close_program.h"

namespace corvane {
namespace {
class QuickenPeriodClose : public PeriodCloseProgram {
public:
    explicit QuickenPeriodClose(Application& app) : PeriodCloseProgram(app, kQuickenForwardBalance) {}
};
}  // namespace
}  // namespace corvane

CORVANE_PROGRAM("periodclosebridge", corvane::QuickenPeriodClose)
