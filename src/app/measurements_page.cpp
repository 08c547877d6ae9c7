/*
 * Builds the fixed "Select Measurements" wizard page: a title, an explanatory text, five read-only
 * check boxes, an equipment description and a PrintoutHeading. The boxes only reflect a selection
 * passed in through showSelection and never write one back. The heading widget is handed out
 * through heading() for the caller to fill.
 */
#include "app/measurements_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "app/printout_heading.h"

namespace tnx {

MeasurementsPage::MeasurementsPage(QWidget* parent) : QWidget(parent) {
    // Children that set no font of their own inherit this 12-pixel Arial, so the title copies it
    // and only raises the size and weight.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);

    auto* title = new QLabel(QStringLiteral("Select Measurements"), this);
    QFont tf = f;
    tf.setPixelSize(16);
    tf.setBold(true);
    title->setFont(tf);
    title->setGeometry(12, 8, 600, 24);

    auto* intro = new QLabel(
        QStringLiteral("Every test records the full set of measurements with two muzzle screens "
                       "and the acoustic target. The shot table of the testing page and of the "
                       "printed reports has the columns shown in the sample heading below."),
        this);
    intro->setWordWrap(true);
    intro->setGeometry(12, 36, 760, 36);

    auto* box = new QGroupBox(QStringLiteral("Measurements"), this);
    box->setGeometry(12, 80, 360, 160);
    const char* names[5] = {"Shot number (Rnd)", "Muzzle time (Epoch Time)",
                            "Muzzle rate of fire (ROF)", "Velocity between the screens (Vel12)",
                            "Target: time, rate of fire and impact (Horz, Vert)"};
    // Box i shows selection[i], so the names must stay in the order of the five selection bytes.
    // Each row sits 26 pixels lower: the fifth is at 24 + 4 × 26 = 128, inside the 160-pixel group
    // box.
    for (int i = 0; i < 5; ++i) {
        boxes_[i] = new QCheckBox(QString::fromLatin1(names[i]), box);
        boxes_[i]->setGeometry(14, 24 + i * 26, 330, 22);
        // Shown, not offered: readable, but they take no clicks and no focus.
        boxes_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        boxes_[i]->setFocusPolicy(Qt::NoFocus);
    }

    auto* equipment = new QGroupBox(QStringLiteral("Equipment"), this);
    equipment->setGeometry(386, 80, 389, 160);
    auto* eq = new QLabel(QStringLiteral("Gun, 2 muzzle screens and the acoustic target\n\n"
                                         "Target type:  Acoustic (four microphones)\n"
                                         "Velocity:  between muzzle screens 1 and 2\n"
                                         "Rate of fire:  at the muzzle and at the target"),
                          equipment);
    eq->setGeometry(14, 22, 360, 120);
    eq->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* sample = new QLabel(QStringLiteral("Sample printout heading:"), this);
    sample->setGeometry(12, 256, 400, 20);
    heading_ = new PrintoutHeading(this);
    heading_->setGeometry(0, 280, 787, 48);
}

void MeasurementsPage::showSelection(const std::array<unsigned char, 5>& selection) {
    // Any nonzero byte counts as selected.
    for (int i = 0; i < 5; ++i) boxes_[i]->setChecked(selection[i] != 0);
}

}  // namespace tnx
