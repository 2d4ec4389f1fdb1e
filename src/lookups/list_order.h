#pragma once
// The order of the commodity pick lists, character 3 of SYSTEM.DAT record 1.
#include <string>

namespace corvane {

// 'L' by ID, 'N' by the number the ID begins with, 'D' by description. Any other value, and a
// SYSTEM.DAT that cannot be read after the error trap let the load go on, gives 'L'.
// Guarded by the error trap.
char ReadListOrderFlag(const std::string& folder);

}  // namespace corvane
