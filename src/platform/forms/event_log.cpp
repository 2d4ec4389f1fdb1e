/*
 * Joins the log lines into one text, or picks the lines that start with a prefix.
 */
#include "platform/forms/event_log.h"

namespace corvane {

std::string EventLog::Text() const {
    std::string out;
    for (const auto& line : lines_) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

std::vector<std::string> EventLog::Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : lines_) {
        // A line shorter than the prefix compares unequal and is left out; an empty prefix matches
        // every line.
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
}

}  // namespace corvane
