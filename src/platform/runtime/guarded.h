#pragma once
// "On Error ... Resume Next" as a list of steps: a guarded procedure is written as the steps
// of its statements, run in order; when a step raises a run-time error, the procedure's trap
// decides whether to go on with the next step, close all files and leave the procedure, or end
// the program. Compute into temporaries inside a step and assign last, so that a skipped step
// leaves its target unchanged. A callee without a trap of its own simply throws to its caller's
// step.
#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/runtime/runtime_error.h"

namespace corvane {

enum class TrapAction {
    Continue,  // go on with the next step
    Leave,     // close all files and leave the procedure
    End,       // end the program
};

using Trap = std::function<TrapAction(const RuntimeError&)>;
using Step = std::function<void()>;

// Runs the steps under the trap. Returns true when every step ran (some may have failed and been
// continued past), false when the trap chose Leave. End calls EndProgram().
bool RunGuarded(const Trap& trap, std::initializer_list<Step> steps);

// The same one statement at a time, for guarded procedures whose statements sit in loops, where
// leaving must leave the whole procedure and not only the current pass:
//
//     GuardedSteps step(ErrorActionTrap);
//     for (int lot = 1; lot <= lots; ++lot) {
//         if (!step([&] { ... })) return;   // the trap chose to leave; files are closed
//         if (!step([&] { ... })) return;
//     }
class GuardedSteps {
public:
    explicit GuardedSteps(Trap trap) : trap_(std::move(trap)) {}
    // Runs one statement under the trap: true when the procedure goes on (the statement ran,
    // or failed and the trap chose to continue), false once the trap chose Leave; after that
    // nothing more runs. End calls EndProgram().
    bool operator()(const Step& step);
    bool left() const { return left_; }

private:
    Trap trap_;
    bool left_ = false;
};

// The files layer installs how "close all files" is done (the runtime itself keeps no files).
void SetCloseAllFilesHandler(std::function<void()> handler);
void CloseAllFilesNow();

}  // namespace corvane
