/*
 * Shows the control's current page inside a scroll area. PageCanvas sizes itself to the page in
 * screen dots and paints the page through DrawPage. PreviewWidget registers Refresh as the
 * control's change callback, so each change resizes and repaints the canvas. A weak lifetime token
 * lets the destructor unregister only while the control still exists.
 */
#include "platform/print/preview_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "platform/print/page_render.h"
#include "platform/print/preview_control.h"

namespace corvane {

// The paper of the page shown, at the screen's own size for it.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(const PreviewControl& control) : control_(control) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    // Example: at 96 logical dpi a point is ≈ 1.33 pixels, so a Letter portrait page (612 × 792
    // points) becomes 816 × 1056 pixels.
    double DotsPerPoint() const { return logicalDpiY() / 72.0; }

    void Resize() {
        const Page* page = Shown();
        if (!page) {
            // With nothing shown the canvas shrinks to 1 × 1 pixel, and paintEvent draws nothing.
            resize(1, 1);
            return;
        }
        const double dpp = DotsPerPoint();
        resize(qRound(PageWidthPoints(page->paper, page->orientation) * dpp),
               qRound(PageHeightPoints(page->paper, page->orientation) * dpp));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Page* page = Shown();
        if (!page) return;
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::gray);
        // The -1 adjustment keeps the right and bottom border lines inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        DrawPage(painter, *page, DotsPerPoint());
    }

private:
    const Page* Shown() const {
        const int n = control_.CurrentPage();
        // The page is looked up from the control on every call, so a reload or Clear never leaves
        // a stale page pointer; 0 and out-of-range numbers give nullptr.
        if (n < 1 || n > control_.PageCount()) return nullptr;
        return &control_.Document().pages[static_cast<size_t>(n - 1)];
    }
    const PreviewControl& control_;
};

PreviewWidget::PreviewWidget(PreviewControl& control, QWidget* parent)
    : QScrollArea(parent), control_(control), control_alive_(control.Lifetime()), canvas_(new PageCanvas(control)) {
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(canvas_);
    // The lambda captures this; the destructor clears the callback so the control cannot call a
    // destroyed widget.
    control_.SetOnChanged([this] { Refresh(); });
    Refresh();
}

PreviewWidget::~PreviewWidget() {
    // Skipped when the control is already destroyed, since the reference would then dangle.
    if (!control_alive_.expired()) control_.SetOnChanged(nullptr);
}

void PreviewWidget::Refresh() {
    canvas_->Resize();
    canvas_->update();
}

}  // namespace corvane
