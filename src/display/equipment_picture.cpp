/*
 * Builds the distance texts of the equipment pictures and draws the testing page's picture: the
 * dashed bullet path, the gun on its tripod, two screens and dimension arrows under them.
 * EquipmentLabelsFor formats each distance through the parameter table and adds the unit labels.
 * setDistances puts two of those texts into child labels and centres each over its span, using the
 * class's x constants. The status label starts hidden in the top-left corner. paintEvent draws
 * only shapes; the distance texts are child widgets that paint themselves.
 */
#include "display/equipment_picture.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "core/parameter_binding.h"
#include "display/colors.h"

namespace tnx {

namespace {

constexpr int kDimensionY = 128;  // the dimension lines under the screens
// Six pixels below the dimension lines; CentreLabel later changes only a label's x.
constexpr int kLabelY = 134;

std::string Spaced(const std::string& value, const std::string& unit) {
    return " " + value + " " + unit + " ";
}

// Fills a triangle 7 pixels high with its tip at `tip` and its base dx away, so a positive dx
// makes an arrow pointing left and a negative dx one pointing right.
void Arrowhead(QPainter& p, QPointF tip, double dx) {
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip.x() + dx, tip.y() - 3.5);
    head.lineTo(tip.x() + dx, tip.y() + 3.5);
    head.closeSubpath();
    p.fillPath(head, Qt::black);
}

// adjustSize runs first so width() is the text's width; spans 89 to 192 and a 60-pixel label give
// x = 140 - 30 = 110.
void CentreLabel(QLabel* label, int from, int to) {
    label->adjustSize();
    label->move((from + to) / 2 - label->width() / 2, label->y());
}

}  // namespace

EquipmentLabelTexts EquipmentLabelsFor(const TestRecord& rec, const ParameterTable& parameters,
                                       const UnitSystem& units) {
    using P = Parameter;
    // Each text is the value StoredNumber gives for that parameter, in the parameter's own format.
    auto shown = [&](P p) { return parameters.FormatParameter(p, StoredNumber(rec, p)); };
    EquipmentLabelTexts t;
    t.MuzToScr1 = Spaced(shown(P::MuzlToScr1), units.LabelDist0);
    t.Scr1ToScr3 = Spaced(shown(P::Scr1ToScr2), units.LabelDist0);
    // Taken from the record's fields rather than StoredNumber: muzzle to target 100, muzzle to
    // screen 1 at 10 and spacing 4 give 100 - 10 - 2 = 88.
    const double toTarget = rec.MuzlToTrgt - rec.MuzlToScr1 - rec.Scr1ToScr2 / 2;
    t.Scr2ToTrgt = Spaced(parameters.FormatParameter(P::MuzlToTrgt, toTarget), units.LabelDist0);
    t.TrgtSize = Spaced(shown(P::TrgtSize), units.LabelDist5);
    return t;
}

EquipmentPicture::EquipmentPicture(QWidget* parent) : QWidget(parent) {
    setFont(ArialPx(15));
    labelMuzToScr1_ = new QLabel(this);
    labelScr1ToScr3_ = new QLabel(this);
    // Both labels start at kLabelY, and only their x is changed afterwards.
    for (QLabel* l : {labelMuzToScr1_, labelScr1ToScr3_}) {
        l->setFont(ArialPx(15, true));
        l->move(0, kLabelY);
    }
    status_ = new QLabel(this);
    status_->setFont(ArialPx(15, true));
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_->setAutoFillBackground(true);
    status_->setGeometry(6, 6, 84, 24);
    status_->hide();
}

void EquipmentPicture::setDistances(const QString& muzToScr1, const QString& scr1ToScr3) {
    labelMuzToScr1_->setText(muzToScr1);
    labelScr1ToScr3_->setText(scr1ToScr3);
    CentreLabel(labelMuzToScr1_, kMuzzleX, kScreen1X);
    CentreLabel(labelScr1ToScr3_, kScreen1X, kScreen2X);
}

void EquipmentPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int y = kPathY;

    // The bullet's path from the muzzle through both screens.
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DashLine));
    // The path runs from the muzzle to the widget's right edge at kPathY.
    p.drawLine(kMuzzleX, y, width(), y);

    // The gun on its tripod, muzzle at kMuzzleX.
    const QColor steel(64, 64, 64);
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    // The barrel spans from x 38 to the muzzle, so its length follows kMuzzleX.
    p.drawRect(QRectF(38, y - 2.5, kMuzzleX - 38, 5));  // barrel
    p.drawRect(QRectF(kMuzzleX - 6, y - 4, 6, 8));      // flash hider
    p.drawRoundedRect(QRectF(8, y - 9, 36, 16), 2, 2);  // receiver
    QPainterPath grip;
    grip.moveTo(14, y + 7);
    grip.lineTo(22, y + 7);
    grip.lineTo(18, y + 22);
    grip.lineTo(11, y + 22);
    grip.closeSubpath();
    p.drawPath(grip);
    p.setPen(QPen(steel, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34, y + 7), QPointF(18, y + 48));  // tripod
    p.drawLine(QPointF(34, y + 7), QPointF(52, y + 48));
    p.drawLine(QPointF(34, y + 7), QPointF(34, y + 48));

    // The two screens: a frame around the path on a stand.
    for (int x : {kScreen1X, kScreen2X - 3}) {
        p.setPen(QPen(QColor(0, 0, 128), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x - 3, y - 22, 6, 44));
        p.drawLine(QPointF(x, y + 22), QPointF(x, y + 48));
        p.drawLine(QPointF(x - 7, y + 48), QPointF(x + 7, y + 48));
    }

    // Dimension lines: muzzle to screen 1, screen 1 to screen 2.
    p.setPen(QPen(Qt::black, 1));
    const int screen2 = kScreen2X - 3;
    // Extension lines run from just below the stands (y + 52 = 122) to 4 pixels under the
    // dimension line (132).
    for (int x : {kMuzzleX, kScreen1X, screen2}) p.drawLine(x, y + 52, x, kDimensionY + 4);
    auto dimension = [&](int from, int to) {
        // The line and the arrow tips are inset one pixel from each extension line, so they meet
        // it without overlapping it.
        p.drawLine(from + 1, kDimensionY, to - 1, kDimensionY);
        Arrowhead(p, QPointF(from + 1, kDimensionY), 7);
        Arrowhead(p, QPointF(to - 1, kDimensionY), -7);
    };
    dimension(kMuzzleX, kScreen1X);
    dimension(kScreen1X, screen2);
}

}  // namespace tnx
