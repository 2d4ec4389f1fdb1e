// Whether a journal file holds the lines of a format (journal_format.h).
#include <cmath>
#include <limits>

#include "common/ledger/journal_format.h"

namespace corvane {
namespace {

bool WholeLines(const JournalFormat& format, int64_t length) { return length % format.record_length == 0; }

// The header's line count read in the format: a whole number from 0 up.
bool WholeCount(const JournalFormat& format, const std::string& header) {
    std::string field = header.substr(0, 4);
    field.resize(4, '\0');
    const float count = format.read_single(field);
    return count >= 0 && count <= float(std::numeric_limits<int32_t>::max()) && count == std::floor(count);
}

bool Fits(const JournalFormat& format, int64_t length, const std::string& header) {
    return length == 0 || (WholeLines(format, length) && WholeCount(format, header));
}

}  // namespace

std::string JournalMisfit(const JournalFormat& format, int64_t length, const std::string& header) {
    if (Fits(format, length, header)) return "";
    const JournalFormat& other = &format == &kCurrentJournalFormat ? kOlderJournalFormat : kCurrentJournalFormat;
    if (Fits(other, length, header)) return std::string("it holds the ") + other.lines_name;
    if (!WholeLines(format, length))
        return "its " + std::to_string(length) + " bytes are no whole number of " +
               std::to_string(format.record_length) + "-byte lines";
    return "the line count of its header (bytes 1 to 4) is no whole number of lines";
}

}  // namespace corvane
