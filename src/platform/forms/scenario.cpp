/*
 * Runs a line-based script against a program's screens through a Driver. Each line is split into
 * words and handled either by a drive command (typing, keys, clicks, grid cells, calendar days,
 * combo items, spinners, close boxes, timers) or by a check command (the expect forms, dump). A
 * ScenarioRun keeps the state shared across lines: whether the program has started and ended, and
 * two separate positions in the driver's list of message boxes, one for printing and one for
 * matching. The program starts on the first line that is not an answer, so answers given first
 * serve the start-up's boxes. After each line the new boxes are printed; a failing line prints its
 * error and stops the script, and Finish then checks that no answers are left.
 */
#include "platform/forms/scenario.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/forms/driver.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// Splits a script line into words; a word in double quotes keeps its blanks ("\"" inside).
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string w;
        // Inside quotes a backslash takes the next character as it is, so "a\"b" gives a"b.
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                w += line[i++];
            }
            // An opening quote with no closing one throws, and RunLine reports it as that line's
            // error.
            if (i >= line.size()) throw std::logic_error("unterminated quote");
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        // A quoted empty pair still pushes an empty word, so "" counts as an argument for Need.
        words.push_back(w);
    }
    return words;
}

int Number(const std::string& word) {
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    // end points past the last digit read: anything left over, as in 12x, or an empty word throws.
    if (word.empty() || *end) throw std::logic_error("not a number: " + word);
    return static_cast<int>(v);
}

// The text after the first n words of the line: one quoted word as it stands, or the rest of
// the line as typed.
std::string Rest(const std::string& line, const std::vector<std::string>& words, size_t n) {
    // When exactly one word follows the first n and the line holds a quote anywhere, that word is
    // returned without its quotes, so type txt "a  b" gives a  b.
    if (words.size() == n + 1) {
        size_t q = line.find('"');
        if (q != std::string::npos) return words[n];
    }
    size_t pos = 0;
    // Each pass skips blanks and then one word; for expect lbl  hello world with n=2, pos stops
    // after lbl and the tail returned is hello world, its inner blanks kept.
    for (size_t i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? "" : line.substr(pos);
}

Grid& GridOf(Driver& driver, const std::string& name) {
    // A form's name is tried first: its first grid in control order is used, and a form without
    // one throws; any other name is looked up as a control.
    if (Form* f = driver.app().FindForm(name)) {
        for (Control* c : f->controls()) {
            if (c->kind() == ControlKind::Grid) return static_cast<Grid&>(*c);
        }
        throw std::logic_error("form " + name + " has no grid");
    }
    return driver.Get<Grid>(name);
}

void Need(const std::vector<std::string>& w, size_t n) {
    // n counts the command word too, so Need(w, 3) asks for two arguments and the message says n -
    // 1.
    if (w.size() < n) throw std::logic_error("'" + w[0] + "' needs " + std::to_string(n - 1) + " argument(s)");
}

}  // namespace

int AnswerCode(const std::string& word) {
    static const std::pair<const char*, int> names[] = {
        {"OK", mb::OK}, {"Cancel", mb::Cancel}, {"Abort", mb::Abort}, {"Retry", mb::Retry},
        {"Ignore", mb::Ignore}, {"Yes", mb::Yes}, {"No", mb::No}};
    for (const auto& [n, code] : names) {
        if (word == n) return code;
    }
    // A number is taken as the code itself; an unknown word gives 0, which Drive rejects, so a
    // literal 0 is rejected too.
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    return (!word.empty() && !*end) ? static_cast<int>(v) : 0;
}

int KeyCode(const std::string& word) {
    if (word == "Enter") return key::Enter;
    if (word == "Esc") return key::Esc;
    if (word == "Tab") return key::Tab;
    if (word == "Backspace") return key::Backspace;
    // Any number is passed through as the key code; ShiftTab is handled by Drive before this is
    // called.
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    return (!word.empty() && !*end) ? static_cast<int>(v) : -1;
}

