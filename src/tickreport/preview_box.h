#pragma once
// A control that shows a report file as pages: the preview of the printing layer placed on a
// form. In the Qt windows it is drawn by the preview widget; headless, the preview itself is the
// whole state (page shown, page count, the laid-out document).
#include <string>

#include "platform/forms/control.h"
#include "platform/print/preview_control.h"

namespace corvane {

class PreviewBox : public Control {
public:
    static constexpr const char* kKind = "preview";

    PreviewBox(Form& form, std::string name);
    std::string CustomKind() const override { return kKind; }
    bool Focusable() const override { return false; }
    std::string DisplayText() const override;

    PreviewControl& preview() { return preview_; }
    const PreviewControl& preview() const { return preview_; }

private:
    PreviewControl preview_;
};

// Makes the Qt windows draw preview boxes with the preview widget (once per process).
void RegisterPreviewBoxWidget();

}  // namespace corvane
