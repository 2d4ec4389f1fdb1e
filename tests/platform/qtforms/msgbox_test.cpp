// Message boxes for people: the icon, the buttons with their accelerators, the default button
// and the Windows-1252 text of the original styles.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/forms/application.h"
#include "platform/qtforms/qt_msgbox.h"
#include "qt_app.h"

namespace corvane {
namespace {

struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text, default_button;
    QStringList buttons;
};

// Shows the box, notes what it looks like, and presses the button captioned `press`.
int ShowAndPress(const std::string& prompt, int style, const std::string& title, const QString& press, Seen& seen) {
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.default_button = box->defaultButton() ? box->defaultButton()->text() : "";
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons << b->text();
            if (b->text() == press) QTimer::singleShot(0, b, [b] { b->click(); });
        }
    });
    return MsgBox(prompt, style, title);
}

TEST(QtMessageBoxes, ShowTheOriginalStyles) {
    TestQtApp();
    Application app;
    QtMessageBoxes boxes(app);
    SetProgramName("tickentry");
    struct Case {
        int style;
        QMessageBox::Icon icon;
        QString default_button, press;
        int answer;
    };
    const Case cases[] = {
        {272, QMessageBox::Critical, "OK", "OK", mb::OK},  // critical, OK, second default: only one
        {mb::YesNo | mb::Question | mb::DefaultButton2, QMessageBox::Question, "&No", "&Yes", mb::Yes},
        {mb::YesNoCancel | mb::Exclamation, QMessageBox::Warning, "&Yes", "Cancel", mb::Cancel},
        {mb::OKCancel | mb::Information, QMessageBox::Information, "OK", "Cancel", mb::Cancel},
    };
    for (const auto& c : cases) {
        Seen seen;
        EXPECT_EQ(ShowAndPress("Err....Caf\xe9 vendor....Try again !!", c.style, "", c.press, seen), c.answer) << c.style;
        EXPECT_EQ(seen.icon, c.icon) << c.style;
        EXPECT_EQ(seen.default_button, c.default_button) << c.style;
        EXPECT_EQ(seen.text, QString::fromUtf8("Err....Caf\u00e9 vendor....Try again !!"));
        EXPECT_EQ(seen.title, "tickentry");  // an empty title shows the program's name
    }
    // What the user answered is logged like every box.
    EXPECT_EQ(app.log().Only("msgbox").size(), 4u);
}

}  // namespace
}  // namespace corvane
