#pragma once
// The sample printout heading of the setup page: the column headings of the shot table, laid out
// as the testing page and the printed report lay them out, on the heading colour. Shown on the
// "Select Measurements" page and on the equipment picture's page "Printout heading".

#include <QColor>
#include <QWidget>

#include "display/column_painting.h"

namespace tnx {

class PrintoutHeading : public QWidget {
  public:
    explicit PrintoutHeading(QWidget* parent = nullptr);

    // The layout for the selections in the shot grid's font (Arial 17 pixels); false, leaving
    // `layout` as it was, when the columns do not fit.
    static bool LayOut(const MeasureSelection& selection, ColumnLayout& layout);

    // Shows a layout on the heading colour; `fits` false shows no heading.
    void showLayout(const ColumnLayout& layout, bool fits, const QColor& heading);
    bool showsHeading() const { return fits_; }
    const ColumnLayout& layout() const { return layout_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ColumnLayout layout_;
    bool fits_ = false;
    QColor heading_{192, 192, 192};
};

}  // namespace tnx
