/*
 * Shows the group statistics in a small tool window made of a heading strip, a directly painted 6
 * x 6 grid of texts, and a bottom panel holding the group size and radial SD. LayOutSummary takes
 * the column widths from the shot grid's layout, positions everything and stores the client width.
 * ShowSummaryValues and ClearSummary then change only texts. placeDispersionPanel grows the window
 * from the stored width when the dispersion setting is on, and closing writes the window position
 * back into the shared settings.
 */
#include "display/summary_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "compute/dispersion.h"
#include "compute/dispersion_texts.h"
#include "compute/shot_texts.h"
#include "core/text_util.h"
#include "display/colors.h"
#include "display/dispersion_panel.h"
#include "display/display_context.h"
#include "display/place_on_screen.h"

namespace tnx {

namespace {

// The heights add up as follows: the strip takes 23, the grid takes 6 x 23 = 138 and ends at 161,
// and the 40-pixel bottom panel sits at 203 - 40 = 163.
constexpr int kTopHeight = 23, kBottomHeight = 40, kClientHeight = 203;
// kMinFirstColumns keeps the 90-wide captions, which end at x0, starting at x >= 2; kMinWidth is
// the narrowest client allowed.
constexpr int kMinFirstColumns = 92, kMinWidth = 105, kCaptionWidth = 90;
const QString kMissing = QStringLiteral("----");

// The shot-grid quantity shown in each summary column, 0 being the row labels under "Rnd".
constexpr std::array<ShotColumn, SummaryGrid::kColumns> kQuantities = {
    ColRnd, ColMuzzleROF, ColVelocity, ColTargetROF, ColHorz, ColVert};
// Their shot-grid slots, for a quantity the grid does not show.
constexpr std::array<int, SummaryGrid::kColumns> kSlotsOf = {0, 3, 4, 6, 7, 8};

}  // namespace

// Heading cells use the page colour until LayOutSummary passes in the heading colour. The opaque
// flag relies on paintEvent filling every cell, which covers the whole widget because
// setColumnWidths sizes it to the column sum.
SummaryGrid::SummaryGrid(QWidget* parent) : QWidget(parent), fixed_(PageColor()) {
    setFont(ArialPx(17));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SummaryGrid::setColumnWidths(const std::array<int, kColumns>& widths) {
    widths_ = widths;
    setFixedSize(totalWidth(), kRows * kRowHeight);
    update();
}

void SummaryGrid::setCell(int column, int row, const QString& text) {
    // cells_ is indexed row first while callers pass the column first, and both must be in 0..5.
    // An unchanged text schedules no repaint.
    if (cells_[row][column] == text) return;
    cells_[row][column] = text;
    update();
}

void SummaryGrid::setFixedColor(const QColor& color) {
    fixed_ = color;
    update();
}

int SummaryGrid::totalWidth() const {
    int total = 0;
    for (int w : widths_) total += w;
    return total;
}

void SummaryGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(Qt::black);
    int x = 0;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const QRect cellRect(x, r * kRowHeight, widths_[c], kRowHeight);
            // Row 0 and column 0 are the heading cells. Text is inset 2 pixels from the left edge
            // and centred vertically in the 23-pixel row.
            p.fillRect(cellRect, (r == 0 || c == 0) ? fixed_ : PageColor());
            p.drawText(cellRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       cells_[r][c]);
        }
        x += widths_[c];
    }
}

HeadingStrip::HeadingStrip(QWidget* parent) : QWidget(parent), color_(PageColor()) {
    setFont(ArialPx(17));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HeadingStrip::setHeadings(std::vector<UpperHeading> headings, const QColor& color) {
    headings_ = std::move(headings);
    color_ = color;
    update();
}

void HeadingStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color_);
    p.setFont(font());
    p.setPen(Qt::black);
    // All headings share one baseline, one pixel below the top plus the font ascent, and each
    // starts at its own left x.
    const int baseline = 1 + QFontMetrics(font()).ascent();
    for (const UpperHeading& h : headings_) p.drawText(h.left, baseline, Qs(h.text));
}

