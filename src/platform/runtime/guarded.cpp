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

bool RunGuarded(const Trap& trap, std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
        try {
            step();
        } catch (const RuntimeError& e) {
            switch (trap(e)) {
                case TrapAction::Continue: break;
                case TrapAction::Leave: CloseAllFilesNow(); return false;
                case TrapAction::End: EndProgram();
            }
        }
    }
    return true;
}

}  // namespace corvane
