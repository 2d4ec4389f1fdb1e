/*
 * Checks a proposed period before a close, reading DATEMAST.DAT, CALENDAR.DAT and the two lot
 * files and writing none of them. CheckNewPeriod runs the three date checks in a fixed order and
 * returns the first that fails, which PeriodCheckMessage turns into its refusal text.
 * LotListMismatch compares the lot list with the lot records entry by entry. CheckNewStart repeats
 * only the start check.
 */
#include "periodclose_core/close/period_checks.h"

#include <algorithm>
#include <cctype>

#include "common/settings/date_master.h"
#include "common/text/lenient_dates.h"
#include "common/text/text_helpers.h"
#include "lots/lot_files.h"
#include "platform/files/held_folders.h"

namespace corvane {
namespace {

// An offset past the end gives "" instead of throwing, so a short box text yields shorter pieces.
std::string Part(const std::string& text, size_t at, size_t length) {
    return at < text.size() ? text.substr(at, length) : std::string();
}

// A "MM-DD-YY" text whose month and day name a day of the calendar.
bool RealDate(const std::string& date) {
    // The shape and digit tests come first so that stoi below only ever sees two digits.
    if (date.size() != 8 || date[2] != '-' || date[5] != '-') return false;
    for (size_t i : {0, 1, 3, 4, 6, 7})
        if (!std::isdigit(static_cast<unsigned char>(date[i]))) return false;
    const int month = std::stoi(date.substr(0, 2));
    const int day = std::stoi(date.substr(3, 2));
    if (month < 1 || month > 12 || day < 1) return false;
    // The day exists when it reads back unchanged through its day number.
    const std::string back = DayToDateI(DayNumberLenient(date));
    return back.substr(0, 2) == date.substr(0, 2) && back.substr(3, 2) == date.substr(3, 2) &&
           back.substr(6, 2) == date.substr(6, 2);
}

// Whether a new period starting on `new_start` would start before the current period ends.
bool StartsBeforeEnd(const std::string& new_start, const DateMaster& dates) {
    // Equal day numbers pass: a new start on the current end's own day is not refused here.
    return DayNumberLenient(new_start) < DayNumberLenient(dates.period_end);
}

}  // namespace

std::string PeriodDateFromBox(const std::string& box) {
    // Example: the box text "06/16/2024" gives "06-16-24".
    return Part(box, 0, 2) + "-" + Part(box, 3, 2) + "-" + Part(box, 8, 2);
}

bool PeriodDaysUpdated(const std::string& folder, int16_t first_day, int16_t last_day) {
    // The calendar holds one record per day, numbered by day number.
    RecordFile calendar(DataFile(folder, kCalendarFile.name), kCalendarFile.length, Access::Read, Share::Default);
    for (int d = first_day; d <= last_day; ++d) {
        std::string expected = DayToDateI(static_cast<int16_t>(d));
        // The calendar's dates use dashes, so the slashes from DayToDateI are replaced before
        // comparing.
        expected[2] = '-';
        expected[5] = '-';
        if (calendar.Get(d) != expected + "Y") return false;
    }
    return true;
}

std::string LotListMismatch(const std::string& folder) {
    const std::string list_path = DataFile(folder, kLotListFile.name);
    const std::string data_path = DataFile(folder, kLotDataFile.name);
    // When either lot file is absent there is nothing to compare and no mismatch is reported.
    if (!PathExists(list_path) || !PathExists(data_path)) return "";
    RecordFile list(list_path, kLotListFile.length, Access::Read, Share::Default);
    RecordFile data(data_path, kLotDataFile.length, Access::Read, Share::Default);
    // Only entries present in both files are compared; extra records in the longer file are
    // ignored.
    const int64_t entries = std::min(list.RecordCount(), data.RecordCount());
    // Both files read whole, each in one read: a record at a time would be thousands of reads.
    const std::string list_bytes = list.ReadAll();
    const std::string data_bytes = data.ReadAll();
    // The lot ID that begins record n (NULs past the end of the bytes read).
    auto id_of = [](const std::string& bytes, int length, int64_t n) {
        std::string id(8, '\0');
        // Records are numbered from 1; an offset past the bytes read leaves the ID as NULs, which
        // become blanks and are skipped below.
        const size_t at = static_cast<size_t>(n - 1) * static_cast<size_t>(length);
        if (at < bytes.size()) bytes.copy(id.data(), std::min<size_t>(8, static_cast<size_t>(length)), at);
        return NulsToSpaces(id);
    };
    const std::string blanks(8, ' ');
    for (int64_t n = 1; n <= entries; ++n) {
        const std::string listed = id_of(list_bytes, kLotListFile.length, n);
        // Blank or NUL entries are unused list slots.
        if (listed == blanks) continue;
        const std::string stored = id_of(data_bytes, kLotDataFile.length, n);
        // A lot record with no ID of its own is taken as it is, so only two different non-blank
        // IDs are a mismatch.
        if (stored == blanks || stored == listed) continue;
        return "Err....Lot list entry " + std::to_string(n) + " (LOTLIST.DAT) names lot " + TrimBoth(listed) +
               ", but lot record " + std::to_string(n) + " (LOTDATA.DAT) is lot " + TrimBoth(stored) +
               "....Nothing was written. Have the lot list repaired, then close the period again !!";
    }
    return "";
}

const char* PeriodCheckMessage(PeriodCheck check) {
    switch (check) {
        case PeriodCheck::DaysNotUpdated: return "YOU CAN'T FORWARD BALANCE....SOME DAYS NOT UPDATED";
        case PeriodCheck::StartsTooEarly: return "You CANNOT start new billing period prior to end of current period!!!";
        case PeriodCheck::EndNotValid:
            return "The ending date of the next billing period must be a date on or after its starting date.";
        case PeriodCheck::Ok: break;
    }
    return "";
}

PeriodCheck CheckNewPeriod(const std::string& folder, const std::string& new_start, const std::string& new_end) {
    const DateMaster dates = ReadDateMaster(folder, Access::Read);
    const int16_t start_day = DayNumberLenient(dates.period_start);
    const int16_t end_day = DayNumberLenient(dates.period_end);
    // The calendar check comes first, so a period with days not updated is refused whatever new
    // dates were typed.
    if (!PeriodDaysUpdated(folder, start_day, end_day)) return PeriodCheck::DaysNotUpdated;
    if (StartsBeforeEnd(new_start, dates)) return PeriodCheck::StartsTooEarly;
    // An empty or malformed new end fails RealDate before any day numbers are compared.
    if (!RealDate(new_end) || DayNumberLenient(new_end) < DayNumberLenient(new_start)) return PeriodCheck::EndNotValid;
    return PeriodCheck::Ok;
}

PeriodCheck CheckNewStart(const std::string& folder, const std::string& new_start) {
    return StartsBeforeEnd(new_start, ReadDateMaster(folder, Access::Read)) ? PeriodCheck::StartsTooEarly
                                                                            : PeriodCheck::Ok;
}

}  // namespace corvane
