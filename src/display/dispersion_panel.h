#pragma once
// The "Dispersion" panel of the summary window (PanelDispersion): the dispersion figures of the
// group in two columns, then the angular sizes at the test's distance. Shown below the summary's
// own table when the setting ShowDispersion is on; the summary window fills and places it.

#include <QWidget>
#include <vector>

class QLabel;
class QGridLayout;

namespace tnx {

struct DispersionTexts;

class DispersionPanel : public QWidget {
    Q_OBJECT
  public:
    explicit DispersionPanel(QWidget* parent = nullptr);

    void setHeadingColor(const QColor& color);
    void setTexts(const DispersionTexts& texts);
    // "----" in every value, as ClearSummary leaves the table.
    void clearValues();

    // The value shown on line i of the figures (as DispersionTexts::lines, unit included), and
    // the cells of the angular table (row 0 the heading, column 0 the size's name).
    QString valueText(int line) const;
    QString angleText(int row, int column) const;

  private:
    void textsChanged();

    QLabel* title_;
    std::vector<QLabel*> labels_, values_;
    std::vector<std::vector<QLabel*>> angles_;  // [row][column], row 0 the heading
};

}  // namespace tnx
