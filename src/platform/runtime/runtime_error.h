#pragma once
// Run-time errors as the original language runtime raised them: a number and a description.
// Only the runtime layer (file I/O, checked conversions and arithmetic, subscripts) throws them;
// the error trap and the error-action table decide what happens next.
#include <stdexcept>
#include <string>

namespace corvane {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, std::string description);
    explicit RuntimeError(int number);  // with the runtime's standard description
    int number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }

private:
    int number_;
    std::string description_;
};

// The runtime's own description of an error number ("Overflow", "File not found", ...);
// empty for numbers the runtime does not name.
std::string StandardErrorDescription(int number);

[[noreturn]] void Raise(int number);

// Common error numbers.
namespace err {
inline constexpr int IllegalFunctionCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int BadRecordNumber = 63;
inline constexpr int BadFileName = 64;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathNotFound = 76;
inline constexpr int PrinterError = 482;
}  // namespace err

}  // namespace corvane
