/*
 * Runs a private Xvfb server for one test and drives a program's windows on it through one
 * connection opened by the constructor. Windows are found among the root's direct children by
 * their _NET_WM_PID property and title, and the waits poll that search until the focus or the
 * window's absence shows. Keys go as synthetic press and release events to whichever window holds
 * the focus, so a caller waits for focus before typing.
 */
#include "faults/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <thread>

#include "faults/tied_process.h"
#include "support/hang_guard.h"

namespace corvane::faults {
namespace {

using Clock = std::chrono::steady_clock;

// Until `done` holds or `seconds` have passed, looking every 20 ms.
template <typename Done>
bool WaitUntil(double seconds, Done done) {
    // With 0.05 seconds, done is asked near 0, 20, 40 and 60 ms before false comes back; a
    // condition already true returns true even with 0 seconds.
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The display number the server writes to `fd` once it takes connections ("N\n").
std::string ReadDisplayNumber(int fd, double seconds) {
    std::string number;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        pollfd ready{fd, POLLIN, 0};
        // The 100 ms poll lets the deadline be checked again while the server is silent; a failed
        // or interrupted poll is simply tried again.
        if (::poll(&ready, 1, 100) <= 0) continue;
        char c;
        // One byte at a time, so nothing past the newline is taken: the bytes 9, 9 and a newline
        // give "99", while end of file or a read error gives the empty string.
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (c == '\n') return number;
        number += c;
    }
    return "";
}

// A window that went between two requests about it (a message box closed meanwhile) is an
// error of the request, not of the test: the default handler would end the test's process.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

PrivateDisplay::PrivateDisplay() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        error_ = "cannot make a pipe for the X server's display number";
        return;
    }
    // The pipe's write end goes to the server's start along with -displayfd 3; the copy here is
    // closed next so that a server ending without a word makes the read see the pipe's end instead
    // of waiting out the guard.
    server_ = StartTiedProcess({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
                               EnvironmentWithout({}), "", ends[1]);
    ::close(ends[1]);
    if (server_ < 0) {
        ::close(ends[0]);
        error_ = "cannot start Xvfb";
        return;
    }
    const std::string number = ReadDisplayNumber(ends[0], testing::kHangGuard.count());
    ::close(ends[0]);
    if (number.empty()) {
        error_ = "Xvfb did not say its display number (bash scripts/setup.sh installs it)";
        return;
    }
    name_ = ":" + number;
    // Set for the whole process before connecting, so an error of any later request is returned
    // and ignored.
    XSetErrorHandler(IgnoreError);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) error_ = "cannot connect to the private display " + name_;
}

PrivateDisplay::~PrivateDisplay() {
    if (display_) XCloseDisplay(display_);
    // SIGTERM, then a wait retried through interruptions, so the server is reaped before the
    // object goes.
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        int status = 0;
        while (::waitpid(server_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

unsigned long PrivateDisplay::FindWindow(pid_t pid, const std::string& title) {
    const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // Only top-level windows, the root's direct children, are searched; a failed query counts as
    // none found.
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* value = nullptr;
        // Xlib hands format-32 property data back as longs, hence the unsigned long read of the
        // single item.
        const bool of_pid = XGetWindowProperty(display_, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                                               &items, &left, &value) == Success &&
                            value && items == 1 && format == 32 && *reinterpret_cast<unsigned long*>(value) ==
                                                                        static_cast<unsigned long>(pid);
        if (value) XFree(value);
        char* name = nullptr;
        if (of_pid && XFetchName(display_, children[i], &name) && name) {
            if (title == name) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

bool PrivateDisplay::WaitForFocus(pid_t pid, const std::string& title, double seconds) {
    // The window is looked up afresh on each try, since it may not exist at the first.
    return WaitUntil(seconds, [&] {
        const Window window = FindWindow(pid, title);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        return window != 0 && focus == window;
    });
}

bool PrivateDisplay::WaitForNoWindow(pid_t pid, const std::string& title, double seconds) {
    return WaitUntil(seconds, [&] { return FindWindow(pid, title) == 0; });
}

void PrivateDisplay::SendKey(unsigned long keysym, unsigned int state) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    XKeyEvent key{};
    key.display = display_;
    key.window = focus;
    key.root = DefaultRootWindow(display_);
    key.subwindow = None;
    key.time = CurrentTime;
    key.x = key.y = key.x_root = key.y_root = 1;
    key.same_screen = True;
    key.state = state;
    key.keycode = XKeysymToKeycode(display_, keysym);
    key.type = KeyPress;
    // Press then release with the same fields, to the focus window with propagation; XFlush pushes
    // both out, as nothing later here waits on a reply. A keysym with no key on this display gives
    // keycode 0.
    XSendEvent(display_, focus, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
    key.type = KeyRelease;
    XSendEvent(display_, focus, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
    XFlush(display_);
}

void PrivateDisplay::Type(const std::string& text) {
    for (const char c : text) {
        // A printable ASCII character's key symbol is its code; a capital letter is its key with Shift.
        const unsigned char code = static_cast<unsigned char>(c);
        SendKey(code, std::isupper(code) ? ShiftMask : 0);
    }
}

void PrivateDisplay::Press(const std::string& key, bool alt) {
    // An unknown name gives NoSymbol; Alt travels as Mod1Mask.
    SendKey(XStringToKeysym(key.c_str()), alt ? Mod1Mask : 0);
}

}  // namespace corvane::faults
