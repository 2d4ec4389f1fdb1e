#pragma once
// The lines of a screen event log that a test compares: those from a mark on that start with
// one of the given prefixes ("gotfocus", "msgbox", ...).
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/forms/event_log.h"

namespace corvane::testing {

inline std::vector<std::string> LogLines(const EventLog& log, size_t from,
                                         std::initializer_list<const char*> prefixes) {
    std::vector<std::string> out;
    const auto& lines = log.lines();
    for (size_t i = from; i < lines.size(); ++i) {
        for (const char* p : prefixes) {
            if (lines[i].rfind(p, 0) == 0) {
                out.push_back(lines[i]);
                break;
            }
        }
    }
    return out;
}

}  // namespace corvane::testing
