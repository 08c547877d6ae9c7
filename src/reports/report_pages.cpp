/*
 * Lays out the shared parts of report pages on a ReportCanvas in inches: the header with optional
 * title and logo, the test, gun and load block, footer, comment block and shot table. ReportPages
 * holds the canvas and environment and puts the body font back after each heading or bold label.
 * LayOutShotTable computes column positions once; PrintTableHeading and PrintTableRow then print
 * against them, each moving the canvas y down by line heights.
 */
#include "reports/report_pages.h"

#include <algorithm>

#include "compute/column_layout.h"
#include "compute/shot_texts.h"
#include "core/date_time.h"
#include "core/number_format.h"
#include "core/parameter_binding.h"
#include "core/text_util.h"
#include "reports/report_text.h"

namespace tnx {

namespace {

QColor FromRgb(uint32_t rgb) {
    // Splits a 0xRRGGBB value into its red, green and blue bytes.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

// Colours and body font are set at once so the first thing drawn starts from that state.
ReportPages::ReportPages(ReportCanvas& canvas, const ReportEnvironment& env)
    : c_(canvas), env_(env) {
    c_.setLineColor(lineColor());
    c_.setShadeColor(shadeColor());
    bodyFont();
}

void ReportPages::bodyFont() {
    // The alternative font is Times New Roman 9 pt, else Arial 8 pt; bold and strike-out are
    // always cleared.
    if (env_.settings.UseAltFont) {
        c_.setFont(ReportFace::TimesNewRoman, 9);
    } else {
        c_.setFont(ReportFace::Arial, 8);
    }
    c_.setBold(false);
    c_.setStrikeOut(false);
}

void ReportPages::titleFont() {
    // Only face and size change here; the caller sets bold.
    c_.setFont(env_.settings.UseAltFont ? ReportFace::TimesNewRoman : ReportFace::Arial, 12);
}

QColor ReportPages::lineColor() const {
    return colorPrint() ? QColor(Qt::blue) : QColor(Qt::black);
}

QColor ReportPages::shadeColor() const {
    // Monochrome printing has no shading, so white is used.
    if (!colorPrint()) return Qt::white;
    const QColor c = FromRgb(PaletteColor(env_.settings.ColorShade));
    // Each channel moves a quarter of the way from white toward the palette colour, e.g. pure red
    // (255,0,0) gives (255,192,192).
    return QColor(255 - (255 - c.red()) / 4, 255 - (255 - c.green()) / 4,
                  255 - (255 - c.blue()) / 4);
}

std::string ReportPages::fit(std::string_view text, double cellWidth) const {
    // Both tab margins are taken off the cell width so the shortened text fits inside the printed
    // tab.
    return ShortenToFit(text, cellWidth - 2 * ReportCanvas::kTabMargin,
                        [this](std::string_view s) { return c_.textWidth(s); });
}

// Returns the top of the logo, 0.6 in, or 0.9 in when a title is printed; the logo spans from
// logoLeftFromRight in from the right edge to 0.5 in from it and is 0.48 in tall.
double ReportPages::header(double logoLeftFromRight) {
    double top = 0.6;
    const std::string title = Trim(env_.settings.TitleReport);
    // A title is printed only when allowed and non-blank after trimming.
    if (env_.settings.AllowReportTitle && !title.empty()) {
        titleFont();
        c_.setBold(true);
        c_.setY(0.6);
        c_.printCenter(title, C());
        top = 0.9;
    }
    if (!env_.logo.isNull()) {
        c_.image(env_.logo, W() - logoLeftFromRight, top, W() - 0.5, top + 0.48);
    }
    bodyFont();
    return top;
}

double ReportPages::testBlock(const TestRecord& rec, double top) {
    const ProgramSettings& s = env_.settings;
    const ParameterTable& table = env_.table;
    // U is a column group's width and B the load group's left edge, so test, gun and load groups
    // start at B - 2U, B - U and B.
    const double U = W() / 4 + 0.1;
    const double B = C() + 0.75;
    const double testX = B - 2 * U, gunX = B - U, loadX = B;

    // Cells of one row; labels bold, values regular.
    struct Cell {
        double pos, width;
        Justify justify;
        std::string text;
        bool bold;
    };
    std::vector<Cell> row;
    // Labels are right-justified and not shortened; returning the right edge lets a value follow
    // directly.
    auto label = [&](double x, double w, const std::string& text) {
        row.push_back({x, w, Justify::Right, text, true});
        return x + w;
    };
    auto value = [&](double x, double w, Justify j, const std::string& text) {
        // Values are shortened to their cell width before printing.
        row.push_back({x, w, j, fit(text, w), false});
        return x + w;
    };
    // Measurements for equipment not in use show "N/A" instead of the stored number.
    auto number = [&](Parameter n, bool na = false) {
        return na ? std::string("N/A") : table.FormatParameter(n, StoredNumber(rec, n));
    };
    // Typical rows of each group: a number with its unit, or a text.
    auto testNumber = [&](const std::string& l, const std::string& v, const std::string& unit) {
        double x = label(testX, 0.9, l);
        x = value(x, 0.5, Justify::Right, v);
        value(x, U - 1.45, Justify::Left, unit);
    };
    auto testText = [&](const std::string& l, const std::string& v, double w) {
        value(label(testX, 0.9, l), w, Justify::Left, v);
    };
    auto gunNumber = [&](const std::string& l, const std::string& v, const std::string& unit) {
        double x = label(gunX, 1.0, l);
        x = value(x, 0.5, Justify::Right, v);
        value(x, U - 1.55, Justify::Left, unit);
    };
    auto gunText = [&](const std::string& l, const std::string& v) {
        value(label(gunX, 1.0, l), U - 1.05, Justify::Left, v);
    };
    auto loadNumber = [&](const std::string& l, const std::string& v, const std::string& unit) {
        double x = label(loadX, 0.9, l);
        x = value(x, 0.5, Justify::Right, v);
        value(x, U - 1.45, Justify::Left, unit);
    };
    auto loadText = [&](const std::string& l, const std::string& v) {
        value(label(loadX, 0.9, l), U - 0.95, Justify::Left, v);
    };
    // Cells are collected per row and printed together, then y moves down exactly one line.
    auto endRow = [&]() {
        for (const Cell& cell : row) {
            c_.setBold(cell.bold);
            c_.printTab({cell.pos, cell.width, cell.justify}, cell.text);
        }
        c_.setBold(false);
        c_.moveY(c_.lineHeight());
        row.clear();
    };

    const bool screens = rec.EquipFlags[kEquipScreens] != 0;
    const bool target = rec.EquipFlags[kEquipTarget] != 0;
    const GunRecord& gun = rec.Gun;
    const LoadRecord& load = rec.Load;
    auto unit = [&](Parameter n) { return table.unitLabel(n); };
    auto str = [](const auto& field) { return Trim(field.str()); };

    bodyFont();
    c_.setY(top);
    const double rowTop = top;

    // Row 1: the name gets more room to the left when it does not fit the normal tab.
    {
        const std::string name = str(rec.TestName);
        const std::string group = std::to_string(static_cast<int>(rec.GroupNo));
        double nameWidth = U - 1.35;
        double x = testX;
        // A name too wide for its tab takes 0.35 in more room by starting 0.35 in further left.
        if (c_.textWidth(name) > nameWidth - 2 * ReportCanvas::kTabMargin) {
            x -= 0.35;
            nameWidth += 0.35;
        }
        x = label(x, 0.9, "Test:");
        x = value(x, nameWidth, Justify::Left, name);
        value(x, 0.4, Justify::Right, group);
    }
    gunText("Gun:", str(gun.GunName));
    loadText("Load:", str(load.LoadName));
    endRow();

    testText("Operator:", str(rec.Operator), U - 0.95);
    gunText("Mfg/Model:", str(gun.MfgModel));
    loadText("Bullet Mfg:", str(load.BullMfg));
    endRow();

    testText("Test Bay:", str(rec.TestBay), U - 0.95);
    gunText("Caliber:", str(gun.Caliber));
    loadNumber("Bullet Wgt:", number(Parameter::BullWgt), unit(Parameter::BullWgt));
    endRow();

    testNumber("Muzl to Scr1:", number(Parameter::MuzlToScr1, !screens),
               unit(Parameter::MuzlToScr1));
    gunText("Serial #:", str(gun.SerNo));
    loadText("Bullet Style:", str(load.BullStyle));
    endRow();

    testNumber("Scr1 to Scr2:", number(Parameter::Scr1ToScr2, !screens),
               unit(Parameter::Scr1ToScr2));
    gunNumber("Maximum ROF:", number(Parameter::RateOfFire), "RPM");
    {
        // The load remark is printed in the unit cell beside the B.C. value.
        double x = label(loadX, 0.9, "B.C.:");
        x = value(x, 0.5, Justify::Right, number(Parameter::BC));
        value(x, U - 1.45, Justify::Left, load.LoadRemark.str());
    }
    endRow();

    // From here the gun group stays empty, so only test and load cells are printed.
    testNumber("Muzl to Trgt:", number(Parameter::MuzlToTrgt, !target),
               unit(Parameter::MuzlToTrgt));
    loadText("Powder:", str(load.Powder));
    endRow();
    testNumber("Target Size:", number(Parameter::TrgtSize, !target), unit(Parameter::TrgtSize));
    loadNumber("Powder Wgt:", number(Parameter::PowderWgt), unit(Parameter::PowderWgt));
    endRow();
    testNumber("Target Velocity:", number(Parameter::TrgtVel),
               env_.units.label(UnitKind::Velocity));
    loadText("Lot Number:", str(load.LotNumber));
    endRow();
    testNumber("Temperature:", number(Parameter::Temp), unit(Parameter::Temp));
    loadText("Primer:", str(load.Primer));
    endRow();
    testNumber("Humidity:", number(Parameter::Humid), "%");
    loadText("Brass:", str(load.Brass));
    endRow();
    const std::string label12 = LoadCaption12(load, s);
    const std::string label13 = LoadCaption13(load, s);
    testNumber("Altitude:", number(Parameter::Alt), unit(Parameter::Alt));
    loadText(label12 + ":", str(load.Load12));
    endRow();
    testNumber("Baro Press:", number(Parameter::Baro), unit(Parameter::Baro));
    loadText(label13 + ":", str(load.Load13));
    endRow();
    // L is the average height of the twelve rows just printed, returned to the caller.
    const double L = (c_.y() - rowTop) / 12;

    // Rows 13-17: the date, time and paths, with the load note beside them. The paths may use the
    // gun group's room, which is empty on these rows.
    const double wideText = B - 0.05 - (testX + 0.9);
    std::array<double, 3> noteWidths = {U - 0.95, U - 0.95, U - 0.95};
    // BreakNote may widen noteWidths; noteCell uses the widths it returns.
    const auto noteLines = BreakNote(load.LoadNote.str(), noteWidths,
                                     [this](std::string_view t) { return c_.textWidth(t); });
    auto noteCell = [&](int i, const std::string& l) {
        // Continuation lines have no label and start where the first line's text starts.
        double x = l.empty() ? loadX + 0.9 : label(loadX, 0.9, l);
        // Widened widths reach to the right; the note keeps what BreakNote fitted.
        row.push_back(
            {x, noteWidths[i] + 2 * ReportCanvas::kTabMargin, Justify::Left, noteLines[i], false});
    };
    // An edited record shows its date under "Test Edit:" instead of "Test Date:".
    testText(rec.Edited ? "Test Edit:" : "Test Date:", FormatDateTime(s.DateFormat, rec.TestDate),
             U - 0.95);
    noteCell(0, "Note:");
    endRow();
    testText("Test Time:", FormatDateTime("hh\":\"nn", rec.TestDate), U - 0.95);
    noteCell(1, "");
    endRow();
    // afterRow14 is where the column dividers end.
    const double afterRow14 = c_.y();
    testText("File:", env_.testFilePath, wideText);
    noteCell(2, "");
    endRow();
    const double afterRow15 = c_.y();
    // The folder rows are printed only for the auto-outputs that are on.
    if (s.AutoGenerateReport) {
        testText("Reports:", s.AutoReportFolder, wideText);
        endRow();
    }
    if (s.AutoExportTest) {
        testText("Excel:", s.AutoExportFolder, wideText);
        endRow();
    }

    c_.setPen(lineColor(), 0.02);
    // The dividers separate the gun group from its neighbours, starting 0.1 in above the first
    // row.
    c_.line(B - U - 0.025, rowTop - 0.1, B - U - 0.025, afterRow14 - 0.1);
    // The right divider reaches 0.1 in lower when the note fills its third line.
    c_.line(B - 0.025, rowTop - 0.1, B - 0.025,
            noteLines[2].empty() ? afterRow14 - 0.1 : afterRow14);
    c_.setY(afterRow15);
    return L;
}

void ReportPages::footer(const TestRecord& rec, int page, int count) {
    bodyFont();
    // The footer sits 0.4 in below the bottom limit, with the page count on the left and test and
    // group on the right.
    c_.setY(bottomLimit() + 0.4);
    c_.printTab({0.5, 2.0, Justify::Left},
                "Page " + std::to_string(page) + " of " + std::to_string(count));
    c_.printTab({2.5, W() - 3, Justify::Right},
                "Test:  " + Trim(rec.TestName.str()) +
                    "    Group:  " + std::to_string(static_cast<int>(rec.GroupNo)));
    c_.moveY(c_.lineHeight());
}

void ReportPages::commentBlock(const TestRecord& rec) {
    c_.setBold(true);
    // The label is measured in bold, the note is broken in regular weight, and the first note line
    // loses the label's width.
    const double labelWidth = c_.textWidth("Comment:  ");
    // The block is two inches narrower than the page and centred on C().
    const double full = W() - 2;
    const double left = C() - full / 2;
    std::array<double, 3> widths = {full - labelWidth, full, full};
    c_.setBold(false);
    const auto lines = BreakNote(rec.TestNote.str(), widths,
                                 [this](std::string_view t) { return c_.textWidth(t); });
    c_.setBold(true);
    c_.printTab({left, labelWidth, Justify::Left}, "Comment:");
    c_.setBold(false);
    c_.printTab({left + labelWidth, widths[0], Justify::Left}, lines[0]);
    c_.moveY(c_.lineHeight());
    for (int i = 1; i < 3; ++i) {
        c_.printTab({left, widths[i], Justify::Left}, lines[i]);
        c_.moveY(c_.lineHeight());
    }
}

namespace {

// The group word between dashes, as wide as the columns it spans allow.
std::string DashedToSpan(const ReportCanvas& c, std::string word, double span) {
    while (c.textWidth(word) < span - 2 * ReportCanvas::kTabMargin) word = "-" + word + "-";
    // Dashes are added in pairs until the text reaches the span less both margins, so a span that
    // is already too narrow returns the word unchanged.
    return word;
}

}  // namespace

ShotTable LayOutShotTable(ReportPages& pages, const TestRecord& rec) {
    ReportCanvas& c = pages.canvas();
    // The testing grid's columns, spaced for the page.
    const MeasureSelection selection = MeasureSelection::FromRecord(rec);
    ShotTable table;
    c.setBold(true);
    std::string all;
    for (ShotColumn q : SelectedColumns(selection)) {
        table.columns.push_back({q, ShotColumnHeadings()[q], 0, 0});
        all += ShotColumnHeadings()[q];
    }
    const int n = static_cast<int>(table.columns.size());
    // Without selected columns an empty table is returned, with bold turned off again.
    if (n == 0) {
        c.setBold(false);
        return table;
    }
    const double A = 0.75 * pages.W() - 0.75;
    // The room left in A after all headings and two spaces is shared over the n - 1 gaps, capped
    // at 0.25 in; a single column gets no gap.
    double G = n > 1 ? (A - c.textWidth(all + "  ")) / (n - 1) : 0;
    G = std::min(G, 0.25);
    double x = 0.1;
    for (int i = 0; i < n; ++i) {
        ShotTable::Column& col = table.columns[i];
        col.pos = x;
        // Each column is its heading plus the gap, except the last, which is fixed to the width of
        // "1234567".
        col.width = i + 1 < n ? c.textWidth(col.name) + G : c.textWidth("1234567");
        x += col.width;
    }
    table.left = 0.1;
    table.right = x;

    // The groups as the grid spans them: the muzzle group over the muzzle time to the velocity
    // when the muzzle rate is shown, the target group over its four columns.
    auto span = [&](ShotColumn from, ShotColumn to, const char* word) {
        int first = -1, last = -1;
        for (int i = 0; i < n; ++i) {
            if (table.columns[i].quantity >= from && table.columns[i].quantity <= to) {
                if (first < 0) first = i;
                last = i;
            }
        }
        if (first >= 0) table.groups.push_back({word, first, last});
    };
    if (selection.MuzzleRof) span(ColMuzzleTime, ColVelocity, "Muzzle");
    if (selection.Target) span(ColTargetTime, ColVert, "Target");

    // Centred on the page, 0.3 in to the right, and further by what the first group heading
    // reaches beyond its columns.
    double shift = pages.C() - (table.left + table.right) / 2 + 0.3;
    if (!table.groups.empty()) {
        const ShotTable::Group& g = table.groups.front();
        const double spanWidth =
            table.columns[g.last].pos + table.columns[g.last].width - table.columns[g.first].pos;
        const std::string widened = DashedToSpan(c, g.word, spanWidth);
        shift += std::max(0.0, c.textWidth(widened) - (spanWidth - 2 * ReportCanvas::kTabMargin));
    }
    // The table's left edge never comes closer than 0.25 in to the page edge.
    if (table.left + shift < 0.25) shift = 0.25 - table.left;
    for (ShotTable::Column& col : table.columns) col.pos += shift;
    table.left += shift;
    table.right += shift;
    c.setBold(false);
    return table;
}

void PrintTableHeading(ReportPages& pages, const ShotTable& table, const std::string& title,
                       bool summary) {
    ReportCanvas& c = pages.canvas();
    // The title is centred over the table, 0.2 in narrower than it, and followed by a line and a
    // quarter.
    const double width = table.right - table.left - 0.2;
    const double centre = (table.left + table.right) / 2;
    c.setBold(true);
    c.printTab({centre - width / 2, width, Justify::Center, true, pages.colorPrint()}, title);
    c.moveY(c.lineHeight() * 1.25);

    c.setBold(false);
    for (const ShotTable::Group& g : table.groups) {
        const double left = table.columns[g.first].pos;
        const double right = table.columns[g.last].pos + table.columns[g.last].width;
        std::string word = g.word;
        // With the alternative font every group word except "Target" gets an extra leading dash
        // before the dashes are added.
        if (pages.env().settings.UseAltFont && word != "Target") word = "-" + word;
        c.printTab({left, right - left, Justify::Right}, DashedToSpan(c, word, right - left));
    }
    c.moveY(c.lineHeight());

    c.setBold(true);
    for (const ShotTable::Column& col : table.columns) {
        // Summary tables leave the round and both time headings blank.
        const bool blank = summary && (col.quantity == ColRnd || col.quantity == ColMuzzleTime ||
                                       col.quantity == ColTargetTime);
        c.printTab({col.pos, col.width, Justify::Right}, blank ? std::string() : col.name);
    }
    c.setBold(false);
    c.moveY(c.lineHeight());
}

std::array<std::string, kShotColumns> ReportShotCells(const ReportEnvironment& env,
                                                      const ShotResult& r, int n) {
    const NumberSeparators sep = env.table.separators();
    auto cells = ShotRowTexts(r, n, env.units, env.table.entry(Parameter::Target).DPFormat, sep);
    // The grid's texts, but the round without its leading blank and the target time to 5 places.
    cells[ColRnd] = std::to_string(n);
    // A negative target time keeps the grid's text; others show five decimals in a field of 15.
    if (r.TargetTime >= 0) cells[ColTargetTime] = FormatFixed(r.TargetTime, 15, 5, sep);
    return cells;
}

void PrintTableRow(ReportPages& pages, const ShotTable& table,
                   const std::array<std::string, kShotColumns>& cells, bool firstBold) {
    ReportCanvas& c = pages.canvas();
    bool first = true;
    for (const ShotTable::Column& col : table.columns) {
        // Only the first column can be bold, and only when firstBold is set.
        c.setBold(first && firstBold);
        // Cells are picked by the column's quantity, so texts for columns not shown are ignored.
        c.printTab({col.pos, col.width, Justify::Right}, cells[col.quantity]);
        first = false;
    }
    c.setBold(false);
    c.moveY(c.lineHeight());
}

}  // namespace tnx
