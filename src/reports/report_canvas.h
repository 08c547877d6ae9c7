#pragma once
// The surface every report is drawn on: inches from the page's top-left corner over a QPainter on
// any paint device (a PDF file, a printer, the preview). The layouts speak only of cells at tab
// stops, lines of text, pens in inches, lines, ellipses and a bitmap; whether the pages end up on
// paper or in a file is decided above them.
//
// Texts are UTF-8. The vertical cursor is the top of the line being printed; the layouts move it
// down by the line height of the current font.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tnx {

// "Arial" and "Times New Roman" as the layouts name them; drawn in Liberation Sans and Liberation
// Serif, which have the same advance widths and are asked for by name so that no font alias on a
// machine can change a page.
enum class ReportFace { Arial, TimesNewRoman };
QString ReportFamily(ReportFace face);

enum class Justify { Left, Center, Right };

struct TabStop {
    double pos = 0;  // in, left edge
    double width = 0;
    Justify justify = Justify::Left;
    bool boxBottom = false;  // a line under the cell
    bool shaded = false;     // the cell filled with the shade colour
};

class ReportCanvas {
  public:
    // The inner margin of a tab stop on each side.
    static constexpr double kTabMargin = 0.03;

    // Draws with `painter` on its device; the page is widthIn x heightIn inches.
    ReportCanvas(QPainter& painter, double widthIn, double heightIn);

    double pageWidth() const { return width_; }
    double pageHeight() const { return height_; }

    // --- fonts ---
    void setFont(ReportFace face, double points);
    void setBold(bool on);
    void setStrikeOut(bool on);
    // The printed width of a text in the current font, in inches.
    double textWidth(std::string_view text) const;
    // The height of one line in the current font.
    double lineHeight() const;

    // --- the text cursor ---
    double y() const { return y_; }
    void setY(double yIn) { y_ = yIn; }
    void moveY(double dy) { y_ += dy; }

    // --- cells ---
    void setShadeColor(const QColor& c) { shade_ = c; }
    void setLineColor(const QColor& c) { lineColor_ = c; }

    // One cell on the current line, as a tab stop of its own (without moving the cursor).
    void printTab(const TabStop& tab, std::string_view text) { drawCell(tab, text); }
    // A text centred on x, on the current line (without moving the cursor).
    void printCenter(std::string_view text, double x);
    // A text whose baseline is at (x, baseline), left-aligned, centred or right-aligned on x.
    void printAt(std::string_view text, double x, double baseline, Justify justify = Justify::Left);

    // --- drawing ---
    void setPen(const QColor& color, double widthIn, Qt::PenStyle style = Qt::SolidLine);
    // Drawing outside the rectangle is left out until clearClip.
    void setClip(double x1, double y1, double x2, double y2);
    void clearClip();
    void line(double x1, double y1, double x2, double y2);
    void rectangle(double x1, double y1, double x2, double y2);  // outline
    void ellipse(double x1, double y1, double x2, double y2, bool filled, const QColor& fill);
    void image(const QImage& picture, double x1, double y1, double x2, double y2);

  private:
    void applyFont();
    void drawCell(const TabStop& tab, std::string_view text);
    QPointF at(double x, double y) const { return {x * dpiX_, y * dpiY_}; }

    QPainter& painter_;
    double width_, height_;
    double dpiX_, dpiY_;
    ReportFace face_ = ReportFace::Arial;
    double points_ = 8;
    bool bold_ = false, strike_ = false;
    QFont font_;
    // Metrics of the current font on the painter's device, kept until the font changes.
    std::unique_ptr<QFontMetricsF> metrics_;
    double y_ = 0;
    bool clipped_ = false;
    QColor shade_ = Qt::white;
    QColor lineColor_ = Qt::black;
    QPen pen_;
};

}  // namespace tnx
