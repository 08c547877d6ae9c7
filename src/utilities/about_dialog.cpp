/*
 * Builds the About window and paints its face by hand. The constructor fixes the size, loads the
 * logo from the program folder when the file exists, and places the OK button, which accepts the
 * dialog. paintEvent draws the background, the logo plate and the four texts that lines() returns,
 * so the painted text and lines() are always the same list.
 */
#include "utilities/about_dialog.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>

namespace tnx {

namespace {
const char* const kMakerLine1 = "Made by the Tarnx project";
const char* const kMakerLine2 = "Chronograph and acoustic target software for Linux";
}  // namespace

AboutDialog::AboutDialog(const QString& caption, const QString& programFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(caption);
    setFixedSize(426, 327);
    const QString logoPath = programFolder + QString::fromLatin1(kLogoFileName);
    // Without the file, logo_ stays null and paintEvent leaves the white plate empty.
    if (QFile::exists(logoPath)) logo_.load(logoPath);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setGeometry(173, 285, 80, 28);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList AboutDialog::lines() const {
    return {QString::fromLatin1(kProductName), QString::fromLatin1(kVersionText),
            QString::fromLatin1(kMakerLine1), QString::fromLatin1(kMakerLine2)};
}

void AboutDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // Background: a steel-blue wash with faint range rings behind the logo.
    QLinearGradient wash(0, 0, 0, height());
    wash.setColorAt(0.0, QColor(236, 241, 248));
    wash.setColorAt(1.0, QColor(196, 210, 228));
    p.fillRect(rect(), wash);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.setBrush(Qt::NoBrush);
    // Eight rings, radii 40 to 320 in steps of 40, centred 74 pixels down behind the logo plate;
    // the larger ones run past the edges of the window.
    for (int r = 40; r <= 320; r += 40) p.drawEllipse(QPoint(width() / 2, 74), r, r);
    p.setPen(QPen(QColor(40, 60, 110), 2));
    p.drawRect(rect().adjusted(4, 4, -5, -5));

    // The logo on a white plate.
    const QRect plate(63, 14, 300, 122);
    p.setPen(QPen(QColor(150, 165, 190), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(plate, 6, 6);
    if (!logo_.isNull()) {
        // The logo is fitted into the plate less 16 by 12, which is 284 x 110, keeping its shape.
        // A 568 x 142 logo becomes 284 x 71 and is drawn at 63 + 8 = 71, 14 + 25 = 39, centred on
        // the plate.
        const QImage scaled = logo_.scaled(plate.size() - QSize(16, 12), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation);
        p.drawImage(plate.left() + (plate.width() - scaled.width()) / 2,
                    plate.top() + (plate.height() - scaled.height()) / 2, scaled);
    }

    // The indices below rely on lines() returning its four entries in this order: name, version,
    // then the two maker lines.
    const QStringList text = lines();
    QFont name(QStringLiteral("Arial"));
    name.setPointSize(15);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(20, 30, 70));
    p.drawText(QRect(0, 150, width(), 30), Qt::AlignHCenter | Qt::AlignTop, text[0]);

    QFont body(QStringLiteral("Arial"));
    body.setPixelSize(13);
    p.setFont(body);
    p.drawText(QRect(0, 186, width(), 20), Qt::AlignHCenter, text[1]);
    p.setPen(QColor(50, 60, 90));
    p.drawText(QRect(0, 222, width(), 20), Qt::AlignHCenter, text[2]);
    p.drawText(QRect(0, 242, width(), 20), Qt::AlignHCenter, text[3]);
}

}  // namespace tnx
