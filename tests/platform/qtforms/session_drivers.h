#pragma once
// The two drivers a session test runs one clerk's session through, headless and in the real Qt
// windows, and the check that both gave the same event log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/driver.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/qtforms/qt_driver.h"
#include "platform/qtforms/qt_msgbox.h"

namespace corvane {

struct HeadlessSession {
    explicit HeadlessSession(Application& app) : d(app) {}
    Driver& driver() { return d; }
    HeadlessDriver d;
};

struct QtWindowsSession {
    explicit QtWindowsSession(Application& app) : backend(app), boxes(app), d(app, backend, boxes) {
        backend.SetQuitWhenFinished(false);
    }
    Driver& driver() { return d; }
    QtBackend backend;
    QtMessageBoxes boxes;
    QtDriver d;
};

// The two logs line by line; the first difference fails the test.
inline void ExpectSameLog(const std::vector<std::string>& headless, const std::vector<std::string>& qt) {
    for (size_t i = 0; i < std::max(headless.size(), qt.size()); ++i) {
        ASSERT_EQ(i < headless.size() ? headless[i] : "(end)", i < qt.size() ? qt[i] : "(end)")
            << "first difference at line " << i;
    }
}

}  // namespace corvane
