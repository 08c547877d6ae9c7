/*
 * Builds the testing page at a fixed geometry and keeps the shot grid, the small target and the
 * optional summary and target windows in step with the shared DisplayContext. PrepareTestingPage
 * resets the page for a new group and lays out the columns. Shot rows and the displayed count then
 * arrive one by one, and RefreshTargets redraws both targets from the current record and results.
 * Selection flows both ways: grid row changes call SelectShot, and hole clicks in the target
 * window call SelectRow. Omit toggles rewrite the record and then redraw targets, rows and summary
 * in that order. The windows are held by QPointer, so each "is it open" test is a null check.
 */
#include "display/testing_page.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "compute/group_statistics.h"
#include "compute/shot_texts.h"
#include "core/text_util.h"
#include "display/colors.h"
#include "display/diagnosis_window.h"
#include "display/equipment_picture.h"
#include "display/magnified_target.h"
#include "display/place_on_screen.h"
#include "display/shot_grid_model.h"
#include "display/small_target.h"
#include "display/summary_window.h"
#include "display/target_window.h"

namespace tnx {

namespace {

// Page geometry.
constexpr int kHeaderY = 4, kHeaderH = 22;
constexpr int kPictureY = 30, kPictureH = 160;
constexpr int kSmallTargetX = 626, kSmallTargetY = 36;
constexpr int kSketchTopY = 186, kSketchLineY = 206, kSketchBottomY = 214;
// The grid sits 24 px below the top of the scroll panel and is 285 px tall. Less the 22 px heading
// row, that leaves 263 px, which fits 11 whole rows of 22 px (kVisibleRows).
constexpr int kScrollPanelH = 315, kStripH = 24, kGridY = 24, kGridH = 285;
constexpr int kGridSpan = 758;  // the grid is centred in this width
constexpr int kRowHeight = 22;
constexpr int kVisibleRows = 11;  // rows the grid shows below its heading row

// The small target's centre on the page, end of the distance sketch.
constexpr int kTargetCentreX = kSmallTargetX + kSmallTargetCentre;

// Cells without the focus frame: the whole row is the selection.
class ShotCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    // Drops the focus state, so no cell draws a focus rectangle inside a selected row.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

// The text and background colour of the equipment picture's status indicator for one state.
struct StatusLook {
    const char* text;
    QColor color;
};

// The texts are padded to eight characters so they keep the same width in the indicator. Any other
// state, such as Hidden, gets empty text and grey, and SetStatusIndicator hides the label for it.
StatusLook LookOf(IndicatorState state) {
    switch (state) {
        case IndicatorState::Ready:
            return {"   Ready", QColor(0, 255, 0)};
        case IndicatorState::Working:
            return {" Working", QColor(255, 255, 0)};
        case IndicatorState::Replay:
            return {"  Replay", QColor(0, 255, 255)};
        default:
            return {"", QColor(128, 128, 128)};
    }
}

// A style sheet for every header section: the heading colour as background, with black text.
QString HeaderStyle(const QColor& heading) {
    return QStringLiteral(
               "QHeaderView::section { background-color: %1; color: black; border: none;"
               " padding-left: 2px; }")
        .arg(heading.name());
}

}  // namespace

TestingPage::TestingPage(DisplayContext& context, QWidget* parent)
    : QWidget(parent), ctx_(context) {
    setFont(ArialPx(15));
    setMinimumSize(kWidth, kHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, PageColor());
    setPalette(pal);
    setAutoFillBackground(true);

    // Each header label is bold and placed at a fixed rectangle in the heading band.
    auto header = [this](QRect geometry) {
        auto* l = new QLabel(this);
        l->setFont(ArialPx(15, true));
        l->setGeometry(geometry);
        return l;
    };
    labelTestName_ = header(QRect(8, kHeaderY, 400, kHeaderH));
    labelGroup_ = header(QRect(420, kHeaderY, 100, kHeaderH));
    labelShots_ = header(QRect(530, kHeaderY, 100, kHeaderH));
    labelEditSign_ = new QLabel(QStringLiteral(" Edited "), this);
    labelEditSign_->setFont(ArialPx(15, true));
    labelEditSign_->setStyleSheet(QStringLiteral("color: white; background-color: #800080;"));
    labelEditSign_->setToolTip(QStringLiteral("Indicates this group has been edited."));
    labelEditSign_->adjustSize();
    // Right-aligns the sign with the small target's right edge: x = 626 + kSmallTargetSize − the
    // label's width.
    labelEditSign_->move(kSmallTargetX + kSmallTargetSize - labelEditSign_->width(), kHeaderY);
    labelEditSign_->hide();

    equipment_ = new EquipmentPicture(this);
    equipment_->setGeometry(0, kPictureY, EquipmentPicture::kWidth, kPictureH);

    labelScr2ToTrgt_ = new QLabel(this);
    labelScr2ToTrgt_->setFont(ArialPx(15, true));
    // Stays hidden until showDistances gives it a text and a place.
    labelScr2ToTrgt_->hide();

    smallTarget_ = new SmallTarget(ctx_, this);
    smallTarget_->move(kSmallTargetX, kSmallTargetY);
    smallTarget_->hide();

    buildGrid();
    // Gives the labels their starting texts and sets the displayed shot count to 0.
    ShowTestName("");
    ShowGroupNumber(0);
    ShowShotCount(0);
}

TestingPage::~TestingPage() {
    // The windows belong to the page; their positions are kept by CloseWindows before this.
    delete summary_.data();
    delete target_.data();
}

void TestingPage::buildGrid() {
    scrollPanel_ = new QWidget(this);
    // Anchored to the page bottom: y = 534 − 315 = 219.
    scrollPanel_->setGeometry(0, kHeight - kScrollPanelH, kWidth, kScrollPanelH);
    topOfGrid_ = new HeadingStrip(scrollPanel_);
    topOfGrid_->setGeometry(0, 0, kGridSpan, kStripH);

    model_ = new ShotGridModel(ctx_, this);
    grid_ = new QTableView(scrollPanel_);
    grid_->setModel(model_);
    grid_->setItemDelegate(new ShotCellDelegate(grid_));
    grid_->setFont(ArialPx(17));
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setShowGrid(false);
    grid_->setWordWrap(false);
    grid_->setTextElideMode(Qt::ElideNone);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A range of rows, as the grid selects with Shift: Omit/Restore acts on all of them.
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With scrolling per item, the scroll bar value is the index of the top row; topRow and
    // ScrollToShot depend on this.
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->verticalHeader()->hide();
    // Fixed rows of 22 px, the height the visible-row count assumes.
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* top = grid_->horizontalHeader();
    top->setFont(ArialPx(17));
    top->setMinimumSectionSize(1);
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setStretchLastSection(false);
    top->setHighlightSections(false);
    top->setSectionsClickable(false);
    top->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->setFixedHeight(kRowHeight);

    QPalette pal = grid_->palette();
    pal.setColor(QPalette::Base, PageColor());
    pal.setColor(QPalette::Window, PageColor());
    // The selected rows stay marked while the target or summary window has the focus.
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    grid_->setPalette(pal);

    // Rows are 0-based and shots 1-based, hence the +1. Clearing the current index emits an
    // invalid index, which is ignored.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // StringGridTestingSelectCell
                if (current.isValid()) SelectShot(current.row() + 1);
            });
    // A click also scrolls, so the clicked shot keeps its neighbours in view.
    connect(grid_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { ScrollToShot(index.row() + 1); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { OpenDiagnosis(); });
    // The first layout, built from the default ColumnLayout before any selection.
    applyGridLayout();
}

