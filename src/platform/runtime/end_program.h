#pragma once
// Ending the program at once, as the error trap and the period close do: close every open
// file and leave without running exit handlers. Under tests it throws ProgramEnded instead,
// which the test harness (or the scenario runner) catches.
#include <functional>
#include <stdexcept>

namespace corvane {

class ProgramEnded : public std::runtime_error {
public:
    ProgramEnded() : std::runtime_error("program ended") {}
};

// Registers something to run first when the program ends (closing all files, for one).
void AddEndProgramHook(std::function<void()> hook);

// true (the default, for tests and the scenario runner): EndProgram throws ProgramEnded;
// false (set by each program's main): it calls _Exit with the status (0 but after an error no
// trap took).
void SetEndProgramThrows(bool throws);

[[noreturn]] void EndProgram(int status = 0);

}  // namespace corvane
