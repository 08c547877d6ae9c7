#pragma once
// The picture of the test equipment on the setup page (NotebookEquipment1): the gun, the muzzle
// screens, downrange screens and the acoustic target as the configuration has them, with the
// distances between them and the target size. Drawn with QPainter, one page per configuration;
// page 4 ("Printout heading") shows the sample printout heading instead. (The testing page has
// its own, smaller picture.)

#include <QString>
#include <QWidget>
#include <array>

#include "app/equipment_page.h"

namespace tnx {

class PrintoutHeading;

class SetupEquipmentPicture : public QWidget {
  public:
    // The distance labels of the picture.
    enum Label { MuzToScr1, Scr1ToScr3, Scr2ToTrgt, TrgtSize };

    explicit SetupEquipmentPicture(PrintoutHeading* heading, QWidget* parent = nullptr);

    void setPage(EquipmentPage page);
    EquipmentPage page() const { return page_; }
    void setLabel(Label which, const QString& text);
    QString label(Label which) const { return labels_[which]; }
    QString targetType() const { return QStringLiteral("Acoustic"); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool hasScreens() const;
    bool hasDownrange() const;
    bool hasTarget() const;

    PrintoutHeading* heading_;
    EquipmentPage page_ = EquipmentPage::Gun2MuzzleTarget;
    std::array<QString, 4> labels_;
};

}  // namespace tnx
