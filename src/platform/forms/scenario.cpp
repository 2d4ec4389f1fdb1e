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
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                w += line[i++];
            }
            if (i >= line.size()) throw std::logic_error("unterminated quote");
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        words.push_back(w);
    }
    return words;
}

int Number(const std::string& word) {
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end) throw std::logic_error("not a number: " + word);
    return static_cast<int>(v);
}

// The text after the first n words of the line: one quoted word as it stands, or the rest of
// the line as typed.
std::string Rest(const std::string& line, const std::vector<std::string>& words, size_t n) {
    if (words.size() == n + 1) {
        size_t q = line.find('"');
        if (q != std::string::npos) return words[n];
    }
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? "" : line.substr(pos);
}

Grid& GridOf(Driver& driver, const std::string& name) {
    if (Form* f = driver.app().FindForm(name)) {
        for (Control* c : f->controls()) {
            if (c->kind() == ControlKind::Grid) return static_cast<Grid&>(*c);
        }
        throw std::logic_error("form " + name + " has no grid");
    }
    return driver.Get<Grid>(name);
}

void Need(const std::vector<std::string>& w, size_t n) {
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
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    return (!word.empty() && !*end) ? static_cast<int>(v) : 0;
}

int KeyCode(const std::string& word) {
    if (word == "Enter") return key::Enter;
    if (word == "Esc") return key::Esc;
    if (word == "Tab") return key::Tab;
    if (word == "Backspace") return key::Backspace;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    return (!word.empty() && !*end) ? static_cast<int>(v) : -1;
}

std::unique_ptr<std::istream> OpenScript(const std::string& path) {
    if (path == "-") return std::make_unique<std::istream>(std::cin.rdbuf());
    auto file = std::make_unique<std::ifstream>(path);
    if (!*file) return nullptr;
    return file;
}

std::string ScreenText(Application& app) {
    std::ostringstream out;
    const auto& shown = app.ShownForms();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        Form& f = **it;
        out << "FORM " << f.name() << " \"" << f.Caption() << "\"" << (&f == app.ActiveForm() ? " (active)" : "") << "\n";
        for (Control* c : f.controls()) {
            if (!c->IsShown() || c->kind() == ControlKind::Timer) continue;
            out << "  " << c->name() << " [" << ControlKindName(c->kind()) << "]";
            if (c->HasFocus()) out << " (focus)";
            if (!c->Enabled()) out << " (disabled)";
            out << ": " << c->DisplayText() << "\n";
        }
    }
    return out.str();
}