void TestingPage::RefreshHeadingColor() {
    applyGridLayout();
    update();
}

void TestingPage::applyGridLayout() {
    // The model takes the layout first, so its columns exist before the header sections are sized.
    model_->setLayout(layout_);
    const QColor heading = HeadingColor(ctx_.settings);
    grid_->horizontalHeader()->setStyleSheet(HeaderStyle(heading));
    for (int c = 0; c < layout_.count(); ++c)
        grid_->horizontalHeader()->resizeSection(c, layout_.gridWidth(c));

    // Centred in the page; the grid is wider by its scroll bar.
    const int total = layout_.totalWidth();
    // Centring example: a total width of 700 gives left = (758 − 700) / 2 = 29. A layout wider
    // than 758 starts at 0.
    const int left = std::max((kGridSpan - total) / 2, 0);
    const int scrollBar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
    topOfGrid_->setGeometry(left, 0, total, kStripH);
    // The scroll bar is always on, so the grid's width adds its extent, and the columns keep their
    // full widths.
    grid_->setGeometry(left, kGridY, total + scrollBar, kGridH);
    topOfGrid_->setHeadings(layout_.upper, heading);
}

void TestingPage::PrepareTestingPage(const MeasureSelection& selection) {
    // 1. The page blank: no target distance, no small target, no status.
    labelScr2ToTrgt_->hide();
    smallTarget_->hide();
    SetStatusIndicator(IndicatorState::Hidden);

    // 2. The targets of the new group, nothing selected.
    selected_ = highlighted_ = 0;
    // Both targets drop the last group's holes; no outline is shown until RefreshTargets runs
    // again.
    smallTarget_->setShotCount(0);
    smallTarget_->setOutline(std::nullopt);
    if (target_) target_->drawTarget(0);

    // 3. Distances.
    showDistances();
    smallTarget_->show();

    // 4. Columns; when they do not fit the previous layout stays.
    const bool availableBefore = selection_.Target;
    selection_ = selection;
    LayOutColumns(WidthsOf(QFontMetrics(grid_->font())), selection_, layout_,
                  TargetEdgeText(ctx_.record.TrgtSize, ctx_.units, ctx_.positionDecimals(),
                                 ctx_.separators()));
    applyGridLayout();

    // 5. The windows.
    if (target_ && !selection_.Target) {
        target_->close();
    } else if (target_) {
        target_->setCaptionFor(ctx_.record.TestName.str());
    } else if (selection_.Target && ctx_.settings.AutoOpenTarget) {
        openTarget();
    }
    if (availableBefore != selection_.Target) emit targetAvailableChanged(selection_.Target);
    if (!summary_ && ctx_.settings.AutoOpenSummary) {
        // The statistics are computed first, because openSummary shows the values at once.
        ComputeGroupStatistics(ctx_.record, ctx_.results, ctx_.positionDecimals(), ctx_.stats);
        openSummary();
    }

    // 7. An empty grid.
    ClearShotRows();
    SetStatusIndicator(IndicatorState::Hidden);
}

