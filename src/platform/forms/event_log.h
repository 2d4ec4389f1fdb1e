#pragma once
// The log of what happened on the screens, one line an event: forms loaded, activated and
// unloaded, focus gained and lost, clicks, rows chosen, days clicked, message boxes and the
// beeps of refused keys. Tests compare it, and the parity test compares the headless and the
// Qt backends by it.
#include <string>
#include <vector>

namespace corvane {

class EventLog {
public:
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    const std::vector<std::string>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    // The lines joined with "\n".
    std::string Text() const;
    // The lines that start with prefix ("gotfocus ", "msgbox ").
    std::vector<std::string> Only(const std::string& prefix) const;

private:
    std::vector<std::string> lines_;
};

}  // namespace corvane
