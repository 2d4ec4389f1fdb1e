/*
 * Gives the current local date and time: a function installed with SetClock answers while it is
 * non-empty, otherwise the system clock read through localtime_r. Now, Today and TimeText all go
 * through that one choice.
 */
#include "platform/runtime/clock.h"

#include <cstdio>
#include <ctime>

namespace corvane {
namespace {

std::function<LocalDateTime()>& Clock() {
    static std::function<LocalDateTime()> clock;
    return clock;
}

LocalDateTime SystemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

LocalDateTime Now() { return Clock() ? Clock()() : SystemNow(); }
CivilDate Today() { return Now().date; }

std::string TimeText() {
    const LocalDateTime now = Now();
    char text[16];
    // Taking each field modulo 100 keeps the text within the 16-byte buffer.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour % 100, now.minute % 100, now.second % 100);
    return text;
}

void SetClock(std::function<LocalDateTime()> clock) { Clock() = std::move(clock); }

}  // namespace corvane
