// The runtime's number reading: the leading-number reading (Val) and the strict one (CDbl) of
// any text, and the print form of what they read. A number that reads at all reads back from
// its own print form to the same value (to the 15 digits the print form keeps).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_input.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/runtime_error.h"

namespace {

void CheckPrintForm(double v) {
    if (!std::isfinite(v)) std::abort();  // both readings refuse what is beyond the range
    double back = corvane::Val(corvane::Str(v));
    if (v == 0 ? back != 0 : std::fabs(back - v) > std::fabs(v) * 1e-14) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        CheckPrintForm(corvane::Val(text));
    } catch (const corvane::RuntimeError& e) {
        if (e.number() != 6) std::abort();  // overflow is the only error of Val
    }
    try {
        CheckPrintForm(corvane::CDbl(text));
    } catch (const corvane::RuntimeError& e) {
        if (e.number() != 6 && e.number() != 13) std::abort();
    }
    return 0;
}
