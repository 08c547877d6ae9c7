/*
 * Draws the small target at a fixed size from the context's record, results and settings. All the
 * drawing is in paintTo, so it can paint onto any QPainter, not only the widget. The shot list and
 * the optional outline are members of the class. Marks are drawn only for shots inside the target,
 * and only the face is drawn when the target size is not positive.
 */
#include "display/small_target.h"

#include <QPainter>

#include "compute/acoustic_location.h"
#include "display/colors.h"
#include "display/display_context.h"

namespace tnx {

SmallTarget::SmallTarget(DisplayContext& context, QWidget* parent)
    : QWidget(parent), ctx_(context) {
    setFixedSize(kSmallTargetSize, kSmallTargetSize);
}

void SmallTarget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTo(p);
}

void SmallTarget::paintTo(QPainter& p) const {
    const int size = kSmallTargetSize;
    p.fillRect(0, 0, size, size, PageColor());
    // The target face: white, inset by one pixel, with a red border two pixels wide.
    p.fillRect(1, 1, size - 2, size - 2, Qt::white);
    p.setPen(QPen(Qt::red, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2, 2, size - 4, size - 4));

    const double trgtSize = ctx_.record.TrgtSize;
    // The negated comparison also stops at NaN, since any comparison with NaN is false.
    if (!(trgtSize > 0)) return;
    const TargetGeometry geometry = TargetGeometry::ForSize(trgtSize);
    // Zero or less draws no marks; 1 and 2 pick the first two shapes, and any larger value picks
    // the third.
    const int style = ctx_.settings.TargetHoleSize;
    if (style > 0) {
        for (const PlottedShot& s : PlottedShots(ctx_.record, ctx_.results, shots_)) {
            // Shots outside the target's geometry get no mark.
            if (!IsInsideTarget(s.horz, s.vert, geometry)) continue;
            const QPoint c = SmallTargetPixel(s.horz, s.vert, trgtSize);
            const int x = c.x(), y = c.y();
            if (style == 1) {  // a plus, three pixels each way
                p.fillRect(x - 1, y, 3, 1, Qt::black);
                p.fillRect(x, y - 1, 1, 3, Qt::black);
            } else if (style == 2) {  // a 3 x 3 square
                p.fillRect(x - 1, y - 1, 3, 3, Qt::black);
            } else {  // a 5 x 3 and a 3 x 5 rectangle crossing
                p.fillRect(x - 2, y - 1, 5, 3, Qt::black);
                p.fillRect(x - 1, y - 2, 3, 5, Qt::black);
            }
        }
    }
    if (outline_) {
        p.setPen(QPen(Qt::blue, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        const QRect r = SmallTargetOutline(*outline_, trgtSize);
        // The rect is shrunk by one, so the 1-pixel dotted outline falls inside it.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

}  // namespace tnx
