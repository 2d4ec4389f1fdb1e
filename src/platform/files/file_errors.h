#pragma once
// The run-time error for a failed system call on a file, as the original runtime numbered
// them: 53 file not found, 76 path not found, 70 permission denied, 61 disk full and so on.
#include <string>

namespace corvane {

// After a failed open (or rename, unlink) of path.
[[noreturn]] void RaiseOpenError(int errno_value, const std::string& path);

// After a failed read or write of an open file.
[[noreturn]] void RaiseIoError(int errno_value);

}  // namespace corvane
