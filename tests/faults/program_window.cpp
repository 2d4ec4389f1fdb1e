/*
 * Starts a program's real file from a folder as a child process tied to the test, shown on a
 * private X display and logging beside that folder, either run at once (with an optional write
 * fault) or held until Resume. WaitForEnd reaps it and keeps its status, and the destructor kills
 * and reaps any program not yet reaped. KeysUpToTheSave drives the vendor window by keystrokes up
 * to just before a Save.
 */
#include "faults/program_window.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "faults/tied_process.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

// This process's environment for a program shown on `display`, with the write fault `fault`.
std::vector<std::string> WindowEnvironment(const PrivateDisplay& display, const std::string& fault) {
    // The variables are removed before being pushed again, so the program sees only the values set
    // here; the fault variable is set only when a fault is given.
    std::vector<std::string> env = EnvironmentWithout({"DISPLAY", "QT_QPA_PLATFORM", "CORVANE_WRITE_FAULT"});
    env.push_back("DISPLAY=" + display.name());
    env.push_back("QT_QPA_PLATFORM=xcb");
    if (!fault.empty()) env.push_back("CORVANE_WRITE_FAULT=" + fault);
#ifdef __SANITIZE_ADDRESS__
    // Qt's X platform reads the keyboard's names with strndup over buffers that hold no NUL
    // (libxkbcommon-x11), which strict string checks report; the rest of the checks stay.
    const char* options = std::getenv("ASAN_OPTIONS");
    // Any inherited ASAN_OPTIONS entry is replaced by one that keeps its options and adds
    // strict_string_checks=0.
    std::erase_if(env, [](const std::string& var) { return var.rfind("ASAN_OPTIONS=", 0) == 0; });
    env.push_back(std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : "") +
                  "strict_string_checks=0");
#endif
    return env;
}

// Trailing slashes are trimmed before ".log" is added: "/tmp/yard/" gives "/tmp/yard.log", a file
// beside the folder, so the folder's own bytes are left unchanged.
std::string LogOf(const std::string& folder) { return folder.substr(0, folder.find_last_not_of('/') + 1) + ".log"; }

}  // namespace

ProgramWindow::ProgramWindow(const PrivateDisplay& display, const std::string& folder, const std::string& fault,
                             const std::string& program)
    : log_(LogOf(folder)) {
    pid_ = StartTiedProcess({folder + program}, WindowEnvironment(display, fault), log_);
}

ProgramWindow::ProgramWindow(const PrivateDisplay& display, const std::string& folder, const Held& held,
                             const std::string& program)
    : log_(LogOf(folder)) {
    // Started held with the given working directory; it runs only after Resume.
    pid_ = StartHeldProcess({folder + program}, WindowEnvironment(display, ""), log_, held.cwd);
}

ProgramWindow::~ProgramWindow() {
    // A program not yet reaped by WaitForEnd is killed and reaped, so none outlives the test.
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
    }
}

bool ProgramWindow::Resume() { return pid_ > 0 && ResumeHeldProcess(pid_); }

std::string ProgramWindow::Log() const { return testing::ReadBytes(log_); }

bool ProgramWindow::WaitForEnd(double seconds, int& status) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Polls every 20 ms until the program is reaped or the time is up; once reaped, later calls
    // return the kept status at once.
    while (!ended_ && std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
            ended_ = true;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    status = status_;
    return ended_;
}

std::string EndedBy(int status) {
    if (WIFSIGNALED(status)) return std::string("signal ") + ::strsignal(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

// Returns "" once "NEW VENDOR" is typed with the Save not yet pressed, or else what failed with
// the program's log.
std::string KeysUpToTheSave(PrivateDisplay& display, ProgramWindow& program) {
    if (!display.WaitForFocus(program.pid(), kVendorWindow, kWaitSeconds))
        return "the vendor window did not come up:\n" + program.Log();
    display.Type("NEWV");
    display.Press("Return");
    if (!display.WaitForFocus(program.pid(), kNotOnFile, kWaitSeconds))
        return "no message box took the vendor as new:\n" + program.Log();
    display.Press("Return");
    // Waiting for the box to close as well as for the window's focus makes sure the name typed
    // next goes to the vendor window.
    if (!display.WaitForNoWindow(program.pid(), kNotOnFile, kWaitSeconds) ||
        !display.WaitForFocus(program.pid(), kVendorWindow, kWaitSeconds))
        return "the message box did not give the vendor window the keyboard back:\n" + program.Log();
    display.Type("NEW VENDOR");
    return "";
}

}  // namespace corvane::faults
