#pragma once
// Message boxes for people: QMessageBox with the icon, buttons and default button of the
// original style, "&" accelerators on the buttons, and the text decoded from Windows-1252.
// With a driver attached (tests, the screenshot tool) each box is answered by clicking the
// button of the driver's next scripted answer, through the real box.
#include "platform/runtime/msgbox.h"

namespace corvane {

class Application;
class Driver;

class QtMessageBoxes : public MessageBoxes {
public:
    // Installs itself with SetMessageBoxes while it lives.
    explicit QtMessageBoxes(Application& app);
    ~QtMessageBoxes() override;
    void SetDriver(Driver* driver) { driver_ = driver; }
    int Show(const std::string& prompt, int style, const std::string& title) override;

private:
    Application& app_;
    Driver* driver_ = nullptr;
};

}  // namespace corvane