// Sets the picture's two distance texts and centres the screen-to-target text over the sketch
// line. Its bottom sits 2 px above y = 206, midway between the screen pair's centre and the small
// target's centre.
void TestingPage::showDistances() {
    const EquipmentLabelTexts texts = EquipmentLabelsFor(ctx_.record, ctx_.parameters, ctx_.units);
    equipment_->setDistances(Qs(texts.MuzToScr1), Qs(texts.Scr1ToScr3));
    labelScr2ToTrgt_->setText(Qs(texts.Scr2ToTrgt));
    labelScr2ToTrgt_->adjustSize();
    const int from = EquipmentPicture::kPairCentreX, to = kTargetCentreX;
    labelScr2ToTrgt_->move((from + to) / 2 - labelScr2ToTrgt_->width() / 2,
                           kSketchLineY - 2 - labelScr2ToTrgt_->height());
    labelScr2ToTrgt_->show();
}

// Draws the distance sketch only while its label is shown. A tick runs down from the screen pair
// (186 to 214), another runs from just below the small target down to 214, and a line at y = 206
// joins them. Each end gets a filled arrowhead 8 px long and 8 px high, pointing outward to its
// tick.
void TestingPage::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!labelScr2ToTrgt_->isVisible()) return;
    // The distance from the centre of the screen pair to the target.
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    const int from = EquipmentPicture::kPairCentreX, to = kTargetCentreX;
    p.drawLine(from, kSketchTopY, from, kSketchBottomY);
    p.drawLine(to, kSmallTargetY + kSmallTargetSize + 2, to, kSketchBottomY);
    p.drawLine(from + 1, kSketchLineY, to - 1, kSketchLineY);
    // Antialiasing is turned on only after the straight lines, so it smooths just the arrowheads.
    p.setRenderHint(QPainter::Antialiasing);
    for (auto [tip, dx] : {std::pair{from + 1, 8}, std::pair{to - 1, -8}}) {
        QPainterPath head;
        head.moveTo(tip, kSketchLineY);
        head.lineTo(tip + dx, kSketchLineY - 4);
        head.lineTo(tip + dx, kSketchLineY + 4);
        head.closeSubpath();
        p.fillPath(head, Qt::black);
    }
}

