#pragma once
// Draws page documents with QPainter: on a printer or PDF (QPrinter), and on screen for the
// preview. Every line is drawn in Liberation Mono (the metrics of Courier New) at its size,
// bold and italic as laid out, at the position the layout gave it.
#include <QFont>
#include <QPageLayout>

#include "platform/print/page_document.h"

class QPainter;
class QPrinter;

namespace corvane {

// The face every page font is drawn with.
inline constexpr const char* kFixedPitchFamily = "Liberation Mono";

QFont QtFontFor(const PageFont& font);

// The Qt page layout of a page: its paper, its orientation, no margins (the layout keeps its
// own).
QPageLayout QtPageLayoutFor(const Page& page);

// Draws a page with its top-left paper corner at the painter's origin; `dots_per_point` is the
// device's dots for one point (logical dpi / 72). The painter's font sizes follow the device.
void DrawPage(QPainter& painter, const Page& page, double dots_per_point);

// Renders a whole document on a printer that is set to a device or a file; each page takes the
// paper and orientation it was laid out with. False when Qt cannot start or continue.
bool RenderDocument(QPrinter& printer, const PageDocument& document);

}  // namespace corvane
