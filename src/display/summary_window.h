#pragma once
// The summary window (SummaryWindow): a small stay-on-top window with the group statistics of the
// shots on the testing page, in the columns of the shot grid, and the group size and radial SD;
// below them, when the setting ShowDispersion is on, the "Dispersion" panel.

#include <QWidget>
#include <array>

#include "display/column_painting.h"

class QLabel;

namespace tnx {

struct DisplayContext;
class DispersionPanel;

// The 6 x 6 grid of the summary: headings in row 0 and column 0 on the heading colour, values on
// the page colour. A small fixed grid, drawn directly.
class SummaryGrid : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRows = 6, kColumns = 6, kRowHeight = 23;

    explicit SummaryGrid(QWidget* parent = nullptr);
    void setColumnWidths(const std::array<int, kColumns>& widths);
    const std::array<int, kColumns>& columnWidths() const { return widths_; }
    void setCell(int column, int row, const QString& text);
    QString cell(int column, int row) const { return cells_[row][column]; }
    void setFixedColor(const QColor& color);
    int totalWidth() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<int, kColumns> widths_{};
    std::array<std::array<QString, kColumns>, kRows> cells_;
    QColor fixed_;
};

// The strip above a grid carrying the upper headings in black on the heading colour.
class HeadingStrip : public QWidget {
    Q_OBJECT
  public:
    explicit HeadingStrip(QWidget* parent = nullptr);
    void setHeadings(std::vector<UpperHeading> headings, const QColor& color);
    const std::vector<UpperHeading>& headings() const { return headings_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<UpperHeading> headings_;
    QColor color_;
};

class SummaryWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SummaryWindow(DisplayContext& context, QWidget* parent = nullptr);

    // LayOutSummary: caption, colours and column widths from the shot grid's layout.
    void LayOutSummary(const ColumnLayout& grid);
    // ShowSummaryValues: the current statistics into the grid and the two labels; with
    // ShowDispersion the figures of the same shots into the panel, which is shown or hidden (and
    // the window sized) as the setting now stands.
    void ShowSummaryValues();
    // ClearSummary: "----" in every value cell, the labels empty, caption "Summary".
    void ClearSummary();

    SummaryGrid* grid() const { return grid_; }
    HeadingStrip* headingStrip() const { return imageTopOfGrid_; }
    QString groupSizeText() const;
    QString radialSdText() const;
    QLabel* groupSizeLabel() const { return labelGroupSize_; }
    QLabel* radialSdLabel() const { return labelRadialSD_; }
    DispersionPanel* dispersionPanel() const { return dispersion_; }

  signals:
    void closed();  // FormClose, after the position was stored

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // The panel below the Part's window when the setting is on; the window grows to hold it.
    void placeDispersionPanel();

    DisplayContext& ctx_;
    QWidget* panelTopOfGrid_;
    HeadingStrip* imageTopOfGrid_;
    SummaryGrid* grid_;
    QWidget* panelBottom_;
    QLabel* label1_;
    QLabel* label2_;
    QLabel* labelGroupSize_;
    QLabel* labelRadialSD_;
    DispersionPanel* dispersion_;
    int clientWidth_ = 659;  // of the Part's window, as laid out
};

}  // namespace tnx
