/*
 * Paints a scene handed over whole by setScene, and maps mouse clicks and tooltips back to that
 * scene. Until setScene is called, or after clearScene, drawn_ keeps the face plain silver. The
 * selected shot is held separately, so changing it only repaints. holeAt and paintEvent both give
 * the selected hole priority, so the hole drawn in front is the one a click finds first. holeRect
 * and centreLabelRect supply the rectangles that both painting and hit tests use.
 */
#include "display/magnified_target.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "display/colors.h"

namespace tnx {

namespace {

const QColor kSilver(192, 192, 192);
const QColor kLime(0, 255, 0);
const QColor kCep50(0, 0, 255), kCep90(160, 0, 160);

QFont CentreFont() {
    return ArialPx(15, true);
}

}  // namespace

MagnifiedTarget::MagnifiedTarget(QWidget* parent) : QWidget(parent) {
    // paintEvent fills every pixel in both states, so Qt does not need to clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

void MagnifiedTarget::setScene(Scene scene) {
    scene_ = std::move(scene);
    drawn_ = true;
    update();
}

void MagnifiedTarget::clearScene() {
    scene_ = Scene{};
    drawn_ = false;
    update();
}

void MagnifiedTarget::setSelectedShot(int shot) {
    if (shot == selected_) return;
    selected_ = shot;
    update();
}

QRect MagnifiedTarget::holeRect(const Hole& h) const {
    const int d = scene_.holeDiameter;
    // This is a square of side holeDiameter about the centre: d 15 at (100, 50) gives x 93..107
    // and y 43..57.
    return QRect(h.centre.x() - d / 2, h.centre.y() - d / 2, d, d);
}

QRect MagnifiedTarget::centreLabelRect() const {
    // With no label the rect is empty, and an empty rect contains no point.
    if (!scene_.centreLabel) return {};
    const QFontMetrics fm(CentreFont());
    // The "X" is measured in the same font paintEvent draws it in, so the hint area matches the
    // mark.
    return QRect(*scene_.centreLabel,
                 QSize(fm.horizontalAdvance(QStringLiteral("X")), fm.height()));
}

int MagnifiedTarget::holeAt(QPoint pixel) const {
    auto hit = [&](const Hole& h) {
        const QRect r = holeRect(h);
        if (!r.contains(pixel)) return false;
        // A hole is round: the corners of its square do not belong to it.
        const double dx = pixel.x() + 0.5 - (r.left() + r.width() / 2.0);
        const double dy = pixel.y() + 0.5 - (r.top() + r.height() / 2.0);
        const double radius = r.width() / 2.0 + 0.5;
        return dx * dx + dy * dy <= radius * radius;
    };
    // The selected hole is tested first because it is painted on top of the others.
    for (const Hole& h : scene_.holes)
        if (h.shot == selected_ && hit(h)) return h.shot;
    // The rest are tested from last to first, because later holes are painted over earlier ones.
    for (auto it = scene_.holes.rbegin(); it != scene_.holes.rend(); ++it)
        if (hit(*it)) return it->shot;
    return 0;
}

void MagnifiedTarget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect all = rect();
    if (!drawn_) {
        p.fillRect(all, kSilver);
        return;
    }
    p.fillRect(all, Qt::white);
    p.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    p.drawRect(all.adjusted(0, 0, -1, -1));

    p.setPen(QPen(kSilver, 1));
    const int halfW = width() / 2, halfH = height() / 2;
    // Each offset draws a line on both sides of the centre; offset 0 draws the centre line only
    // once.
    for (int o : scene_.grid.vertical) {
        p.drawLine(halfW - o, 1, halfW - o, height() - 2);
        if (o != 0) p.drawLine(halfW + o, 1, halfW + o, height() - 2);
    }
    for (int o : scene_.grid.horizontal) {
        p.drawLine(1, halfH - o, width() - 2, halfH - o);
        if (o != 0) p.drawLine(1, halfH + o, width() - 2, halfH + o);
    }

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The selected hole is skipped here and drawn after the loop, so it lies over every other
    // hole.
    const Hole* front = nullptr;
    for (const Hole& h : scene_.holes) {
        if (h.shot == selected_) {
            front = &h;
            continue;
        }
        p.setBrush(Qt::black);
        p.drawEllipse(holeRect(h));
    }
    if (front) {
        p.setBrush(kLime);
        p.setPen(QPen(Qt::black, 1));
        // The rectangle is inset half a pixel, so the 1-pixel black outline stays within the
        // hole's square.
        p.drawEllipse(QRectF(holeRect(*front)).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (scene_.cep) {
        // Over the holes, so a dense group cannot hide them; 90 % dashed to tell them apart.
        const QPointF at = QPointF(scene_.cep->centre) + QPointF(0.5, 0.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kCep50, 1.5));
        p.drawEllipse(at, scene_.cep->radius50, scene_.cep->radius50);
        p.setPen(QPen(kCep90, 1.5, Qt::DashLine));
        p.drawEllipse(at, scene_.cep->radius90, scene_.cep->radius90);
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    if (scene_.centreLabel) {
        // Red on a white rim, so that the mark stays visible on top of black holes.
        const QFont font = CentreFont();
        const QRect r = centreLabelRect();
        QPainterPath x;
        // addText places text by its baseline, so the ascent is added to the stored top-left.
        x.addText(r.left(), r.top() + QFontMetrics(font).ascent(), font, QStringLiteral("X"));
        p.setRenderHint(QPainter::Antialiasing);
        p.strokePath(x, QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(x, Qt::red);
    }
}

void MagnifiedTarget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int shot = holeAt(event->position().toPoint());
        // Shot 0 means there is no hole under the cursor, and then nothing is emitted.
        if (shot > 0) emit holeClicked(shot);
    }
    QWidget::mouseReleaseEvent(event);
}

bool MagnifiedTarget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString hint;
        // The "X" takes precedence over any hole beneath it.
        if (scene_.centreLabel && centreLabelRect().contains(help->pos()))
            hint = scene_.centreHint;
        else if (const int shot = holeAt(help->pos()); shot > 0)
            hint = QStringLiteral("Shot %1").arg(shot);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        // The tooltip event is consumed even when no hint applies, so the base widget adds no tip
        // of its own.
        return true;
    }
    return QWidget::event(event);
}

}  // namespace tnx
