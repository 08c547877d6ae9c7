/*
 * Adapts the column layout to Qt: a text-width function measured with a font's metrics, and
 * painting of the sample heading from a laid-out set of columns.
 */
#include "display/column_painting.h"

#include <QFontMetrics>
#include <QPainter>

namespace tnx {

TextWidth WidthsOf(const QFontMetrics& metrics) {
    // The metrics are captured by copy, so the returned function stays usable after the caller's
    // QFontMetrics is gone.
    return [metrics](std::string_view text) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
}

void PaintSampleHeading(QPainter& painter, const ColumnLayout& layout, const QColor& heading,
                        const QFont& font) {
    // Save and restore keep the font and pen changes out of the caller's painter.
    painter.save();
    painter.fillRect(painter.window(), heading);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics fm(font);
    for (const UpperHeading& u : layout.upper)
        painter.drawText(u.left + layout.margin, 1 + fm.ascent(), QString::fromStdString(u.text));
    for (const LaidOutColumn& c : layout.columns)
        painter.drawText(c.left + layout.margin, 22 + fm.ascent(),
                         QString::fromStdString(c.heading));
    painter.restore();
}

}  // namespace tnx
