/*
 * Classes a payment's typed date against the stored billing period, and maps the class to the
 * received triple's element it posts to.
 */
#include "acctpayments_core/payment_period.h"

#include "common/text/lenient_dates.h"

namespace corvane {

DateClass PaymentDateClass(const std::string& date_paid, const DateMaster& dates) {
    const int16_t paid = DayNumberLenient(date_paid);
    if (paid < DayNumberLenient(dates.period_start)) return DateClass::Before;
    // Both ends of the period count as Within; only a day after period_end is After.
    return paid > DayNumberLenient(dates.period_end) ? DateClass::After : DateClass::Within;
}

size_t ReceivedSlot(DateClass date_class) { return date_class == DateClass::After ? 1 : 0; }

DateMaster PeriodAsStored(const std::string& folder) { return ReadDateMaster(folder, Access::Read); }

}  // namespace corvane
