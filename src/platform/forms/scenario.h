#pragma once
// The scenario runner: drives a program's screens from a line-based script through a Driver
// (headless, or Qt for the screenshot tool) and prints every message box as it is shown and,
// at the end, the texts of the visible controls. The script format is in the README.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace corvane {

class Application;
class Driver;

// Runs the script; returns true when every line ran and every expectation held. A failing
// line prints "ERROR line N: ..." and stops the script. `start` (when given) starts the program
// before the first line that is not an answer, so that answers at the top of a script serve
// the message boxes of the start-up. When print_screen is set the visible controls are printed
// at the end. `on_dump` (when given) runs after each `dump` line has printed the screen (the
// screenshot tool saves a picture of it there). `after_line` (when given) runs after each line
// that ran, in the state the line left (the fit check of the windows looks at every state).
bool RunScenario(Driver& driver, std::istream& script, std::ostream& out,
                 const std::function<void()>& start = nullptr, bool print_screen = true,
                 const std::function<void()>& on_dump = nullptr,
                 const std::function<void()>& after_line = nullptr);

// A script file, standard input for "-", or nullptr when the file cannot be read.
std::unique_ptr<std::istream> OpenScript(const std::string& path);

// The texts of the visible controls of the shown forms, the top form first.
std::string ScreenText(Application& app);

// "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore" or a number; 0 when unknown.
int AnswerCode(const std::string& word);
// "Enter", "Esc", "Tab", "Backspace" or a number; -1 when unknown.
int KeyCode(const std::string& word);

}  // namespace corvane
