/*
 * Ends the program. Each registered hook runs first, in registration order, and its exceptions are
 * swallowed so that one failure cannot stop the rest. Then either ProgramEnded is thrown, or
 * output is flushed and _Exit skips the exit handlers.
 */
#include "platform/runtime/end_program.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace corvane {
namespace {
std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
bool g_throws = true;  // programs turn this off in main()
}  // namespace

void AddEndProgramHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }
void SetEndProgramThrows(bool throws) { g_throws = throws; }

void EndProgram(int status) {
    for (auto& hook : Hooks()) {
        try { hook(); } catch (...) {}
    }
    if (g_throws) throw ProgramEnded();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace corvane