void TestingPage::ShowShotRow(int n) {
    model_->showShotRow(n);
}

void TestingPage::ClearShotRows() {
    model_->clearShotRows();
}

void TestingPage::ShowTestName(const std::string& name) {
    labelTestName_->setText(Qs("Test:  " + name));
}

void TestingPage::ShowGroupNumber(int group) {
    labelGroup_->setText(QStringLiteral("Group:  %1").arg(group));
}

void TestingPage::ShowShotCount(int shots) {
    // The count used by targets, selection and scrolling is kept within 0..kMaxShots, while the
    // label shows the value as passed. For example, 0 shots gives "Shots:  0".
    displayed_ = std::clamp(shots, 0, kMaxShots);
    labelShots_->setText(QStringLiteral("Shots:  %1").arg(shots));
}

void TestingPage::SetEditedSign(bool visible) {
    labelEditSign_->setVisible(visible);
}

// Repeated calls with the same state change nothing. Hidden, and any state other than Ready,
// Working or Replay, hides the label.
void TestingPage::SetStatusIndicator(IndicatorState state) {
    if (state == status_) return;
    status_ = state;
    QLabel* indicator = equipment_->statusIndicator();
    const StatusLook look = LookOf(state);
    indicator->setText(QString::fromLatin1(look.text));
    QPalette pal = indicator->palette();
    pal.setColor(QPalette::Window, look.color);
    pal.setColor(QPalette::WindowText, Qt::black);
    indicator->setPalette(pal);
    indicator->setVisible(state == IndicatorState::Ready || state == IndicatorState::Working ||
                          state == IndicatorState::Replay);
}

void TestingPage::ShowStatusText(const std::string& text) {
    QLabel* indicator = equipment_->statusIndicator();
    // status_ is left as it is; only the label's text changes.
    indicator->setText(text.empty() ? QString::fromLatin1(LookOf(status_).text)
                                    : QString::fromStdString(text));
}

void TestingPage::ClearSelection() {
    grid_->clearSelection();
    // The current index is cleared too, so currentRow and selectedShots return nothing afterwards.
    grid_->selectionModel()->clearCurrentIndex();
    selected_ = highlighted_ = 0;
    if (target_) target_->setSelectedShot(0);
}

void TestingPage::RefreshTargets() {
    // Draws the target window before taking its outline, because outlineArea describes the last
    // drawing. Only after that are the geometry computed and shown and the lime hole set again.
    smallTarget_->setShotCount(displayed_);
    if (target_) {
        target_->drawTarget(displayed_);
        smallTarget_->setOutline(target_->outlineArea());
    } else {
        smallTarget_->setOutline(std::nullopt);
    }
    smallTarget_->update();
    ComputeGroupGeometry(ctx_.record, ctx_.results, ctx_.stats);
    if (target_) {
        target_->showGeometry();
        target_->setSelectedShot(highlighted_);
    }
}

void TestingPage::SelectShot(int n) {
    // Above the displayed count nothing changes at all. When n < 1, the highlight is cleared but
    // selected_ is kept.
    if (n > displayed_) return;
    highlighted_ = 0;
    if (n >= 1) {
        const ShotResult& r = ctx_.results[n];
        // A hole is highlighted only when both coordinates are present. Otherwise the highlight
        // clears and selected_ keeps the previous shot.
        if (IsPresent(r.Horz) && IsPresent(r.Vert)) selected_ = highlighted_ = n;
    }
    if (target_) {
        target_->setSelectedShot(highlighted_);
        if (highlighted_) target_->image()->update();
    }
    grid_->setFocus();
}

