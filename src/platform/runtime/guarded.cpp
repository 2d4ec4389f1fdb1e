/*
 * Runs statements under a trap. GuardedSteps catches a step's RuntimeError and asks the trap what
 * to do, and RunGuarded drives one GuardedSteps over a fixed list. Closing all files calls a
 * handler installed by another layer and does nothing while none is set.
 */
#include "platform/runtime/guarded.h"

#include "platform/runtime/end_program.h"

namespace corvane {
namespace {
std::function<void()>& CloseAllHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void SetCloseAllFilesHandler(std::function<void()> handler) { CloseAllHandler() = std::move(handler); }

void CloseAllFilesNow() {
    if (CloseAllHandler()) CloseAllHandler()();
}

bool GuardedSteps::operator()(const Step& step) {
    // Once the procedure has been left, every later step is skipped without running.
    if (left_) return false;
    try {
        step();
    } catch (const RuntimeError& e) {
        switch (trap_(e)) {
            case TrapAction::Continue: break;
            case TrapAction::Leave:
                left_ = true;
                CloseAllFilesNow();
                return false;
            case TrapAction::End: EndProgram();
        }
    }
    return true;
}

bool RunGuarded(const Trap& trap, std::initializer_list<Step> steps) {
    GuardedSteps run(trap);
    for (const Step& step : steps) {
        if (!run(step)) return false;
    }
    return true;
}

}  // namespace corvane
