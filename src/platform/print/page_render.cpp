/*
 * Turns the page layout into Qt drawing. QtFontFor maps every PageFont to the fixed-pitch family,
 * keeping only size and style. QtPageLayoutFor maps paper codes to Qt page sizes. DrawPage
 * converts point positions to device dots by resolution / 72, and RenderDocument drives a QPrinter
 * page by page.
 */
#include "platform/print/page_render.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "platform/qttext/cp1252.h"

namespace corvane {

QFont QtFontFor(const PageFont& font) {
    // The PageFont name is not used; every font is drawn in kFixedPitchFamily.
    QFont qfont(QString::fromLatin1(kFixedPitchFamily));
    qfont.setStyleHint(QFont::Monospace);
    qfont.setFixedPitch(true);
    qfont.setKerning(false);
    qfont.setPointSizeF(font.size);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

QPageLayout QtPageLayoutFor(const Page& page) {
    // Starts from Letter inches in case PaperInches does not know the code; an unknown code also
    // falls to the Letter size below.
    double w = 8.5, h = 11;
    PaperInches(page.paper, w, h);
    QPageSize size;
    switch (page.paper) {
        case paper::Legal: size = QPageSize(QPageSize::Legal); break;
        case paper::FanfoldUS: size = QPageSize(QSizeF(w, h), QPageSize::Inch, QStringLiteral("US Std Fanfold")); break;
        default: size = QPageSize(QPageSize::Letter); break;
    }
    QPageLayout::Orientation orientation = page.orientation == PageOrientation::Landscape
                                               ? QPageLayout::Landscape
                                               : QPageLayout::Portrait;
    // With no margins and full-page mode, the painter origin is the paper corner; DrawPage adds
    // the 18-point margin itself.
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void DrawPage(QPainter& painter, const Page& page, double dots_per_point) {
    painter.save();
    painter.setPen(Qt::black);
    // Example: at 300 dpi a point is 300 / 72 ≈ 4.17 dots, so the margin is 75 dots.
    const double left = kPageMarginPoints * dots_per_point;
    for (const PageLine& line : page.lines) {
        // An empty line still holds its place through the tops of the lines after it, so it needs
        // no drawing.
        if (line.text.empty()) continue;
        painter.setFont(QtFontFor(line.font));
        // drawText places text by its baseline, so the ascent is added to the top. Example: a 10
        // pt line at top 0 has its baseline at 18 + 8.33 ≈ 26.33 points.
        const double baseline = (kPageMarginPoints + line.top + AscentPoints(line.font.size)) * dots_per_point;
        painter.drawText(QPointF(left, baseline), FromCp1252(line.text));
    }
    painter.restore();
}

bool RenderDocument(QPrinter& printer, const PageDocument& document) {
    if (document.pages.empty()) return true;
    // Set before the layout and the painter, so coordinates count from the paper edge.
    printer.setFullPage(true);
    if (!printer.setPageLayout(QtPageLayoutFor(document.pages.front()))) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double dots_per_point = printer.resolution() / 72.0;
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0) {
            // The layout is set before newPage so that the new page takes its own paper and
            // orientation.
            printer.setPageLayout(QtPageLayoutFor(document.pages[i]));
            if (!printer.newPage()) {
                // The painter is ended before returning false, so the printer is not left with an
                // open painter.
                painter.end();
                return false;
            }
        }
        DrawPage(painter, document.pages[i], dots_per_point);
    }
    return painter.end();
}

}  // namespace corvane