std::unique_ptr<std::istream> OpenScript(const std::string& path) {
    // The new istream only borrows std::cin's buffer, so it reads standard input without owning
    // it.
    if (path == "-") return std::make_unique<std::istream>(std::cin.rdbuf());
    auto file = std::make_unique<std::ifstream>(path);
    // A file that cannot be opened gives nullptr rather than a failed stream.
    if (!*file) return nullptr;
    return file;
}

std::string ScreenText(Application& app) {
    std::ostringstream out;
    const auto& shown = app.ShownForms();
    // Walked from the back of ShownForms, so the form shown last is printed first.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        Form& f = **it;
        out << "FORM " << f.name() << " \"" << f.Caption() << "\"" << (&f == app.ActiveForm() ? " (active)" : "") << "\n";
        for (Control* c : f.controls()) {
            // Hidden controls and timers are left out; each line shows the name, kind, focus and
            // disabled marks, then the display text.
            if (!c->IsShown() || c->kind() == ControlKind::Timer) continue;
            out << "  " << c->name() << " [" << ControlKindName(c->kind()) << "]";
            if (c->HasFocus()) out << " (focus)";
            if (!c->Enabled()) out << " (disabled)";
            out << ": " << c->DisplayText() << "\n";
        }
    }
    return out.str();
}

namespace {

// One run of a script: the program's state as the lines see it (started, ended) and how far
// the message boxes have been printed and expected.
class ScenarioRun {
public:
    // started_ is true when no start function is given, so StartOnce never calls it; ended_ starts
    // from whether the application has already finished.
    ScenarioRun(Driver& driver, std::ostream& out, const std::function<void()>& start,
                const std::function<void()>& on_dump)
        : driver_(driver), app_(driver.app()), out_(out), start_(start), on_dump_(on_dump),
          ended_(app_.Finished()), started_(!start) {}

    // Runs one line; false when it failed (the error printed) and the script stops.
    bool RunLine(const std::string& line, int number);
    // After the last line: starts a program that no line started, and reports answers left
    // over. False on an error.
    bool Finish();
    bool ended() const { return ended_; }

private:
    // The commands that drive the screens, and those that check them.
    bool Drive(const std::vector<std::string>& w, const std::string& line);
    bool Check(const std::vector<std::string>& w, const std::string& line);
    void StartOnce();
    void PrintBoxes();

