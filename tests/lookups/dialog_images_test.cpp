// The calendar picker and the printer selection rendered through the Qt windows, as a person
// sees them: every caption, list and box comes out as readable marks. The images are left in
// the build folder (lookups-screens/) for review by eye.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "asking_fixture.h"
#include "platform/qtforms/qt_app.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/qtforms/run_program.h"

namespace corvane::asking {
namespace {

class DialogImages : public AskingTest<PeriodClose> {
protected:
    DialogImages() : shots(std::string(CORVANE_BINARY_DIR) + "/lookups-screens/") {
        TestQtApp();
        std::filesystem::create_directories(shots);
        yard.Dates("11-30-10", "11-16-10", "11-30-10");
        yard.DefaultPrinter("HP-LaserJet", 1);
    }

    // Saves the form's window and checks that each control shows something (a one-character
    // caption such as "<" makes about a dozen dark pixels).
    void ExpectReadable(QtBackend& backend, const Form& form, const std::string& file,
                        std::initializer_list<const Control*> controls) {
        const std::string path = shots + file;
        ASSERT_TRUE(SaveFormImage(backend, form, path));
        QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull());
        // A maximised form fills the screen; a dialog (the picker) takes the size of its controls.
        if (form.Maximized()) {
            EXPECT_GE(image.width(), 640);
        }
        QWidget* window = backend.WindowOf(form);
        for (const Control* c : controls) EXPECT_GT(DarkPixels(image, window, backend.WidgetOf(*c)), 8) << c->name();
    }

    std::string shots;
};

TEST_F(DialogImages, TheCalendarPickerAndThePrinterSelectionCanBeRead) {
    QtBackend backend(app);
    PeriodClose& p = Start();
    app.UserClick(p.screen.SSCommand3);
    ASSERT_TRUE(p.Calendar.IsVisible());
    ExpectReadable(backend, p.Calendar, "calendar.png",
                   {&p.Calendar.Combo1, &p.Calendar.Text1, &p.Calendar.SSCommand2, &p.Calendar.SSCommand3,
                    &p.Calendar.CSCalendar1, &p.Calendar.cmdExit});
    app.UserClick(p.Calendar.cmdExit);

    app.UserClick(p.screen.SSPrint);
    ASSERT_TRUE(p.frmPrt84.IsVisible());
    app.RunEvent([&] { p.frmPrt84.Combo1.UserChoose(2); });
    ExpectReadable(backend, p.frmPrt84, "printer.png",
                   {&p.frmPrt84.Label3, &p.frmPrt84.Label1, &p.frmPrt84.Combo1, &p.frmPrt84.Label2,
                    &p.frmPrt84.txtPntr, &p.frmPrt84.cmdExit});
    EXPECT_EQ(p.screen.txtPntr.Text(), "Okidata-320");
}

}  // namespace
}  // namespace corvane::asking
