// Every registered program's start form, shown in Qt windows on the demo yard on a screen of
// the size the test runs with (--screen=WxH; CTest runs it at 1024 x 768 and 1920 x 1080):
// the window lies on the screen, every control lies inside the window and inside the frame it
// sits in, every caption fits its control, and a form with room to spare draws larger than
// its design. A program whose start-up ends on the demo yard is checked in its design state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <cctype>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/program.h"
#include "platform/qtforms/offscreen_screen.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"
#include "support/demo_yard.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

std::string Where(const QRect& r) {
    std::ostringstream out;
    out << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
    return out.str();
}

QString Shown(QString text) {
    text.remove(QRegularExpression("&(?!&)"));  // an accelerator's mark is not drawn
    while (text.endsWith(' ')) text.chop(1);     // trailing blanks may be cut
    return text;
}

// What does not fit of a control's caption in its widget; empty when it fits.
std::string CaptionProblem(QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    int needed = 0;
    int room = w->width();
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        text = Shown(label->text());
        if (text.isEmpty()) return "";
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) <= label->height()) return "";
            return "the wrapped caption needs " + std::to_string(label->heightForWidth(label->width())) +
                   " pixels of height, has " + std::to_string(label->height());
        }
        needed = fm.horizontalAdvance(text);
        room = label->contentsRect().width();
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        text = Shown(button->text());
        needed = fm.horizontalAdvance(text) + (button->icon().isNull() ? 0 : button->iconSize().width() + 4) + 6;
    } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
        text = option->text();
        needed = option->sizeHint().width();
    } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        text = frame->title();
        if (text.isEmpty()) return "";
        needed = fm.horizontalAdvance(Shown(text)) + 8;
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        text = edit->text();
        needed = fm.horizontalAdvance(text) + 4;
    } else {
        return "";
    }
    if (needed <= room) return "";
    return "\"" + text.toStdString() + "\" needs " + std::to_string(needed) + " pixels, has " + std::to_string(room);
}

class StartForm : public ::testing::TestWithParam<std::string> {};

TEST_P(StartForm, FitsTheScreen) {
    const std::string name = GetParam();
    TempFolder folder;
    WriteDemoYard(folder.path(), 1, YardSize::Small);
    SetProgramName(name);
    Application app;
    app.SetDataFolder(folder.path());
    QtBackend backend(app);
    backend.SetQuitWhenFinished(false);
    ScopedRecordingMessageBoxes boxes;  // every box answered with its first button
    std::unique_ptr<Program> program = CreateProgram(name, app);
    ASSERT_TRUE(program);
    try {
        program->Start();
        backend.RethrowPending();
    } catch (const std::exception& e) {
        std::cout << name << ": the start-up ended on the demo yard (" << e.what() << "); its design is checked\n";
    }
    Form& form = program->StartupForm();
    if (!backend.WindowOf(form) || !backend.WindowOf(form)->isVisible()) backend.FormShown(form);
    QWidget* window = backend.WindowOf(form);
    ASSERT_NE(window, nullptr);
    // The layouts are laid out from the event loop, as they are on a display.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();

    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->geometry()))
        << form.name() << " is " << Where(window->geometry()) << " on a screen of " << Where(screen);
    int checked = 0;
    for (Control* c : form.controls()) {
        QWidget* w = backend.WidgetOf(*c);
        if (!w || !w->isVisibleTo(window)) continue;
        ++checked;
        for (QWidget* inner = w; inner != window; inner = inner->parentWidget()) {
            QWidget* outer = inner->parentWidget();
            EXPECT_TRUE(outer->rect().contains(inner->geometry()))
                << c->FullName() << ": " << inner->metaObject()->className() << " of " << Where(inner->geometry())
                << " lies outside its " << outer->metaObject()->className() << " of " << Where(outer->rect());
        }
        EXPECT_EQ(CaptionProblem(w), "") << c->FullName();
        // The caption of a panel or a grid is a label of its own, on top.
        if (c->kind() == ControlKind::Panel || c->kind() == ControlKind::Grid) {
            if (auto* caption = w->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
                EXPECT_EQ(CaptionProblem(caption), "") << c->FullName() << " caption";
            }
        }
    }
    EXPECT_GT(checked, 0) << form.name() << " shows no control";
    // A screen larger than the design (640 x 480) draws the form larger than its design font.
    if (screen.width() >= 1280) {
        const double design = form.Font().size > 0 ? form.Font().size : 8.25;
        EXPECT_GT(window->font().pointSizeF(), design * 1.5) << form.name() << " does not use the room of the screen";
    }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Registered, StartForm, ::testing::ValuesIn(ProgramNames()), TestName);

}  // namespace
}  // namespace corvane

// --screen=WxH (default 1024x768): the size of the offscreen screen of this run.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int width = 1024, height = 768;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--screen=", 0) == 0 && !corvane::ParseScreenSize(arg.substr(9), width, height)) {
            std::cerr << "bad " << arg << " (WIDTHxHEIGHT)\n";
            return 2;
        }
    }
    if (!corvane::UseOffscreenScreen(width, height)) return 2;
    int qargc = 1;
    QApplication qapp(qargc, argv);
    return RUN_ALL_TESTS();
}
