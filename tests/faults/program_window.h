#pragma once
// A program in its real window on a private X display (x_display.h), as the tests that drive one
// by keyboard start it, and the vendor screen's keys up to a save.
#include <sys/types.h>

#include <string>

#include "faults/x_display.h"
#include "support/hang_guard.h"

namespace corvane::faults {

inline constexpr const char* kVendorWindow = "EDIT COMMODITY VENDORS";
// The message box that takes an ID not on file as a new vendor.
inline constexpr const char* kNotOnFile = "VENDORS ON FILE";
// A start, a window, a message box or the program's end is waited for this long at most: a hang
// guard (the sanitizer build is many times slower, and the machine may be busy).
inline constexpr double kWaitSeconds = testing::kHangGuard.count();

// A program in its folder (vendormaint by default) in a window on the private display, started on
// `folder` with the write fault `fault` ("" for none); killed at the end of the test if it is still
// running.
class ProgramWindow {
public:
    ProgramWindow(const PrivateDisplay& display, const std::string& folder, const std::string& fault,
                  const std::string& program = "vendormaint");
    // Started from the folder `cwd` (as from a shell there) and held by the system once it is
    // loaded, before it does anything, until Resume(): held when the constructor returns.
    struct Held {
        std::string cwd;
    };
    ProgramWindow(const PrivateDisplay& display, const std::string& folder, const Held& held,
                  const std::string& program = "vendormaint");
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    pid_t pid() const { return pid_; }
    // Lets a held program go on: false where it was not held.
    bool Resume();
    // What the program printed (Qt's warnings, a crash).
    std::string Log() const;

    // Waits up to `seconds` for the program to end: true when it has, with its wait status.
    bool WaitForEnd(double seconds, int& status);

private:
    std::string log_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

// How a program ended, by its wait status.
std::string EndedBy(int status);

// The clerk's keys up to the Save: a vendor ID not on file, Enter, the message box that takes it
// as new answered with Enter, the vendor's name. Empty when every window came as it should.
std::string KeysUpToTheSave(PrivateDisplay& display, ProgramWindow& program);

}  // namespace corvane::faults
