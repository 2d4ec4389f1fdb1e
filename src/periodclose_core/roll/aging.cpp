/*
 * Ages one balance; each sum is widened to 64 bits before CLng narrows it back to Long.
 */
#include "periodclose_core/roll/aging.h"

#include "platform/runtime/conversions.h"

namespace corvane {

AgingBuckets AgeBalance(AgingBuckets b, int32_t opening, int32_t closing) {
    if (CLng(int64_t{b.newest} + b.previous + b.older) != opening)
        b.newest = CLng(int64_t{opening} - b.previous - b.older);
    if (b.newest < 0) b.newest = 0;
    b.older = CLng(int64_t{b.older} + b.previous);
    b.previous = b.newest;
    if (b.older < 0) {
        b.previous = CLng(int64_t{b.previous} + b.older);
        b.older = 0;
    }
    if (b.previous < 0) {
        closing = CLng(int64_t{closing} + b.previous);
        b.previous = 0;
    }
    // Example: buckets 100/50/0 with opening 150 and closing 200 age to previous 100, older 50 and
    // newest 200-100-50 = 50.
    b.newest = CLng(int64_t{closing} - b.previous - b.older);
    if (b.newest < 0) b.newest = 0;
    return b;
}

}  // namespace corvane