bool RunScenario(Driver& driver, std::istream& script, std::ostream& out,
                 const std::function<void()>& start, bool print_screen,
                 const std::function<void()>& on_dump) {
    Application& app = driver.app();
    size_t boxes_printed = 0;
    size_t boxes_expected = 0;
    bool ended = app.Finished();
    bool ok = true;
    bool started = !start;
    auto print_boxes = [&] {
        const auto& boxes = driver.Boxes();
        for (; boxes_printed < boxes.size(); ++boxes_printed) {
            const auto& b = boxes[boxes_printed];
            out << "MSGBOX " << b.style << " \"" << b.title << "\" \"" << b.prompt << "\" -> " << b.answer << "\n";
        }
    };

    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            std::vector<std::string> w = Words(line);
            if (w.empty() || w[0][0] == '#') continue;
            const std::string& cmd = w[0];
            bool checks = cmd.rfind("expect", 0) == 0 || cmd == "answer" || cmd == "dump";
            try {
                if (!started && cmd != "answer") {
                    started = true;
                    start();
                    if (app.Finished()) ended = true;
                }
                if (ended && !checks) throw std::logic_error("the program has ended");
                if (cmd == "type") {
                    Need(w, 3);
                    driver.TypeInto(driver.Find(w[1]), Rest(line, w, 2));
                } else if (cmd == "keys") {
                    Need(w, 2);
                    driver.Type(Rest(line, w, 1));
                } else if (cmd == "key") {
                    Need(w, 2);
                    if (w[1] == "ShiftTab") {
                        driver.BackTab();
                    } else {
                        int k = KeyCode(w[1]);
                        if (k < 0) throw std::logic_error("unknown key " + w[1]);
                        driver.Key(k);
                    }
                } else if (cmd == "click") {
                    Need(w, 2);
                    driver.Click(driver.Find(w[1]));
                } else if (cmd == "focus") {
                    Need(w, 2);
                    driver.Focus(driver.Find(w[1]));
                } else if (cmd == "answer") {
                    Need(w, 2);
                    int a = AnswerCode(w[1]);
                    if (a == 0) throw std::logic_error("unknown answer " + w[1]);
                    driver.Answer(a);
                } else if (cmd == "choose") {
                    Need(w, 3);
                    driver.ChooseRow(GridOf(driver, w[1]), Number(w[2]));
                } else if (cmd == "cell") {
                    Need(w, 4);
                    driver.SelectCell(GridOf(driver, w[1]), Number(w[2]), Number(w[3]));
                } else if (cmd == "day") {
                    Need(w, 3);
                    driver.ClickDay(driver.Get<MonthCalendar>(w[1]), Number(w[2]));
                } else if (cmd == "item") {
                    Need(w, 3);
                    auto& combo = driver.Get<ComboBox>(w[1]);
                    int index = -1;
                    for (int i = 0; i < combo.ListCount(); ++i) {
                        if (combo.List(i) == w[2]) index = i;
                    }
                    if (index < 0) index = Number(w[2]);
                    driver.ChooseItem(combo, index);
                } else if (cmd == "spin") {
                    Need(w, 3);
                    driver.SetSpinner(driver.Get<Spinner>(w[1]), Number(w[2]));
                } else if (cmd == "close") {
                    Need(w, 2);
                    Form* f = app.FindForm(w[1]);
                    if (!f) throw std::logic_error("no form " + w[1]);
                    driver.CloseBox(*f);
                } else if (cmd == "timers") {
                    Need(w, 2);
                    driver.RunTimers(Number(w[1]));
                } else if (cmd == "expect-msg") {
                    Need(w, 2);
                    const auto& boxes = driver.Boxes();
                    if (boxes_expected >= boxes.size()) throw std::logic_error("no message box \"" + w[1] + "\" was shown");
                    const auto& b = boxes[boxes_expected++];
                    if (b.prompt != w[1] && b.title != w[1]) {
                        throw std::logic_error("expected message box \"" + w[1] + "\", shown \"" + b.prompt + "\" (title \"" + b.title + "\")");
                    }
                } else if (cmd == "expect") {
                    Need(w, 3);
                    Control& c = driver.Find(w[1]);
                    std::string want = Rest(line, w, 2);
                    if (c.DisplayText() != want) {
                        throw std::logic_error(w[1] + " shows \"" + c.DisplayText() + "\", expected \"" + want + "\"");
                    }
                } else if (cmd == "expect-focus") {
                    Need(w, 2);
                    Control* f = app.FocusedControl();
                    Control& c = driver.Find(w[1]);
                    if (f != &c) throw std::logic_error("focus is on " + (f ? f->FullName() : std::string("nothing")) + ", expected " + c.FullName());
                } else if (cmd == "expect-ended") {
                    if (!ended) throw std::logic_error("the program is still running");
                } else if (cmd == "dump") {
                    out << ScreenText(app);
                    if (on_dump) on_dump();
                } else {
                    throw std::logic_error("unknown command " + cmd);
                }
            } catch (const ProgramEnded&) {
                ended = true;
            } catch (const RuntimeError& e) {
                print_boxes();
                out << "RUN-TIME ERROR " << e.number() << ": " << e.description() << "\n";
                ended = true;
                ok = false;
                break;
            }
            print_boxes();
            if (!ended && app.Finished()) ended = true;
            if (ended && !checks) out << "PROGRAM ENDED\n";
        } catch (const std::exception& e) {
            print_boxes();
            out << "ERROR line " << number << ": " << e.what() << "\n";
            ok = false;
            break;
        }
    }
    if (ok && !started) {
        try {
            start();
        } catch (const ProgramEnded&) {
            ended = true;
        } catch (const std::exception& e) {
            out << "ERROR at start: " << e.what() << "\n";
            ok = false;
        }
        print_boxes();
        if (app.Finished()) ended = true;
        if (ended) out << "PROGRAM ENDED\n";
    }
    if (ok && driver.PendingAnswers() > 0) {
        out << "ERROR: " << driver.PendingAnswers() << " answer(s) left for message boxes never shown\n";
        ok = false;
    }
    if (print_screen && !ended) out << ScreenText(app);
    return ok;
}

}  // namespace corvane
