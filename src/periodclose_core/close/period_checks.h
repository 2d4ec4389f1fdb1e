#pragma once
// The checks a period close makes before it writes anything, and the dates it works with: a
// date box's text ("MM/DD/YYYY" as the boxes read back) as "MM-DD-YY", every day of the current
// period updated in the day calendar, the new period starting no earlier than the current one
// ends and ending no earlier than it starts.
#include <cstdint>
#include <string>

namespace corvane {

// Characters 1-2, 4-5 and 9-10 of a date box's text joined with "-".
std::string PeriodDateFromBox(const std::string& box_text);

// Whether CALENDAR.DAT holds every day from first_day to last_day (day numbers) as updated:
// its own date "MM-DD-YY" followed by "Y". Read only; the first day that differs stops the
// check.
bool PeriodDaysUpdated(const std::string& data_folder, int16_t first_day, int16_t last_day);

enum class PeriodCheck {
    Ok,
    DaysNotUpdated,   // a day of the current period is not updated
    StartsTooEarly,   // the new start lies before the current end
    EndNotValid,      // the new end is empty, not a date, or before the new start
};

// The message box text of a refusal (title "Program Error", critical icon).
const char* PeriodCheckMessage(PeriodCheck check);
inline constexpr const char* kProgramErrorTitle = "Program Error";

// The first LOTLIST.DAT entry that names a LOTDATA.DAT record holding another lot's ID, as the
// refusal's text naming the entry, both IDs and both files; "" when there is none. The close
// bills and rolls the record an entry names, so such an entry would bill one lot under another's
// ID and leave the other lot unbilled. Entries of 8 blanks or 8 NULs are skipped, as the close
// skips them; so are lot records whose own ID is blank or NULs (and entries past the end of
// LOTDATA.DAT, which read as such), which the close takes as they are. NULs compare as blanks.
// Read only.
std::string LotListMismatch(const std::string& data_folder);

// The checks in their order, the current period read from DATEMAST.DAT; new_start and new_end
// as "MM-DD-YY".
PeriodCheck CheckNewPeriod(const std::string& data_folder, const std::string& new_start, const std::string& new_end);

// The new period's start against the current period as DATEMAST.DAT holds it now: StartsTooEarly
// where it starts before that period's end. A close makes it again under its holds, where another
// close of the same period may have ended since its first check.
PeriodCheck CheckNewStart(const std::string& data_folder, const std::string& new_start);

}  // namespace corvane
