#pragma once
// Where a payment's date falls against the billing period DATEMAST.DAT holds: a date before the
// period's start is refused; a date within it posts to the current period's element of the
// received triples, one after its end to the element carried to the following period. The Ok
// and the Save each go by the period as it stands when they run, so that a program kept open
// while another workstation closes the period posts to the period a program started then would.
#include <cstddef>
#include <string>

#include "common/settings/date_master.h"

namespace corvane {

// The date class of a payment dated `date_paid` (its text as typed), by the period of `dates`.
enum class DateClass {
    Within = 1,  // within the billing period
    After = 2,   // after its end
    Before = 3,  // before its start: refused
};
DateClass PaymentDateClass(const std::string& date_paid, const DateMaster& dates);

// The element of a received triple that a payment of date class `date_class` adds to.
size_t ReceivedSlot(DateClass date_class);

// The refusal of a date before the period's start, in the program's own words.
inline constexpr const char* kDatePriorPrompt = "REFUSED....Date is PRIOR to the start of this billing period!!!";
inline constexpr const char* kDateErrorTitle = "DATE ERROR";
inline constexpr int kDateErrorStyle = 256;  // OK button, no icon, the second button the default

// DATEMAST.DAT as it stands, read without creating it.
DateMaster PeriodAsStored(const std::string& folder);

}  // namespace corvane
