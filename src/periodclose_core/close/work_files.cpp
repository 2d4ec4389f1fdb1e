#include "periodclose_core/close/work_files.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "common/text/lenient_dates.h"
#include "common/text/text_helpers.h"
#include "platform/files/write_faults.h"

namespace corvane {
namespace {

bool TempWorkFile(const std::string& upper) {
    if (upper.size() != 12 || upper.compare(0, 4, "TEMP") != 0 || upper.compare(8, 4, ".DAT") != 0) return false;
    for (int i = 4; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return false;
    return true;
}

}  // namespace

int DeleteDailyWorkFiles(const std::string& folder, int16_t first_day, int16_t last_day, bool six_kinds) {
    static const char* const kKinds[] = {"TEMP", "TFED", "TFEE", "TPTD", "FPTD", "FPTS", "FEED"};
    std::set<std::string> names;
    for (int d = first_day; d <= last_day; ++d) {
        const std::string date = DayToDateI(static_cast<int16_t>(d));
        const std::string mmdd = date.substr(0, 2) + date.substr(3, 2);
        for (int k = 0; k < (six_kinds ? 7 : 1); ++k) names.insert(mmdd + kKinds[k] + ".DAT");
    }
    int deleted = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code type_ec;
        if (!entry.is_regular_file(type_ec)) continue;
        const std::string upper = UCase(entry.path().filename().string());
        if (names.count(upper) == 0 && !TempWorkFile(upper)) continue;
        // A deletion that fails leaves the file, as one that the system refused would.
        if (CheckWriteFault() != 0) continue;
        std::error_code remove_ec;
        if (std::filesystem::remove(entry.path(), remove_ec)) ++deleted;
    }
    return deleted;
}

}  // namespace corvane
