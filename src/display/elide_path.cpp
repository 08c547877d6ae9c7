/*
 * Fits a path into a pixel width by cutting its start, or, when even "…/name" is too wide, by
 * shortening only the file name in its middle.
 */
#include "display/elide_path.h"

namespace tnx {

QString ElidePath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width) return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    const QString ellipsis(QChar(0x2026));
    // Left elision keeps "…/" before the name, so if that much does not fit it would cut into the
    // name itself.
    if (metrics.horizontalAdvance(ellipsis + QLatin1Char('/') + name) > width)
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    return metrics.elidedText(path, Qt::ElideLeft, width);
}

}  // namespace tnx
