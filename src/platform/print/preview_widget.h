#pragma once
// The Qt view of a PreviewControl: the page shown, drawn as it prints (white paper, the
// fixed-pitch lines at 100 %), scrolled when it is larger than the view.
#include <QScrollArea>

#include <memory>

namespace corvane {

class PreviewControl;

class PreviewWidget : public QScrollArea {
public:
    // The control must outlive the widget; the widget repaints whenever the control changes.
    explicit PreviewWidget(PreviewControl& control, QWidget* parent = nullptr);
    ~PreviewWidget() override;

    // Brings the view up to date with the control (called on every change).
    void Refresh();

private:
    PreviewControl& control_;
    std::weak_ptr<const int> control_alive_;
    class PageCanvas* canvas_;
};

}  // namespace corvane
