#pragma once
// The measurements step of the setup wizard (NotebookSetup page 1, "Select Measurements"): the
// measurements a test records and the sample printout heading they give. The configuration is
// fixed to the full one, so the choices are shown, not offered.

#include <QWidget>
#include <array>

class QCheckBox;

namespace tnx {

class PrintoutHeading;

class MeasurementsPage : public QWidget {
  public:
    explicit MeasurementsPage(QWidget* parent = nullptr);

    PrintoutHeading* heading() const { return heading_; }
    // Shows the five measurement selections (MeasureFlags 12, 14, 18, 19, 20).
    void showSelection(const std::array<unsigned char, 5>& selection);

  private:
    PrintoutHeading* heading_;
    std::array<QCheckBox*, 5> boxes_{};
};

}  // namespace tnx