    Driver& driver_;
    Application& app_;
    std::ostream& out_;
    // Held by reference; the run lives inside RunScenario, so the functions passed there outlive
    // it.
    const std::function<void()>& start_;
    const std::function<void()>& on_dump_;
    // Index of the next box to print; PrintBoxes moves it up to the box count.
    size_t boxes_printed_ = 0;
    // Index of the next box that expect-msg compares, apart from printing.
    size_t boxes_expected_ = 0;
    bool ended_;
    bool started_;
};

void ScenarioRun::PrintBoxes() {
    const auto& boxes = driver_.Boxes();
    // Prints only the boxes shown since the last call, each once and in order, with the answer it
    // received.
    for (; boxes_printed_ < boxes.size(); ++boxes_printed_) {
        const auto& b = boxes[boxes_printed_];
        out_ << "MSGBOX " << b.style << " \"" << b.title << "\" \"" << b.prompt << "\" -> " << b.answer << "\n";
    }
}

void ScenarioRun::StartOnce() {
    if (started_) return;
    // Set before start_ runs, so a start that throws is not tried again on a later line.
    started_ = true;
    start_();
    if (app_.Finished()) ended_ = true;
}

bool ScenarioRun::RunLine(const std::string& line, int number) {
    try {
        std::vector<std::string> w = Words(line);
        if (w.empty() || w[0][0] == '#') return true;
        const std::string& cmd = w[0];
        // Checks still run after the program has ended; any drive command then fails.
        bool checks = cmd.rfind("expect", 0) == 0 || cmd == "answer" || cmd == "dump";
        try {
            // answer is the only command that does not trigger the start, so answers can be queued
            // for boxes shown by the start-up.
            if (cmd != "answer") StartOnce();
            if (ended_ && !checks) throw std::logic_error("the program has ended");
            // Drive is tried first, and Check only sees the commands Drive did not claim.
            if (!Drive(w, line) && !Check(w, line)) throw std::logic_error("unknown command " + cmd);
        } catch (const ProgramEnded&) {
            // The program's end is not an error: the line counts as run and the run is marked
            // ended.
            ended_ = true;
        } catch (const RuntimeError& e) {
            // A run-time error prints the boxes shown before it, then its number and script line;
            // it ends the program and stops the script.
            PrintBoxes();
            out_ << "RUN-TIME ERROR " << e.number() << " line " << number << ": " << e.description() << "\n";
            ended_ = true;
            return false;
        }
        PrintBoxes();
        // The line may have finished the application without throwing, which also counts as the
        // end.
        if (!ended_ && app_.Finished()) ended_ = true;
        // Reached for a drive line only when that line or the start just ended the program, since
        // an earlier end makes the line throw above.
        if (ended_ && !checks) out_ << "PROGRAM ENDED\n";
        return true;
    } catch (const std::exception& e) {
        PrintBoxes();
        out_ << "ERROR line " << number << ": " << e.what() << "\n";
        return false;
    }
}

bool ScenarioRun::Drive(const std::vector<std::string>& w, const std::string& line) {
    const std::string& cmd = w[0];
    if (cmd == "type") {
        Need(w, 3);
        // The text is the rest of the line after the control's name, so it may hold blanks without
        // quotes.
        driver_.TypeInto(driver_.Find(w[1]), Rest(line, w, 2));
    } else if (cmd == "keys") {
        Need(w, 2);
        driver_.Type(Rest(line, w, 1));
    } else if (cmd == "key") {
        Need(w, 2);
        // ShiftTab has no key code and goes to BackTab.
        if (w[1] == "ShiftTab") {
            driver_.BackTab();
        } else {
            int k = KeyCode(w[1]);
            if (k < 0) throw std::logic_error("unknown key " + w[1]);
            driver_.Key(k);
        }
    } else if (cmd == "click") {
        Need(w, 2);
        driver_.Click(driver_.Find(w[1]));
    } else if (cmd == "focus") {
        Need(w, 2);
        driver_.Focus(driver_.Find(w[1]));
    } else if (cmd == "answer") {
        Need(w, 2);
        int a = AnswerCode(w[1]);
        // 0 is the unknown code from AnswerCode.
        if (a == 0) throw std::logic_error("unknown answer " + w[1]);
        driver_.Answer(a);
    } else if (cmd == "choose") {
        Need(w, 3);
        driver_.ChooseRow(GridOf(driver_, w[1]), Number(w[2]));
    } else if (cmd == "cell") {
        Need(w, 4);
        driver_.SelectCell(GridOf(driver_, w[1]), Number(w[2]), Number(w[3]));
    } else if (cmd == "day") {
        Need(w, 3);
        driver_.ClickDay(driver_.Get<MonthCalendar>(w[1]), Number(w[2]));
    } else if (cmd == "item") {
        Need(w, 3);
        auto& combo = driver_.Get<ComboBox>(w[1]);
        int index = -1;
        // The last item whose text equals the word is used; only when none matches is the word
        // read as an index, so an item text such as 3 wins over index 3.
        for (int i = 0; i < combo.ListCount(); ++i) {
            if (combo.List(i) == w[2]) index = i;
        }
        if (index < 0) index = Number(w[2]);
        driver_.ChooseItem(combo, index);
    } else if (cmd == "spin") {
        Need(w, 3);
        driver_.SetSpinner(driver_.Get<Spinner>(w[1]), Number(w[2]));
    } else if (cmd == "close") {
        Need(w, 2);
        // close names a form, not a control, and runs that form's close box as the user would.
        Form* f = app_.FindForm(w[1]);
        if (!f) throw std::logic_error("no form " + w[1]);
        driver_.CloseBox(*f);
    } else if (cmd == "timers") {
        Need(w, 2);
        driver_.RunTimers(Number(w[1]));
    } else {
        return false;
    }
    return true;
}

bool ScenarioRun::Check(const std::vector<std::string>& w, const std::string& line) {
    const std::string& cmd = w[0];
    if (cmd == "expect-msg") {
        Need(w, 2);
        const auto& boxes = driver_.Boxes();
        // Boxes are matched in the order they were shown, each at most once; equality with either
        // the prompt or the title is enough.
        if (boxes_expected_ >= boxes.size()) throw std::logic_error("no message box \"" + w[1] + "\" was shown");
        const auto& b = boxes[boxes_expected_++];
        if (b.prompt != w[1] && b.title != w[1]) {
            throw std::logic_error("expected message box \"" + w[1] + "\", shown \"" + b.prompt + "\" (title \"" + b.title + "\")");
        }
    } else if (cmd == "expect") {
        Need(w, 3);
        Control& c = driver_.Find(w[1]);
        // The expected text is the rest of the line, as with type.
        std::string want = Rest(line, w, 2);
        if (c.DisplayText() != want) {
            throw std::logic_error(w[1] + " shows \"" + c.DisplayText() + "\", expected \"" + want + "\"");
        }
    } else if (cmd == "expect-focus") {
        Need(w, 2);
        // The focused control and the named one are compared by identity; nothing focused is
        // reported as nothing.
        Control* f = app_.FocusedControl();
        Control& c = driver_.Find(w[1]);
        if (f != &c) throw std::logic_error("focus is on " + (f ? f->FullName() : std::string("nothing")) + ", expected " + c.FullName());
    } else if (cmd == "expect-ended") {
        if (!ended_) throw std::logic_error("the program is still running");
    } else if (cmd == "dump") {
        // The screen is printed first, so on_dump runs in the state the text shows.
        out_ << ScreenText(app_);
        if (on_dump_) on_dump_();
    } else {
        return false;
    }
    return true;
}

bool ScenarioRun::Finish() {
    bool ok = true;
    // An empty script, or one of answers alone, never started the program, so it is started here
    // and its start-up boxes are still printed.
    if (!started_) {
        try {
            StartOnce();
        } catch (const ProgramEnded&) {
            ended_ = true;
        } catch (const std::exception& e) {
            out_ << "ERROR at start: " << e.what() << "\n";
            ok = false;
        }
        PrintBoxes();
        if (app_.Finished()) ended_ = true;
        if (ended_) out_ << "PROGRAM ENDED\n";
    }
    // Answers that no box used fail the run; this is skipped when the start already failed.
    if (ok && driver_.PendingAnswers() > 0) {
        out_ << "ERROR: " << driver_.PendingAnswers() << " answer(s) left for message boxes never shown\n";
        ok = false;
    }
    return ok;
}

}  // namespace

bool RunScenario(Driver& driver, std::istream& script, std::ostream& out,
                 const std::function<void()>& start, bool print_screen,
                 const std::function<void()>& on_dump, const std::function<void()>& after_line) {
    ScenarioRun run(driver, out, start, on_dump);
    bool ok = true;
    std::string line;
    int number = 0;
    // Stops at the first failing line; lines are counted from 1.
    while (ok && std::getline(script, line)) {
        ++number;
        // A trailing carriage return is stripped, so scripts with CRLF line ends give the same
        // words.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ok = run.RunLine(line, number);
        // after_line runs only after a line that succeeded.
        if (ok && after_line) after_line();
    }
    if (ok) ok = run.Finish();
    // The final screen is printed even after a failure, unless the program has ended.
    if (print_screen && !run.ended()) out << ScreenText(driver.app());
    return ok;
}

}  // namespace corvane
