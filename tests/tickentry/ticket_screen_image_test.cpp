// The ticket screen in Qt windows, a ticket half entered through the real widgets, saved as a
// PNG (build/tests/tickentry/ticket-half-entered.png, for review) on a screen of 1280 x 1024:
// every field shows its whole text and every caption is drawn.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/qtforms/offscreen_screen.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/qtforms/qt_driver.h"
#include "platform/qtforms/qt_msgbox.h"
#include "platform/qtforms/run_program.h"
#include "platform/qtforms/qt_app.h"
#include "tickentry_fixture.h"

namespace corvane::testing {
namespace {

// The Qt application of this test process, on an offscreen screen of the size the demo runs on.
void UseDemoScreen() {
    ASSERT_TRUE(UseOffscreenScreen(1280, 1024));
    TestQtApp();
    DropScreenDescription();
}

TEST_F(TickEntryTest, AHalfEnteredTicketIsReadableOnTheScreen) {
    UseDemoScreen();
    BuildScenarioYard(yard);
    QtBackend backend(app);
    backend.SetQuitWhenFinished(false);
    QtMessageBoxes boxes(app);
    QtDriver qt(app, backend, boxes);
    std::ifstream script(std::string(CORVANE_SOURCE_DIR) + "/tests/tickentry/scenarios/half_entered.scn");
    std::ostringstream out;
    ASSERT_TRUE(RunScenario(qt, script, out, [this] { program.Start(); }, false)) << out.str();

    const std::string path = std::string(CORVANE_BINARY_DIR) + "/tests/tickentry/ticket-half-entered.png";
    ASSERT_TRUE(SaveFormImage(backend, screen, path));
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    QWidget* window = backend.WindowOf(screen);
    for (Control* c : screen.controls()) {
        if (!c->IsShown()) continue;
        QWidget* w = backend.WidgetOf(*c);
        ASSERT_NE(w, nullptr) << c->name();
        if (auto* edit = dynamic_cast<QLineEdit*>(w)) {
            const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
            EXPECT_GT(edit->width(), needed + 4) << c->name() << " shows \"" << edit->text().toStdString() << "\"";
        } else if (c->kind() == ControlKind::Label && !c->DisplayText().empty() &&
                   c->DisplayText().find_first_not_of(' ') != std::string::npos) {
            EXPECT_GT(DarkPixels(image, window, w), 20) << c->name();
        }
    }
}

}  // namespace
}  // namespace corvane::testing
