#pragma once
// Today's date and the time of day, from the local clock. Tests and the scenario runner fix
// the clock so that printed dates and times are known.
#include <functional>
#include <string>

#include "platform/runtime/date_text.h"

namespace corvane {

struct LocalDateTime {
    CivilDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalDateTime Now();
CivilDate Today();
// The time of day as "HH:MM:SS", 24-hour clock.
std::string TimeText();

// Replaces the local clock (an empty function restores it).
void SetClock(std::function<LocalDateTime()> clock);

}  // namespace corvane
