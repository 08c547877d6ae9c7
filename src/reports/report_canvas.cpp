#include "reports/report_canvas.h"

#include <QPaintDevice>

namespace tnx {

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

QString ReportFamily(ReportFace face) {
    return face == ReportFace::Arial ? QStringLiteral("Liberation Sans")
                                     : QStringLiteral("Liberation Serif");
}

ReportCanvas::ReportCanvas(QPainter& painter, double widthIn, double heightIn)
    : painter_(painter),
      width_(widthIn),
      height_(heightIn),
      dpiX_(painter.device()->logicalDpiX()),
      dpiY_(painter.device()->logicalDpiY()) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    applyFont();
    setPen(Qt::black, 0.02);
}

void ReportCanvas::applyFont() {
    font_ = QFont(ReportFamily(face_));
    font_.setPointSizeF(points_);
    font_.setBold(bold_);
    font_.setStrikeOut(strike_);
    // The same glyph advances on a screen, a printer and a PDF: the layout measures what it prints.
    font_.setHintingPreference(QFont::PreferNoHinting);
    font_.setKerning(false);
    painter_.setFont(font_);
    metrics_ = std::make_unique<QFontMetricsF>(font_, painter_.device());
}

void ReportCanvas::setFont(ReportFace face, double points) {
    face_ = face;
    points_ = points;
    applyFont();
}

void ReportCanvas::setBold(bool on) {
    if (bold_ == on) return;
    bold_ = on;
    applyFont();
}

void ReportCanvas::setStrikeOut(bool on) {
    if (strike_ == on) return;
    strike_ = on;
    applyFont();
}

double ReportCanvas::textWidth(std::string_view text) const {
    return metrics_->horizontalAdvance(Q(text)) / dpiX_;
}

double ReportCanvas::lineHeight() const {
    return metrics_->lineSpacing() / dpiY_;
}

void ReportCanvas::drawCell(const TabStop& tab, std::string_view text) {
    const double lh = lineHeight();
    if (tab.shaded) {
        painter_.fillRect(QRectF(at(tab.pos, y_), at(tab.pos + tab.width, y_ + lh)), shade_);
    }
    if (tab.boxBottom) {
        const QPen keep = painter_.pen();
        painter_.setPen(QPen(lineColor_, 0.01 * dpiY_));
        painter_.drawLine(at(tab.pos, y_ + lh), at(tab.pos + tab.width, y_ + lh));
        painter_.setPen(keep);
    }
    if (text.empty()) return;
    const double w = textWidth(text);
    double x = tab.pos + kTabMargin;
    if (tab.justify == Justify::Right) x = tab.pos + tab.width - kTabMargin - w;
    if (tab.justify == Justify::Center) x = tab.pos + (tab.width - w) / 2;
    printAt(text, x, y_ + metrics_->ascent() / dpiY_);
}

void ReportCanvas::printCenter(std::string_view text, double x) {
    printAt(text, x, y_ + metrics_->ascent() / dpiY_, Justify::Center);
}

void ReportCanvas::printAt(std::string_view text, double x, double baseline, Justify justify) {
    if (text.empty()) return;
    if (justify != Justify::Left) {
        const double w = textWidth(text);
        x -= justify == Justify::Center ? w / 2 : w;
    }
    // Texts are black; a pen change costs a state change in every output, so it is made only
    // when a drawing left another pen (lines set their own pen each time).
    if (painter_.pen().color() != Qt::black || painter_.pen().style() != Qt::SolidLine)
        painter_.setPen(Qt::black);
    painter_.drawText(at(x, baseline), Q(text));
}

void ReportCanvas::setPen(const QColor& color, double widthIn, Qt::PenStyle style) {
    pen_ = QPen(color, widthIn * dpiX_, style, Qt::FlatCap, Qt::MiterJoin);
    pen_.setCosmetic(false);
    painter_.setPen(pen_);
}

// The clip lives in a saved state of its own, so that clearClip takes it away in every output.
// Switching clipping off alone is not enough for the preview, which records each page apart and
// carries the clip region, not the switch, into the next page: it cut the pages after the clip.
void ReportCanvas::setClip(double x1, double y1, double x2, double y2) {
    if (clipped_) painter_.restore();
    painter_.save();
    clipped_ = true;
    painter_.setClipRect(QRectF(at(x1, y1), at(x2, y2)));
}

void ReportCanvas::clearClip() {
    if (!clipped_) return;
    clipped_ = false;
    painter_.restore();
    // What was chosen while the clip stood stays chosen.
    painter_.setPen(pen_);
    painter_.setFont(font_);
}

void ReportCanvas::line(double x1, double y1, double x2, double y2) {
    painter_.setPen(pen_);
    painter_.drawLine(at(x1, y1), at(x2, y2));
}

void ReportCanvas::rectangle(double x1, double y1, double x2, double y2) {
    painter_.setPen(pen_);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(at(x1, y1), at(x2, y2)));
}

void ReportCanvas::ellipse(double x1, double y1, double x2, double y2, bool filled,
                           const QColor& fill) {
    painter_.setPen(pen_);
    painter_.setBrush(filled ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter_.drawEllipse(QRectF(at(x1, y1), at(x2, y2)));
    painter_.setBrush(Qt::NoBrush);
}

void ReportCanvas::image(const QImage& picture, double x1, double y1, double x2, double y2) {
    painter_.drawImage(QRectF(at(x1, y1), at(x2, y2)), picture);
}

}  // namespace tnx