SummaryWindow::SummaryWindow(DisplayContext& context, QWidget* parent)
    : QWidget(parent, kToolWindow), ctx_(context) {
    setObjectName(QStringLiteral("TFormShowSmry"));
    setFont(ArialPx(15));
    setWindowTitle(QStringLiteral("Summary"));
    setFixedSize(659, kClientHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, PageColor());
    setPalette(pal);
    setAutoFillBackground(true);

    panelTopOfGrid_ = new QWidget(this);
    imageTopOfGrid_ = new HeadingStrip(panelTopOfGrid_);
    grid_ = new SummaryGrid(this);
    panelBottom_ = new QWidget(this);
    auto bold = ArialPx(15, true);
    label1_ = new QLabel(QStringLiteral("Group Size:"), panelBottom_);
    label2_ = new QLabel(QStringLiteral("Radial SD:"), panelBottom_);
    for (QLabel* l : {label1_, label2_}) {
        l->setFont(bold);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    labelGroupSize_ = new QLabel(panelBottom_);
    labelRadialSD_ = new QLabel(panelBottom_);
    // Row labels go into column 0 only once, here. ClearSummary and ShowSummaryValues write only
    // columns 1..5, so the labels stay.
    for (int r = 1; r < SummaryGrid::kRows; ++r)
        grid_->setCell(0, r, QString::fromLatin1(SummaryTexts::kRowLabels[r - 1]));

    dispersion_ = new DispersionPanel(this);
    dispersion_->setTexts(
        DispersionValueTexts({}, ctx_.record.MuzlToTrgt, ctx_.units, ctx_.parameters));
    dispersion_->clearValues();
    dispersion_->hide();
}

void SummaryWindow::LayOutSummary(const ColumnLayout& layout) {
    setWindowTitle(Qs("Summary for test:  " + LeftStr(ctx_.record.TestName.str(), 49)));
    const QColor heading = HeadingColor(ctx_.settings);
    grid_->setFixedColor(heading);

    // Each column as wide as its column in the shot grid; a quantity the grid does not show
    // keeps the natural width of its heading or sample text plus the grid's gap.
    const QFontMetrics fm(grid_->font());
    const TextWidth width = WidthsOf(fm);
    std::array<int, SummaryGrid::kColumns> widths{};
    for (int c = 0; c < SummaryGrid::kColumns; ++c) {
        // A negative gridColumn means the shot grid does not show that quantity. For example, if
        // Target ROF (summary column 3, slot 6) is absent, its width is the larger of the slot-6
        // heading and sample texts plus layout.gap.
        const int gridColumn = layout.gridColumnOf(kQuantities[c]);
        const int slot = kSlotsOf[c];
        widths[c] = gridColumn >= 0
                        ? layout.gridWidth(gridColumn)
                        : std::max(width(SlotHeading(slot)), width(SlotSample(slot))) + layout.gap;
        grid_->setCell(c, 0, c == 0 ? QString() : Qs(std::string(SlotHeading(slot))));
    }
    grid_->setColumnWidths(widths);

    // A grid narrower than 105 pixels still gets a 105-pixel client, and the strip and bottom
    // panel span that full width.
    const int clientWidth = std::max(grid_->totalWidth(), kMinWidth);
    panelTopOfGrid_->setGeometry(0, 0, clientWidth, kTopHeight);
    imageTopOfGrid_->setGeometry(0, 0, clientWidth, kTopHeight);
    grid_->move(0, kTopHeight);

    int x0 = 0;
    // x0 is the left edge of column 5 (Vert). With widths 60, 50, 50, 50, 50 it is 260, so the
    // captions fill 170..260 and the values start at 266.
    for (int c = 0; c <= 4; ++c) x0 += widths[c];
    x0 = std::max(x0, kMinFirstColumns);
    panelBottom_->setGeometry(0, kClientHeight - kBottomHeight, clientWidth, kBottomHeight);
    label1_->setGeometry(x0 - kCaptionWidth, 2, kCaptionWidth, 18);
    label2_->setGeometry(x0 - kCaptionWidth, 20, kCaptionWidth, 18);
    labelGroupSize_->setGeometry(x0 + 6, 2, clientWidth - x0 - 6, 18);
    labelRadialSD_->setGeometry(x0 + 6, 20, clientWidth - x0 - 6, 18);
    panelBottom_->show();
    // This is stored before placeDispersionPanel runs, because that method sizes the window from
    // this width.
    clientWidth_ = clientWidth;
    setFixedSize(clientWidth, kClientHeight);
    placeDispersionPanel();

    std::vector<UpperHeading> upper;
    // "Muzzle" spans columns 1-2 and begins at column 1's left edge; "Target" spans columns 3-5
    // and begins where column 3 starts.
    upper.push_back({PadHeadingWord("Muzzle", widths[1] + widths[2], width), widths[0]});
    upper.push_back({PadHeadingWord("Target", widths[3] + widths[4] + widths[5], width),
                     widths[0] + widths[1] + widths[2]});
    imageTopOfGrid_->setHeadings(std::move(upper), heading);
}

void SummaryWindow::ShowSummaryValues() {
    const SummaryTexts texts =
        SummaryValueTexts(ctx_.stats, ctx_.units, ctx_.positionDecimals(), ctx_.separators());
    // The 5 x 5 value texts fill rows 1..5 and columns 1..5, one past each index, so headings and
    // row labels are left untouched.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) grid_->setCell(c + 1, r + 1, Qs(texts.cells[r][c]));
    labelGroupSize_->setText(Qs(texts.GroupSize));
    labelRadialSD_->setText(Qs(texts.RadialSD));
    // Dispersion figures are computed only while the setting is on. Otherwise the panel keeps its
    // earlier texts and placeDispersionPanel hides it.
    if (ctx_.settings.ShowDispersion) {
        const DispersionStats figures = ComputeDispersion(ctx_.record, ctx_.results);
        dispersion_->setTexts(
            DispersionValueTexts(figures, ctx_.record.MuzlToTrgt, ctx_.units, ctx_.parameters));
    }
    placeDispersionPanel();
}

void SummaryWindow::placeDispersionPanel() {
    const bool on = ctx_.settings.ShowDispersion;
    if (!on) {
        dispersion_->hide();
        setFixedSize(clientWidth_, kClientHeight);
        return;
    }
    dispersion_->setHeadingColor(HeadingColor(ctx_.settings));
    const QSize need = dispersion_->sizeHint();
    // The window takes the wider of the client and the panel. The panel sits below the 203-pixel
    // client, so the height becomes 203 plus the panel's height hint.
    const int width = std::max(clientWidth_, need.width());
    dispersion_->setGeometry(0, kClientHeight, width, need.height());
    dispersion_->show();
    const QSize before = size();
    setFixedSize(width, kClientHeight + need.height());
    // Grown while open (longer figures after a burst or an omit): still wholly on the desktop.
    if (isVisible() && size() != before) PlaceOnScreen(*this, StoredPositionOf(*this));
}

void SummaryWindow::ClearSummary() {
    for (int r = 1; r < SummaryGrid::kRows; ++r)
        for (int c = 1; c < SummaryGrid::kColumns; ++c) grid_->setCell(c, r, kMissing);
    labelGroupSize_->clear();
    labelRadialSD_->clear();
    dispersion_->clearValues();
    setWindowTitle(QStringLiteral("Summary"));
}

QString SummaryWindow::groupSizeText() const {
    return labelGroupSize_->text();
}
QString SummaryWindow::radialSdText() const {
    return labelRadialSD_->text();
}

void SummaryWindow::closeEvent(QCloseEvent* event) {
    // The position is stored in the settings before the base handler runs and before closed is
    // emitted, so any listener already finds it there.
    const QPoint at = StoredPositionOf(*this);
    ctx_.settings.SummaryFrmLeft = at.x();
    ctx_.settings.SummaryFrmTop = at.y();
    QWidget::closeEvent(event);
    emit closed();
}

}  // namespace tnx
