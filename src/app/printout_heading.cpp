/*
 * Draws the sample column heading. LayOut computes a column layout from the grid font's widths;
 * showLayout stores it with the fit flag and the colour, then repaints; paintEvent draws it in a
 * fixed 760-pixel space centred in the widget.
 */
#include "app/printout_heading.h"

#include <QFontMetrics>
#include <QPainter>

#include "display/colors.h"

namespace tnx {

namespace {
constexpr int kHeadingHeight = 45;
constexpr int kGridFontPixels = 17;
}  // namespace

PrintoutHeading::PrintoutHeading(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(kHeadingHeight);
}

bool PrintoutHeading::LayOut(const MeasureSelection& selection, ColumnLayout& layout) {
    return LayOutColumns(WidthsOf(QFontMetrics(ArialPx(kGridFontPixels))), selection, layout);
}

void PrintoutHeading::showLayout(const ColumnLayout& layout, bool fits, const QColor& heading) {
    layout_ = layout;
    fits_ = fits;
    heading_ = heading;
    update();
}

void PrintoutHeading::paintEvent(QPaintEvent*) {
    if (!fits_ || layout_.columns.empty()) return;
    QPainter p(this);
    // The 760 pixels of the layout, centred in the widget as the grid is on the testing page.
    const int left = std::max(0, (width() - 760) / 2);
    p.setViewport(left, 0, 760, kHeadingHeight);
    p.setWindow(0, 0, 760, kHeadingHeight);
    PaintSampleHeading(p, layout_, heading_, ArialPx(kGridFontPixels));
}

}  // namespace tnx
