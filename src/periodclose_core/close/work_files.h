#pragma once
// The daily work files of a closed period, deleted at the start of the roll-forward. Only this
// system's own work-file names in the data folder are matched (case aside), never files of the
// process's current folder: for each day MMDD of the closed period, MMDD + "TEMP.DAT" and, unless
// the road keeps them, the six kinds MMDD + "TFED.DAT", "TFEE.DAT", "TPTD.DAT", "FPTD.DAT",
// "FPTS.DAT" and "FEED.DAT"; then every "TEMP" + four digits + ".DAT".
#include <cstdint>
#include <string>

namespace corvane {

// first_day and last_day are day numbers; six_kinds is false on the ledger edition's older road,
// which leaves the six per-day files in place. Returns how many files were deleted.
int DeleteDailyWorkFiles(const std::string& data_folder, int16_t first_day, int16_t last_day, bool six_kinds);

}  // namespace corvane