void TestingPage::SelectRow(int n) {
    // Checked against the model's row count, not the displayed count.
    if (n < 1 || n > model_->rowCount()) return;
    grid_->selectionModel()->setCurrentIndex(
        model_->index(n - 1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Called again directly: when the row is already current, setCurrentIndex emits no
    // currentRowChanged.
    SelectShot(n);
    ScrollToShot(n);
}

void TestingPage::ScrollToShot(int row) {
    const int c = displayed_;
    // If more than 11 rows lie below the shot, the top row is 5 rows above it, or row 1 near the
    // start. Otherwise the last 11 rows are shown. With 30 shots: row 15 gives top 10, row 5 gives
    // top 1, row 20 gives top 19. With 8 shots, row 3 gives −3, which the clamp raises to 1.
    int top = c - row > kVisibleRows ? (row > kVisibleRows ? row - 5 : 1) : c - kVisibleRows;
    top = std::clamp(top, 1, std::max(1, model_->rowCount()));
    // Lays the rows out first, so the scroll bar range already covers the new rows when its value
    // is set.
    grid_->doItemsLayout();
    grid_->verticalScrollBar()->setValue(top - 1);
    grid_->setFocus();
}

int TestingPage::currentRow() const {
    const QModelIndex current = grid_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int TestingPage::topRow() const {
    return grid_->verticalScrollBar()->value() + 1;
}

// Shots are 1-based and sorted ascending. When no whole row is selected, the current row alone is
// used.
QList<int> TestingPage::selectedShots() const {
    QList<int> shots;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        shots.push_back(index.row() + 1);
    if (shots.isEmpty() && currentRow() > 0) shots.push_back(currentRow());
    std::sort(shots.begin(), shots.end());
    return shots;
}

void TestingPage::OmitRestore() {
    const QList<int> shots = selectedShots();
    if (shots.isEmpty()) return;
    for (int n : shots) {
        // Shots outside 1..kShotSlots are skipped. Each other shot flips between omitted (1) and
        // kept (0).
        if (n < 1 || n > kShotSlots) continue;
        ctx_.record.omit(n) = ctx_.record.omitted(n) ? 0 : 1;
    }
    // The targets and geometry are recomputed before the shot is selected again, and the rows and
    // summary after that. Listeners learn of the change last.
    RefreshTargets();
    SelectShot(currentRow() > 0 ? currentRow() : shots.front());
    for (int n : shots) model_->refreshShot(n);
    RecomputeSummary();
    emit shotsOmitToggled(shots);
}

// ---- summary window ----

void TestingPage::ToggleSummary() {
    // Statistics are computed before opening so the first ShowSummaryValues shows current values.
    if (summary_)
        summary_->close();
    else {
        ComputeGroupStatistics(ctx_.record, ctx_.results, ctx_.positionDecimals(), ctx_.stats);
        openSummary();
    }
}

void TestingPage::openSummary() {
    summary_ = new SummaryWindow(ctx_, this);
    connect(summary_, &SummaryWindow::closed, this, &TestingPage::summaryClosed);
    summary_->LayOutSummary(layout_);
    summary_->ShowSummaryValues();
    summary_->show();
    PlaceOnScreen(*summary_, firstPlace(*summary_, QPoint(ctx_.settings.SummaryFrmLeft,
                                                          ctx_.settings.SummaryFrmTop)));
    emit summaryOpenChanged(true);
}

// Stored positions are content positions, so a point stored as (kNeverPlaced, kNeverPlaced) means
// "never placed".
QPoint TestingPage::firstPlace(const QWidget& tool, QPoint stored) const {
    if (stored != QPoint(kNeverPlaced, kNeverPlaced)) return stored;
    // Never placed: beside the main window rather than over its grid, and clear of the other
    // window: to its right, else its left, else below it, else above it (the summary level with
    // its top or left, the target with its bottom or right), each kept on the desktop. When none
    // is clear, the right side, pulled back onto the desktop.
    const QWidget* main = window();
    const QRect frame = main->frameGeometry();
    const QMargins margins = FrameMarginsOf(tool);
    const QSize outer = tool.size().grownBy(margins);
    const bool isSummary = &tool == summary_;
    const QWidget* other = isSummary ? static_cast<QWidget*>(target_) : summary_;
    // The summary's candidates line up with the main window's top or left edge, and the target's
    // with its bottom or right edge.
    const int y = isSummary ? frame.top() : frame.bottom() + 1 - outer.height();
    const int x = isSummary ? frame.left() : frame.right() + 1 - outer.width();
    const QPoint candidates[] = {{frame.right() + 1, y},
                                 {frame.left() - outer.width(), y},
                                 {x, frame.bottom() + 1},
                                 {x, frame.top() - outer.height()}};
    const QScreen* screen = main->screen();
    const QPoint toContent(margins.left(), margins.top());
    for (QPoint at : candidates) {
        // Without a screen, the candidates are tried as computed.
        if (screen) at = PlaceOnScreen(at, outer, screen->availableGeometry());
        const QRect r(at, outer);
        if (r.intersects(frame)) continue;
        if (other && other->isVisible() && r.intersects(other->frameGeometry())) continue;
        // Turns the outer corner into a content position: margins of 8 and 31 at (1000, 100) give
        // (1008, 131).
        return at + toContent;
    }
    return candidates[0] + toContent;
}

void TestingPage::summaryClosed() {
    // deleteLater, because the closed signal comes from inside the window's own close handling.
    // The guard ignores a second notice after the pointer was cleared.
    if (!summary_) return;
    summary_->deleteLater();
    summary_ = nullptr;
    emit summaryOpenChanged(false);
}

void TestingPage::LayOutSummary() {
    if (summary_) summary_->LayOutSummary(layout_);
}

void TestingPage::ShowSummaryValues() {
    if (summary_) summary_->ShowSummaryValues();
}

void TestingPage::ClearSummary() {
    if (summary_) summary_->ClearSummary();
}

void TestingPage::RecomputeSummary() {
    if (!summary_) return;
    // Nothing is computed while the window is closed; toggling it open computes the statistics
    // then.
    ComputeGroupStatistics(ctx_.record, ctx_.results, ctx_.positionDecimals(), ctx_.stats);
    summary_->ShowSummaryValues();
}

// ---- target window ----

void TestingPage::ToggleTarget() {
    // Opens only while the target measurement is selected; closing is always possible.
    if (target_)
        target_->close();
    else if (selection_.Target)
        openTarget();
}

void TestingPage::openTarget() {
    target_ = new TargetWindow(ctx_, this);
    connect(target_, &TargetWindow::closed, this, &TestingPage::targetClosed);
    // A click on a hole selects and scrolls to the same shot's grid row.
    connect(target_, &TargetWindow::holeClicked, this, &TestingPage::SelectRow);
    connect(target_, &TargetWindow::displaySizeChanged, this, &TestingPage::targetSizeChanged);
    connect(target_, &TargetWindow::holeSizeChanged, this, &TestingPage::holeSizeChanged);
    target_->show();
    PlaceOnScreen(*target_, firstPlace(*target_, QPoint(ctx_.settings.TargetFrmLeft,
                                                        ctx_.settings.TargetFrmTop)));
    emit targetOpenChanged(true);
    // Shown and placed first, then drawn; the current row's shot is then highlighted on it.
    RefreshTargets();
    if (currentRow() > 0) SelectShot(currentRow());
}

void TestingPage::targetClosed() {
    if (!target_) return;
    target_->deleteLater();
    target_ = nullptr;
    emit targetOpenChanged(false);
    // The small target loses the outline of the magnified area.
    smallTarget_->setOutline(std::nullopt);
    smallTarget_->update();
}

void TestingPage::targetSizeChanged() {
    // The window moved its edges; keep it on the desktop.
    PlaceOnScreen(*target_, StoredPositionOf(*target_));
    RefreshTargets();
    // With no current row this is SelectShot(0), which clears the highlight.
    SelectShot(currentRow());
}

void TestingPage::holeSizeChanged() {
    RefreshTargets();
    // The last selected shot is kept within 1..displayed. With 0 shots this gives SelectShot(1),
    // which does nothing because 1 > 0.
    SelectShot(std::clamp(selected_, 1, std::max(1, displayed_)));
}

void TestingPage::CloseWindows() {
    if (summary_) summary_->close();
    if (target_) target_->close();
}

SummaryWindow* TestingPage::summaryWindow() const {
    return summary_;
}
TargetWindow* TestingPage::targetWindow() const {
    return target_;
}
DiagnosisWindow* TestingPage::diagnosisWindow() const {
    return diagnosis_;
}

// ---- diagnosis window ----

void TestingPage::OpenDiagnosis() {
    // The top row of the selection.
    const QList<int> shots = selectedShots();
    // selectedShots is sorted, so its first entry is the top selected shot.
    const int shot = shots.isEmpty() ? 0 : shots.front();
    if (shot < 1 || shot > model_->rowCount()) return;
    // Parented to the main window. diagnosis_ reads as null once this window is destroyed.
    diagnosis_ = new DiagnosisWindow(ctx_.record, ctx_.units, shot, ctx_.separators(), window());
    diagnosis_->open();
    emit shotDoubleClicked(shot);
}

}  // namespace tnx
