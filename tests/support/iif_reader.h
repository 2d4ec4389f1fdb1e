#pragma once
// A strict reader of IIF files for tests: every line must end in CR LF and every field,
// the last one included, must be followed by a TAB; a field may hold no TAB, CR, LF or NUL.
// A file that breaks a rule fails the test that reads it, with the line named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::testing {

using IifLine = std::vector<std::string>;

inline std::vector<IifLine> ReadIif(const std::string& bytes) {
    std::vector<IifLine> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line " << lines.size() + 1 << " does not end in CR LF";
            break;
        }
        const std::string line = bytes.substr(at, end - at);
        at = end + 2;
        if (line.empty() || line.back() != '\t') {
            ADD_FAILURE() << "line " << lines.size() + 1 << " does not end its last field with a TAB: " << line;
        }
        IifLine fields;
        size_t from = 0;
        while (from < line.size()) {
            const size_t tab = line.find('\t', from);
            if (tab == std::string::npos) {
                fields.push_back(line.substr(from));
                break;
            }
            fields.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        for (const std::string& field : fields) {
            if (field.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
                ADD_FAILURE() << "line " << lines.size() + 1 << " holds a CR, LF or NUL in a field";
            }
        }
        lines.push_back(fields);
    }
    return lines;
}

}  // namespace corvane::testing
