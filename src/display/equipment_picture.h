#pragma once
// The equipment picture of the testing page ("Gun, 2 muzl srens, and room for target"): the gun,
// the two muzzle screens and the distances between them, with the status indicator in its
// corner. The distance texts are also what the setup page's equipment pictures show.

#include <QWidget>
#include <string>

#include "core/parameter_table.h"
#include "core/test_record.h"
#include "core/unit_system.h"

class QLabel;

namespace tnx {

// " value unit " texts of the equipment pictures, each value in its parameter's format and the
// short labels of the units.
struct EquipmentLabelTexts {
    std::string MuzToScr1;   // muzzle to screen 1 (MuzlToScr1)
    std::string Scr1ToScr3;  // screen spacing (Scr1ToScr2)
    std::string Scr2ToTrgt;  // centre of the screen pair to the target, as MuzlToTrgt
    std::string TrgtSize;    // target size (TrgtSize)
};
EquipmentLabelTexts EquipmentLabelsFor(const TestRecord& rec, const ParameterTable& parameters,
                                       const UnitSystem& units);

class EquipmentPicture : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 285;
    // Picture x of the muzzle, the two screens and the centre of the screen pair.
    static constexpr int kMuzzleX = 89, kScreen1X = 192, kScreen2X = 283, kPairCentreX = 238;

    explicit EquipmentPicture(QWidget* parent = nullptr);

    // The M-S1 and S1-S3 labels, each centred over its span.
    void setDistances(const QString& muzToScr1, const QString& scr1ToScr3);
    QLabel* muzToScr1Label() const { return labelMuzToScr1_; }
    QLabel* scr1ToScr3Label() const { return labelScr1ToScr3_; }
    // The status indicator: 0 hidden, 1 "   Ready", 2 " Working", 3 "  Replay".
    QLabel* statusIndicator() const { return status_; }
    // The height of the bullet's path in the picture.
    static constexpr int kPathY = 70;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* labelMuzToScr1_;
    QLabel* labelScr1ToScr3_;
    QLabel* status_;
};

}  // namespace tnx
