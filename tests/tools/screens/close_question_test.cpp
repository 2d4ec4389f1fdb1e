// The period close's question, shown by Ok in a frame that was hidden until then, is drawn
// whole in the real window at both editions: the question, the answer box and the hint lie in
// the frame at the height their text needs, and every caption of the screen is drawn.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <sstream>
#include <string>

#include "fit_check.h"
#include "platform/forms/form.h"
#include "platform/qtforms/qt_app.h"
#include "qt_demo_run.h"

namespace corvane {
namespace {

struct Edition {
    std::string program;
    std::string before_ok;  // the lines that fill the screen before Ok
};

class CloseQuestion : public ::testing::TestWithParam<Edition> {};

TEST_P(CloseQuestion, IsDrawnAfterOk) {
    const Edition& edition = GetParam();
    QtDemoRun run(edition.program, EditionDemoYard(edition.program, 1));
    ASSERT_TRUE(run.program);
    std::istringstream script(edition.before_ok + "click Option2\nclick SSCommand5\nexpect-focus Text2\n");
    std::ostringstream out;
    ASSERT_TRUE(run.Run(script, out)) << out.str();

    QtBackend& backend = run.backend;
    Form& form = run.program->StartupForm();
    for (const std::string& problem : ShownFormsFitProblems(backend, run.app)) ADD_FAILURE() << problem;
    QWidget* window = backend.WindowOf(form);
    ASSERT_NE(window, nullptr);
    const QImage image = window->grab().toImage();
    QWidget* frame = backend.WidgetOf(*form.Find("Frame3"));
    for (const char* name : {"Label4", "Text2", "Label5"}) {
        QWidget* w = backend.WidgetOf(*form.Find(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisibleTo(window)) << name;
        EXPECT_TRUE(frame->isAncestorOf(w)) << name;
        EXPECT_GE(w->height(), w->fontMetrics().height()) << name;
    }
    // Every caption on the screen is drawn: its text darkens its place.
    for (Control* c : form.controls()) {
        auto* label = qobject_cast<QLabel*>(backend.WidgetOf(*c));
        if (!label || !label->isVisibleTo(window) || label->text().trimmed().isEmpty()) continue;
        EXPECT_GT(DarkPixels(image, window, label), 20) << c->name() << " \"" << label->text().toStdString() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, CloseQuestion,
                         ::testing::Values(Edition{"periodclose", ""},
                                           Edition{"periodclosebridge", "type Text3 \"Main Yard\"\nclick SSOption1\n"}),
                         [](const ::testing::TestParamInfo<Edition>& info) { return info.param.program; });

}  // namespace
}  // namespace corvane
