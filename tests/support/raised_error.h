#pragma once
// The run-time error number that a piece of code raises, 0 when it raises none.
#include <functional>

#include "platform/runtime/runtime_error.h"

namespace corvane::testing {

inline int RaisedError(const std::function<void()>& code) {
    try {
        code();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace corvane::testing
