#pragma once
// A private X display for the tests that drive a program in its real window: an Xvfb server of
// the test's own, on a display number the server picks itself (-displayfd), so that tests running
// at the same time never meet; and the keys a clerk types, sent to the window that has the
// keyboard focus, which the program's toolkit takes as it takes a keyboard's.
#include <sys/types.h>

#include <string>

typedef struct _XDisplay Display;

namespace corvane::faults {

class PrivateDisplay {
public:
    PrivateDisplay();   // starts the server and connects to it; error() says why not
    ~PrivateDisplay();  // disconnects, ends the server and waits for it
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& error() const { return error_; }
    // ":N", the value of DISPLAY for a program shown on it.
    const std::string& name() const { return name_; }

    // Waits up to `seconds` until a shown window of process `pid` titled `title` has the
    // keyboard focus: true when it has.
    bool WaitForFocus(pid_t pid, const std::string& title, double seconds);
    // Waits up to `seconds` until process `pid` shows no window titled `title`.
    bool WaitForNoWindow(pid_t pid, const std::string& title, double seconds);

    // Types `text` (letters, digits and blanks) into the window that has the focus, a key at a time.
    void Type(const std::string& text);
    // Presses and lets go of one key, named as X names it ("Return", "s"), with Alt held or not.
    void Press(const std::string& key, bool alt = false);

private:
    unsigned long FindWindow(pid_t pid, const std::string& title);  // 0 when none is shown
    void SendKey(unsigned long keysym, unsigned int state);

    std::string error_;
    std::string name_;
    pid_t server_ = -1;
    Display* display_ = nullptr;
};

}  // namespace corvane::faults
