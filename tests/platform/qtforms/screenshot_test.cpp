// The sample screen rendered offscreen: labels, text boxes and option buttons come out as
// readable text on the window (the tools/screens images are reviewed by eye as well).
#include <gtest/gtest.h>

#include <QImage>

#include "platform/forms/sample_fixture.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/qtforms/run_program.h"
#include "qt_app.h"

namespace corvane::sample {
namespace {

TEST(Screenshot, TheSampleScreenShowsItsTexts) {
    TestQtApp();
    std::string folder = MakeSampleFolder("screenshot");
    Application app;
    app.SetDataFolder(folder);
    QtBackend backend(app);
    SampleProgram program(app);
    program.Start();
    std::string path = folder + "entry.png";
    ASSERT_TRUE(SaveFormImage(backend, program.frmEntry, path));
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    QWidget* window = backend.WindowOf(program.frmEntry);
    EXPECT_GE(image.width(), 640);
    for (Control* c : std::initializer_list<Control*>{&program.frmEntry.lblNum, &program.frmEntry.txtNum,
                                                       &program.frmEntry.optYes, &program.frmEntry.optNo,
                                                       &program.frmEntry.CSDate}) {
        EXPECT_GT(DarkPixels(image, window, backend.WidgetOf(*c)), 40) << c->name();
    }
    // A label without a caption draws nothing.
    EXPECT_EQ(DarkPixels(image, window, backend.WidgetOf(program.frmEntry.lblAcid)), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvane::sample
