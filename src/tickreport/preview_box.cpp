/*
 * PreviewBox places a PreviewControl on a form as a custom control, and its DisplayText reports
 * the page position. Every constructor calls RegisterPreviewBoxWidget. A function-local static
 * runs the registration lambda once, so later boxes add no second registration.
 */
#include "tickreport/preview_box.h"

#include <QWidget>

#include "platform/print/preview_widget.h"
#include "platform/qtforms/qt_backend.h"

namespace corvane {

PreviewBox::PreviewBox(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Custom) {
    RegisterPreviewBoxWidget();
}

std::string PreviewBox::DisplayText() const {
    // A preview with no pages reads "(empty)"; otherwise the text is like "page 2 of 5".
    if (preview_.PageCount() == 0) return "(empty)";
    return "page " + std::to_string(preview_.CurrentPage()) + " of " + std::to_string(preview_.PageCount());
}

void RegisterPreviewBoxWidget() {
    static const bool registered = [] {
        QtBackend::CustomWidget widget;
        widget.create = [](Control& control, QWidget* parent) -> QWidget* {
            // The cast is valid only because this factory is registered under PreviewBox::kKind.
            auto& box = static_cast<PreviewBox&>(control);
            auto* view = new PreviewWidget(box.preview(), parent);
            view->setMinimumSize(400, 300);
            view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            return view;
        };
        // Sync redraws the widget from the preview's current page and document.
        widget.sync = [](Control&, QWidget* view) { static_cast<PreviewWidget*>(view)->Refresh(); };
        QtBackend::RegisterCustomWidget(PreviewBox::kKind, widget);
        return true;
    }();
    (void)registered;
}

}  // namespace corvane
