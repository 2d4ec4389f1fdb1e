// The preview of a report in the Qt windows, its second page shown, saved as a PNG
// (build/tests/tickreport/report-preview.png, for review) on a screen of 1280 x 1024: the page
// is drawn with its text, and the buttons and the clock below it.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <sstream>

#include "platform/forms/scenario.h"
#include "platform/qtforms/offscreen_screen.h"
#include "platform/qtforms/qt_app.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/qtforms/qt_driver.h"
#include "platform/qtforms/qt_msgbox.h"
#include "platform/qtforms/run_program.h"
#include "screen_fixture.h"

namespace corvane::testing {
namespace {

class PreviewImageTest : public ScreenTest {
protected:
    PreviewImageTest() { BuildReportYard(yard); }
};

TEST_F(PreviewImageTest, TheSecondPageOfAReportIsReadable) {
    ASSERT_TRUE(UseOffscreenScreen(1280, 1024));
    TestQtApp();
    DropScreenDescription();
    QtBackend backend(app);
    backend.SetQuitWhenFinished(false);
    QtMessageBoxes boxes(app);
    QtDriver qt(app, backend, boxes);
    std::ifstream script(std::string(CORVANE_SOURCE_DIR) + "/tests/tickreport/scenarios/preview_page2.scn");
    std::ostringstream out;
    ASSERT_TRUE(RunScenario(qt, script, out, [this] { program.Start(); }, false)) << out.str();

    FrmReport& report = program.REPORT;
    const std::string path = std::string(CORVANE_BINARY_DIR) + "/tests/tickreport/report-preview.png";
    ASSERT_TRUE(SaveFormImage(backend, report, path));
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    QWidget* window = backend.WindowOf(report);
    QWidget* view = backend.WidgetOf(report.vsPrinter1);
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->width(), 1000);
    EXPECT_GT(view->height(), 600);
    EXPECT_GT(DarkPixels(image, window, view), 2000);  // the page's lines are drawn
    for (Control* button : {static_cast<Control*>(&report.SSCommand2), static_cast<Control*>(&report.SSCommand3),
                            static_cast<Control*>(&report.SSCommand7)}) {
        QWidget* w = backend.WidgetOf(*button);
        ASSERT_NE(w, nullptr);
        EXPECT_GT(DarkPixels(image, window, w), 20) << button->name();
    }
}

}  // namespace
}  // namespace corvane::testing
