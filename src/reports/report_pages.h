#pragma once
// The parts every report kind shares: the page-1 header with the title and the logo, the block of
// test, gun and load data, the shot table heading and cells, the comment block and the footer.

#include <QColor>
#include <functional>
#include <string>
#include <vector>

#include "compute/shot_texts.h"
#include "reports/report_canvas.h"
#include "reports/report_input.h"

namespace tnx {

// Called between pages: the destination starts a new page.
using NewPage = std::function<void()>;

// The pages of a report run: how many, and the shot rows on each (index 0 = page 1).
struct PagePlan {
    std::vector<int> rows;
    int pages() const { return static_cast<int>(rows.size()); }
};

class ReportPages {
  public:
    ReportPages(ReportCanvas& canvas, const ReportEnvironment& env);

    ReportCanvas& canvas() { return c_; }
    const ReportEnvironment& env() const { return env_; }
    double W() const { return c_.pageWidth(); }
    double H() const { return c_.pageHeight(); }
    double C() const { return c_.pageWidth() / 2; }
    double bottomLimit() const { return c_.pageHeight() - 0.75; }

    // Body font (Arial 8 or, with UseAltFont, Times New Roman 9), regular.
    void bodyFont();
    void titleFont();  // the same face at 12 point
    QColor lineColor() const;
    QColor shadeColor() const;  // 25 % of ColorShade over white
    bool colorPrint() const { return env_.settings.ColorPrint; }

    // The title (when allowed and set) and the logo; returns T, the top of the test block.
    double header(double logoLeftFromRight = 1.5);
    // The test block from T; returns the line height L it was printed with and leaves the cursor
    // after row 15.
    double testBlock(const TestRecord& rec, double top);
    // The footer "Page n of count" and the test and group.
    void footer(const TestRecord& rec, int page, int count);
    // The comment block with the cleaned test note in three lines.
    void commentBlock(const TestRecord& rec);

    // A text cut with "..." to the inner width of a cell.
    std::string fit(std::string_view text, double cellWidth) const;

  private:
    ReportCanvas& c_;
    const ReportEnvironment& env_;
};

// The shot table: the testing grid's columns laid out across the page.
struct ShotTable {
    struct Column {
        ShotColumn quantity;
        std::string name;
        double pos, width;  // the cell, in
    };
    struct Group {
        std::string word;  // "Muzzle", "Target"
        int first, last;   // columns spanned
    };
    std::vector<Column> columns;
    std::vector<Group> groups;
    double left = 0, right = 0;
};

// Lays the record's selected columns out in the body font (bold for the names).
ShotTable LayOutShotTable(ReportPages& pages, const TestRecord& rec);
// The heading: shaded title, group heading row, column name row (the summary table leaves the
// round number, muzzle time and target time names blank).
void PrintTableHeading(ReportPages& pages, const ShotTable& table, const std::string& title,
                       bool summary);
// The texts of shot n's row in the report's formats.
std::array<std::string, kShotColumns> ReportShotCells(const ReportEnvironment& env,
                                                      const ShotResult& r, int n);
// Prints one row of cells (only the table's columns); `bold` for the summary labels.
void PrintTableRow(ReportPages& pages, const ShotTable& table,
                   const std::array<std::string, kShotColumns>& cells, bool firstBold = false);

}  // namespace tnx
