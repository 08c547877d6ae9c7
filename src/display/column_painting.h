#pragma once
// The shot grid's column layout in Qt terms: text widths from a font's metrics, and the sample
// printout heading painted from a layout.

#include <QColor>
#include <QFont>

#include "compute/column_layout.h"

class QPainter;
class QFontMetrics;

namespace tnx {

TextWidth WidthsOf(const QFontMetrics& metrics);

// The sample printout heading of the setup page: the heading colour as background, the upper
// headings at y = 1 and the lower headings at y = 22, each at its left position plus the margin.
void PaintSampleHeading(QPainter& painter, const ColumnLayout& layout, const QColor& heading,
                        const QFont& font);

}  // namespace tnx
