/*
 * Paints a side view of the chosen test equipment with QPainter. setPage picks one of the
 * EquipmentPage layouts and setLabel stores the four dimension texts; each change calls update, so
 * paintEvent redraws from page_ and labels_. Helpers draw the gun, a sky screen at a given x, the
 * target and arrowed dimension lines, all at fixed pixel positions along the line of fire. On the
 * printout-heading page the painter draws only a caption, and the PrintoutHeading child widget,
 * reparented into the picture, is shown over the rest of the area.
 */
#include "app/setup_equipment_picture.h"

#include <QPainter>
#include <QPainterPath>

#include "app/printout_heading.h"

namespace tnx {

namespace {

// Indexed by the numeric value of EquipmentPage, so the order of these names must follow that
// enum.
const char* const kPageNames[kEquipmentPages] = {
    "Gun Only",
    "Gun and muzl scrns",
    "Gun, muzl and  downrange scrns",
    "Gun, muzl scrns and target",
    "Printout heading",
    "Gun and 2 muzl scrns",
    "Gun, 2 muzl and downrange scrns",
    "Gun, 2 muzl scrns and target",
};

// Positions of the picture, in pixels from its left: the muzzle, the two muzzle screens and the
// target plane; the line of fire runs at kFireY.
constexpr int kMuzzleX = 89;
constexpr int kScreen1X = 192;
constexpr int kScreen2X = 283;
// About halfway between the two muzzle screens ((192 + 283) / 2 = 237.5); the screen-to-target
// dimension starts here.
constexpr int kScreensMidX = 238;
constexpr int kDownrangeX = 520;
constexpr int kTargetX = 696;
constexpr int kFireY = 70;

const QColor kInk(30, 34, 40);
const QColor kSteel(92, 100, 112);
const QColor kDimension(0, 70, 160);

void drawGun(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    // Tripod.
    p.setPen(QPen(kSteel, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(44, kFireY + 8, 26, kFireY + 52);
    p.drawLine(44, kFireY + 8, 62, kFireY + 52);
    p.drawLine(44, kFireY + 8, 44, kFireY + 52);
    // Stock, receiver, barrel and muzzle.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(120, 84, 52));
    QPainterPath stock;
    stock.moveTo(6, kFireY + 2);
    stock.lineTo(26, kFireY - 5);
    stock.lineTo(28, kFireY + 6);
    stock.lineTo(8, kFireY + 14);
    stock.closeSubpath();
    p.drawPath(stock);
    p.setBrush(QColor(60, 64, 70));
    p.drawRect(26, kFireY - 7, 30, 13);
    p.drawRect(36, kFireY + 6, 6, 8);  // magazine well
    p.setBrush(QColor(44, 46, 50));
    // The barrel runs 89 - 56 - 4 = 29 pixels, from x 56 to 85. The 6-pixel muzzle block drawn
    // next spans 83 to 89, so the gun ends exactly at kMuzzleX, where the line of fire starts.
    p.drawRect(56, kFireY - 3, kMuzzleX - 56 - 4, 6);
    p.drawRect(kMuzzleX - 6, kFireY - 4, 6, 8);
}

void drawScreen(QPainter& p, int x, const QString& name) {
    // A sky screen: a sensor box below the line of fire, a diffuser above it and the light
    // window between them that the bullet crosses.
    QColor beam(255, 236, 140, 110);
    // The window is a trapezoid centred on x, 16 pixels wide at the sensor box (y 92) and 32
    // pixels wide at the diffuser (y 40).
    QPainterPath window;
    window.moveTo(x - 8, kFireY + 22);
    window.lineTo(x + 8, kFireY + 22);
    window.lineTo(x + 16, kFireY - 30);
    window.lineTo(x - 16, kFireY - 30);
    window.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(beam);
    p.drawPath(window);
    p.setPen(QPen(kSteel, 2));
    p.drawLine(x - 16, kFireY - 30, x - 8, kFireY + 22);
    p.drawLine(x + 16, kFireY - 30, x + 8, kFireY + 22);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(70, 74, 82));
    p.drawRect(x - 11, kFireY + 22, 22, 14);
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(x - 18, kFireY - 36, 36, 6);
    // Stand.
    p.setPen(QPen(kSteel, 2));
    p.drawLine(x, kFireY + 36, x, kFireY + 52);
    p.drawLine(x - 10, kFireY + 52, x + 10, kFireY + 52);
    p.setPen(kInk);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    // The screen name sits above the diffuser; bold is switched off again afterwards because the
    // font stays on the painter for the later dimension labels.
    p.drawText(QRect(x - 20, kFireY - 54, 40, 16), Qt::AlignCenter, name);
    f.setBold(false);
    p.setFont(f);
}

void drawTarget(QPainter& p, const QString& type) {
    // Side view of the acoustic target: a plate with a microphone at each corner.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(214, 196, 160));
    // The plate is 88 pixels high, from kFireY - 44 to kFireY + 44; the target-size dimension in
    // paintEvent uses the same two y values.
    p.drawRect(kTargetX - 4, kFireY - 44, 8, 88);
    p.setBrush(QColor(20, 20, 20));
    for (int y : {kFireY - 48, kFireY + 44}) p.drawEllipse(QPoint(kTargetX - 8, y), 4, 4);
    p.setPen(QPen(kSteel, 2));
    p.drawLine(kTargetX, kFireY + 44, kTargetX, kFireY + 58);
    p.drawLine(kTargetX - 16, kFireY + 58, kTargetX + 16, kFireY + 58);
    p.setPen(kInk);
    p.drawText(QRect(kTargetX - 40, kFireY + 60, 80, 16), Qt::AlignCenter, type);
}

// A label on a dimension line, on a white patch so the line does not run through the text.
void dimensionText(QPainter& p, const QRect& box, const QString& text) {
    // An empty label draws nothing, leaving the dimension line unbroken.
    if (text.isEmpty()) return;
    const QFontMetrics fm(p.font());
    const int w = fm.horizontalAdvance(text);
    // The white patch is only as wide as the text and is centred on the box, so the line stays
    // visible on either side.
    const QRect patch(box.center().x() - w / 2, box.top(), w, box.height());
    p.fillRect(patch, QColor(255, 255, 255));
    p.setPen(kDimension);
    p.drawText(patch, Qt::AlignCenter, text);
}

void arrowHead(QPainter& p, QPointF tip, QPointF dir) {
    // n is dir turned a quarter turn. With dir a unit vector, the head is a triangle 7 pixels long
    // and 7 pixels across, its base 7 pixels back from the tip.
    const QPointF n(-dir.y(), dir.x());
    QPolygonF head;
    head << tip << tip - dir * 7 + n * 3.5 << tip - dir * 7 - n * 3.5;
    p.setBrush(kDimension);
    p.drawPolygon(head);
}

void horizontalDimension(QPainter& p, int x1, int x2, int y, const QString& text) {
    p.setPen(QPen(kDimension, 1));
    p.drawLine(x1, y, x2, y);
    arrowHead(p, QPointF(x1, y), QPointF(-1, 0));
    arrowHead(p, QPointF(x2, y), QPointF(1, 0));
    dimensionText(p, QRect(x1, y - 8, x2 - x1, 16), text);
}

}  // namespace

const char* EquipmentPageName(EquipmentPage page) {
    const int n = static_cast<int>(page);
    // Any value outside the table gives an empty caption instead of a read past the array.
    return n >= 0 && n < kEquipmentPages ? kPageNames[n] : "";
}

SetupEquipmentPicture::SetupEquipmentPicture(PrintoutHeading* heading, QWidget* parent)
    : QWidget(parent), heading_(heading) {
    if (heading_) {
        // The heading becomes a child of the picture so resizeEvent can lay it out; it stays
        // hidden until the printout-heading page is chosen.
        heading_->setParent(this);
        heading_->hide();
    }
}

void SetupEquipmentPicture::setPage(EquipmentPage page) {
    page_ = page;
    if (heading_) heading_->setVisible(page_ == EquipmentPage::PrintoutHeading);
    update();
}

void SetupEquipmentPicture::setLabel(Label which, const QString& text) {
    labels_[which] = text;
    update();
}

bool SetupEquipmentPicture::hasScreens() const {
    // True for the printout-heading page too, but paintEvent returns before the screens are drawn
    // there.
    return page_ != EquipmentPage::GunOnly;
}
bool SetupEquipmentPicture::hasDownrange() const {
    return page_ == EquipmentPage::GunMuzzleDownrange ||
           page_ == EquipmentPage::Gun2MuzzleDownrange;
}
bool SetupEquipmentPicture::hasTarget() const {
    return page_ == EquipmentPage::GunMuzzleTarget || page_ == EquipmentPage::Gun2MuzzleTarget;
}

void SetupEquipmentPicture::resizeEvent(QResizeEvent*) {
    // The top 36 pixels are left for the page caption (y 3 to 17) and the sample-heading line (y
    // 18 to 34) that paintEvent draws.
    if (heading_) heading_->setGeometry(rect().adjusted(8, 36, -8, -8));
}

void SetupEquipmentPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(255, 255, 255));
    p.setPen(QColor(160, 160, 160));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    QFont caption(QStringLiteral("Arial"));
    caption.setPixelSize(11);
    p.setFont(caption);
    p.setPen(QColor(110, 110, 110));
    p.drawText(QRect(6, 3, width() - 12, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(EquipmentPageName(page_)));
    if (page_ == EquipmentPage::PrintoutHeading) {
        p.setPen(kInk);
        p.drawText(QRect(8, 18, width() - 16, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Sample printout heading: the columns of the shot table"));
        return;
    }

    QFont text(QStringLiteral("Arial"));
    text.setPixelSize(12);
    p.setFont(text);

    // Line of fire.
    const int end = hasTarget() ? kTargetX : width() - 6;
    p.setPen(QPen(QColor(200, 40, 40), 1, Qt::DashLine));
    p.drawLine(kMuzzleX, kFireY, end, kFireY);

    drawGun(p);
    if (hasScreens()) {
        drawScreen(p, kScreen1X, QStringLiteral("S1"));
        drawScreen(p, kScreen2X, QStringLiteral("S2"));
        p.setPen(QPen(kDimension, 1, Qt::DotLine));
        p.drawLine(kMuzzleX, kFireY + 8, kMuzzleX, kFireY + 64);
        p.drawLine(kScreen1X, kFireY + 38, kScreen1X, kFireY + 64);
        p.drawLine(kScreen2X, kFireY + 38, kScreen2X, kFireY + 64);
        // The inner ends stop one pixel either side of S1 (191 and 193), so the two arrow heads
        // meeting there do not overlap.
        horizontalDimension(p, kMuzzleX, kScreen1X - 1, kFireY + 60, labels_[MuzToScr1]);
        horizontalDimension(p, kScreen1X + 1, kScreen2X, kFireY + 60, labels_[Scr1ToScr3]);
    }
    // The downrange pair needs a width above 560 pixels; a narrower picture shows the page without
    // S3 and S4, which would be drawn at 520 and 580.
    if (hasDownrange() && width() > kDownrangeX + 40) {
        drawScreen(p, kDownrangeX, QStringLiteral("S3"));
        drawScreen(p, kDownrangeX + 60, QStringLiteral("S4"));
    }
    if (hasTarget()) {
        drawTarget(p, targetType());
        // Screen-pair centre to the target plane, above the picture.
        const int y = 14 + 12;
        p.setPen(QPen(kDimension, 1, Qt::DotLine));
        p.drawLine(kScreensMidX, y, kScreensMidX, kFireY - 38);
        p.drawLine(kTargetX, y, kTargetX, kFireY - 50);
        horizontalDimension(p, kScreensMidX, kTargetX, y, labels_[Scr2ToTrgt]);
        // Target size beside the plate.
        const int x = kTargetX + 18;
        p.setPen(QPen(kDimension, 1));
        p.drawLine(kTargetX + 6, kFireY - 44, x + 4, kFireY - 44);
        p.drawLine(kTargetX + 6, kFireY + 44, x + 4, kFireY + 44);
        p.drawLine(x, kFireY - 44, x, kFireY + 44);
        arrowHead(p, QPointF(x, kFireY - 44), QPointF(0, -1));
        arrowHead(p, QPointF(x, kFireY + 44), QPointF(0, 1));
        const QString size = labels_[TrgtSize];
        const QFontMetrics fm(p.font());
        const int w = fm.horizontalAdvance(size);
        // The label is clamped so its right edge stays 4 pixels inside the widget: for width 760
        // and a 40-pixel label, min(718, 716) = 716.
        const QRect box(std::min(x + 4, width() - 4 - w), kFireY - 8, w, 16);
        p.fillRect(box, Qt::white);
        p.setPen(kDimension);
        p.drawText(box, Qt::AlignCenter, size);
    }
}

}  // namespace tnx
