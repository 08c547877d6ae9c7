/*
 * Runs the magnified target tool window. A left panel holds geometry labels, a hole-size up-down
 * and three size buttons, beside a sunken frame that contains the MagnifiedTarget image. The
 * display size picks the panel side and how far the controls drop, and for Medium and Large the
 * controls can collapse to a narrow strip. drawTarget turns the shared record and results into a
 * Scene of holes, group centre, optional CEP circles and grid. showGeometry, the hole-size control
 * and closing read or write the shared DisplayContext.
 */
#include "display/target_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include "compute/dispersion.h"
#include "core/number_format.h"
#include "core/text_util.h"
#include "display/colors.h"
#include "display/display_context.h"
#include "display/magnified_target.h"
#include "display/place_on_screen.h"
#include "display/up_down.h"

namespace tnx {

namespace {

// Side of the magnified panel and the drop of the controls per display size.
constexpr std::array<int, 3> kPanelSide = {165, 304, 564};
// Panel sides are indexed by display size 0..2. The controls drop 0, 70 or 182 pixels, and their
// 165-pixel base matches the Small panel side.
constexpr std::array<int, 3> kControlsTop = {0, 70, 182};
constexpr int kLeftWidth = 185, kCollapsedLeftWidth = 22, kCollapsedPanelX = 24;
constexpr int kPanelBorder = 2;  // the sunken frame around the image
// Hole sizes are in hundredths of an inch: 10..75 gives 0.10..0.75, and the default of 31 matches
// the label's first text "0.31".
constexpr int kHoleMin = 10, kHoleMax = 75, kHoleDefault = 31;

// The panel sits right of the controls; the large size leaves a two-pixel gap.
int PanelX(int size) {
    // Large gives a window 187 + 564 = 751 pixels wide; Medium gives 185 + 304 = 489.
    return size == TargetWindow::Large ? 187 : kLeftWidth;
}

QLabel* MakeLabel(const QString& text, QWidget* parent, QRect geometry,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(align);
    return label;
}

// The CEP circles of the shots drawn (ShowCepCircles), and their radii in the centre's hint.
void AddCepCircles(const std::vector<PlottedShot>& plotted, const MagnifiedView& view,
                   const DisplayContext& ctx, MagnifiedTarget::Scene& scene) {
    // The figures of exactly the shots drawn, located both ways as the summary takes them.
    std::vector<double> horz, vert;
    for (const PlottedShot& s : plotted) {
        // Only shots with Vert present go in, which keeps the horz and vert lists paired index by
        // index.
        if (!IsPresent(s.vert)) continue;
        horz.push_back(s.horz);
        vert.push_back(s.vert);
    }
    const DispersionStats d = ComputeDispersion(horz, vert, {}, 0, GroupGeometry{});
    // Without both CEP values, scene.cep stays unset and no text is added.
    if (!IsPresent(d.Cep50) || !IsPresent(d.Cep90)) return;
    // The centre maps through the view, and each radius in inches is multiplied by pixels per
    // inch.
    scene.cep = MagnifiedTarget::Scene::CepCircles{view.pixelOf(d.CenterX, d.CenterY),
                                                   d.Cep50 * view.scale, d.Cep90 * view.scale};
    const auto length = [&ctx](double v) {
        return FormatFixed(ctx.toLength(v), 15, 2, ctx.separators());
    };
    // This text is appended to the centre hint, so drawTarget must set that hint before calling
    // here.
    scene.centreHint += Qs("\nCEP 50%: " + length(d.Cep50) + "\nCEP 90%: " + length(d.Cep90));
}

}  // namespace

TargetWindow::TargetWindow(DisplayContext& context, QWidget* parent)
    : QWidget(parent, kToolWindow), ctx_(context) {
    setObjectName(QStringLiteral("TFormTarget"));
    setFont(ArialPx(15));
    setWindowTitle(QStringLiteral("Target"));
    buildControls();
    int size = ctx_.settings.TargetDisplaySize;
    // Any stored size other than Medium or Large falls back to Small. Checking the button in code
    // emits no idClicked, so the setting is not rewritten.
    if (size != Medium && size != Large) size = Small;
    sizeButtons_->button(size)->setChecked(true);
    applyDisplaySize(size);
}

TargetWindow::~TargetWindow() = default;

void TargetWindow::buildControls() {
    pnlLeftBase_ = new QFrame(this);
    sbnHideCtrls_ = new QToolButton(pnlLeftBase_);
    sbnHideCtrls_->setText(QStringLiteral("<<"));
    sbnHideCtrls_->setToolTip(QStringLiteral("Collapse left panel"));
    sbnHideCtrls_->setGeometry(2, 2, 22, 20);
    connect(sbnHideCtrls_, &QToolButton::clicked, this, &TargetWindow::collapseControls);
    sbnShowCtrls_ = new QToolButton(pnlLeftBase_);
    sbnShowCtrls_->setText(QStringLiteral(">>"));
    sbnShowCtrls_->setToolTip(QStringLiteral("Expand left panel"));
    sbnShowCtrls_->setGeometry(0, 2, 22, 20);
    sbnShowCtrls_->hide();
    connect(sbnShowCtrls_, &QToolButton::clicked, this, &TargetWindow::expandControls);

    pnlContolsBase_ = new QWidget(pnlLeftBase_);
    pnlContolsBase_->setGeometry(0, 0, kLeftWidth, 165);
    // Rows are 19 pixels high from y = 4, giving rows at 4, 23, 42 and 61 and the hole-size row at
    // 80. The group box then runs from 107 to 161, inside the 165-pixel base.
    const int rowH = 19, top = 4, labelW = 96, valueX = 99, unitX = 152;
    const char* captions[] = {
        "Grid Size:", "Group Size:", "Radial SD:", "Mean Radius:", "Hole Size:"};
    for (int i = 0; i < 5; ++i) {
        const int y = top + i * rowH;
        MakeLabel(QString::fromLatin1(captions[i]), pnlContolsBase_, QRect(0, y, labelW, rowH),
                  Qt::AlignRight | Qt::AlignVCenter);
        // Every one of the five rows gets a unit label; firstActivation replaces "in" with the
        // display unit.
        labelTrgtMagUnits_[i] = MakeLabel(QStringLiteral("in"), pnlContolsBase_,
                                          QRect(unitX, y, kLeftWidth - unitX, rowH));
    }
    QLabel** values[] = {&labelTrgtGridSize_, &labelTrgtGroupSize_, &labelTrgtRSD_,
                         &labelTrgtMeanRad_};
    for (int i = 0; i < 4; ++i) {
        *values[i] = MakeLabel(QString(), pnlContolsBase_,
                               QRect(valueX, top + i * rowH, unitX - valueX - 2, rowH));
        (*values[i])->setStyleSheet(QStringLiteral("color: blue;"));
    }
    const int holeY = top + 4 * rowH;
    lblHoleSize_ =
        MakeLabel(QStringLiteral("0.31"), pnlContolsBase_, QRect(valueX, holeY, 33, rowH));
    upDownShotSize_ = new UpDown(kHoleMin, kHoleMax, kHoleDefault, pnlContolsBase_);
    upDownShotSize_->setGeometry(valueX + 33, holeY - 2, 16, rowH + 4);
    connect(upDownShotSize_, &UpDown::clicked, this, &TargetWindow::holeSizeClicked);

    pnlTargetSize_ = new QGroupBox(QStringLiteral("Target Size"), pnlContolsBase_);
    pnlTargetSize_->setGeometry(4, holeY + rowH + 8, kLeftWidth - 8, 54);
    sizeButtons_ = new QButtonGroup(this);
    sizeButtons_->setExclusive(true);
    const char* sizes[] = {"Small", "Med.", "Large"};
    // Each button slot is (185 - 8 - 12) / 3 = 55 pixels, so the buttons sit at x 6, 61 and 116,
    // each 53 wide.
    const int buttonW = (kLeftWidth - 8 - 12) / 3;
    for (int tag = 0; tag < 3; ++tag) {
        auto* b = new QToolButton(pnlTargetSize_);
        b->setText(QString::fromLatin1(sizes[tag]));
        b->setCheckable(true);
        b->setGeometry(6 + tag * buttonW, 22, buttonW - 2, 24);
        // Button ids double as display sizes and as indexes into kPanelSide, so Small, Medium and
        // Large must be 0, 1 and 2.
        sizeButtons_->addButton(b, tag);
    }
    connect(sizeButtons_, &QButtonGroup::idClicked, this, &TargetWindow::clickSizeButton);

    panelTestTrgtMag_ = new QFrame(this);
    panelTestTrgtMag_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panelTestTrgtMag_->setLineWidth(kPanelBorder);
    panelTestTrgtMag_->setAutoFillBackground(true);
    QPalette silver = panelTestTrgtMag_->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    panelTestTrgtMag_->setPalette(silver);
    image_ = new MagnifiedTarget(panelTestTrgtMag_);
    connect(image_, &MagnifiedTarget::holeClicked, this, &TargetWindow::holeClicked);
}

int TargetWindow::imageSide() const {
    // The image is the panel minus the 2-pixel border on each side: 161, 300 or 560 pixels.
    return kPanelSide[displaySize_] - 2 * kPanelBorder;
}

void TargetWindow::applyDisplaySize(int size) {
    displaySize_ = size;
    collapsed_ = false;
    const int side = kPanelSide[size];
    const int panelX = PanelX(size);
    // For Medium the window is 489 x 304, with the controls dropped to y = 70. Any collapse is
    // undone, and the collapse button is offered only for Medium and Large.
    setFixedSize(panelX + side, side);
    pnlLeftBase_->setGeometry(0, 0, kLeftWidth, side);
    pnlContolsBase_->move(0, kControlsTop[size]);
    pnlContolsBase_->show();
    sbnHideCtrls_->setVisible(size != Small);
    sbnShowCtrls_->hide();
    panelTestTrgtMag_->setGeometry(panelX, 0, side, side);
    image_->setGeometry(kPanelBorder, kPanelBorder, side - 2 * kPanelBorder,
                        side - 2 * kPanelBorder);
}

void TargetWindow::clickSizeButton(int tag) {
    if (tag < Small || tag > Large) return;
    sizeButtons_->button(tag)->setChecked(true);
    // The setting is stored and the layout applied before displaySizeChanged is emitted, so a
    // handler sees the new imageSide.
    ctx_.settings.TargetDisplaySize = tag;
    applyDisplaySize(tag);
    emit displaySizeChanged();
}

void TargetWindow::collapseControls() {
    // Small cannot collapse. For Medium the window narrows to 24 + 304 = 328 pixels, with only the
    // expand button left of the image.
    if (displaySize_ == Small) return;
    collapsed_ = true;
    const int side = kPanelSide[displaySize_];
    pnlContolsBase_->hide();
    sbnHideCtrls_->hide();
    sbnShowCtrls_->show();
    pnlLeftBase_->setGeometry(0, 0, kCollapsedLeftWidth, side);
    panelTestTrgtMag_->move(kCollapsedPanelX, 0);
    // The whole image stays in view: the client ends at the panel's right edge.
    setFixedSize(kCollapsedPanelX + side, side);
}

void TargetWindow::expandControls() {
    if (!collapsed_) return;
    applyDisplaySize(displaySize_);
}

void TargetWindow::setCaptionFor(const std::string& testName) {
    setWindowTitle(Qs("Target for test:  " + LeftStr(testName, 48)));
}

void TargetWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Caption, units and hole size load on the first show only; later shows leave them as they
    // are.
    if (!activated_) firstActivation();
}

void TargetWindow::firstActivation() {
    activated_ = true;
    setCaptionFor(ctx_.record.TestName.str());
    for (QLabel* unit : labelTrgtMagUnits_) unit->setText(Qs(ctx_.lengthLabel()));
    // The hole size is held in hundredths: 0.314 rounds to 31, while 0.9 gives 90, which is
    // outside 10..75, so 31 is used. The position is then written back, so the record holds 0.31.
    const int64_t position = RoundHalfEven(ctx_.record.Gun.HoleSize * 100);
    upDownShotSize_->setPosition(
        position < kHoleMin || position > kHoleMax ? kHoleDefault : static_cast<int>(position));
    ctx_.record.Gun.HoleSize = upDownShotSize_->position() / 100.0;
    showHoleSizeLabel();
}

void TargetWindow::holeSizeClicked() {
    // The up-down holds the size, and the record and label follow it before holeSizeChanged is
    // emitted.
    ctx_.record.Gun.HoleSize = upDownShotSize_->position() / 100.0;
    showHoleSizeLabel();
    emit holeSizeChanged();
}

void TargetWindow::showHoleSizeLabel() {
    lblHoleSize_->setText(
        Qs(FormatFixed(ctx_.toLength(ctx_.record.Gun.HoleSize), 15, 2, ctx_.separators())));
}

void TargetWindow::closeEvent(QCloseEvent* event) {
    // The position is stored before the base handler runs and before closed is emitted.
    const QPoint at = StoredPositionOf(*this);
    ctx_.settings.TargetFrmLeft = at.x();
    ctx_.settings.TargetFrmTop = at.y();
    QWidget::closeEvent(event);
    emit closed();
}

void TargetWindow::drawTarget(int shots) {
    // A hole smaller than a tenth of an inch is drawn, and kept, as a tenth.
    if (ctx_.record.Gun.HoleSize < 0.1) ctx_.record.Gun.HoleSize = 0.1;
    const double h = ctx_.record.Gun.HoleSize;
    const std::vector<PlottedShot> plotted = PlottedShots(ctx_.record, ctx_.results, shots);
    const ImpactBounds bounds = BoundsOf(plotted);
    const QSize image(imageSide(), imageSide());
    const double factor = ctx_.toLength(1.0);

    // outline_ keeps the area for the small target's outline, computed from the same bounds and
    // image size as the view.
    view_ = ComputeMagnifiedView(bounds, h, image, factor);
    outline_ = OutlineArea(bounds, h, image);

    MagnifiedTarget::Scene scene;
    scene.holeDiameter = view_.holeDiameter;
    scene.holes.reserve(plotted.size());
    for (const PlottedShot& s : plotted)
        scene.holes.push_back({s.shot, view_.pixelOf(s.horz, s.vert)});
    // The centre label and hint need two or more impacts. The label pixel sits 6 left and 9 up
    // from the centre pixel, and CEP circles are added only in this branch.
    if (bounds.count >= 2) {
        scene.centreLabel = view_.pixelOf(bounds.centreHorz, bounds.centreVert) - QPoint(6, 9);
        const std::string hint =
            "Center of group\r\nHorz: " +
            FormatFixed(ctx_.toLength(bounds.centreHorz), 15, 2, ctx_.separators()) + "\r\n" +
            " Vert: " + FormatFixed(ctx_.toLength(bounds.centreVert), 15, 2, ctx_.separators());
        // The hint is built with CR LF breaks and converted to LF before it reaches the scene.
        scene.centreHint = Qs(CrLfToLf(hint));
        if (ctx_.settings.ShowCepCircles) AddCepCircles(plotted, view_, ctx_, scene);
    }
    scene.grid = GridLinesFor(view_, image);
    // An incomplete grid leaves the grid-size label showing its earlier text.
    if (scene.grid.complete)
        labelTrgtGridSize_->setText(Qs(GridSizeText(view_.gridDisplay, ctx_.separators())));
    image_->setScene(std::move(scene));
}

void TargetWindow::showGeometry() {
    // These labels come from the shared statistics rather than from the drawn shots, and are set
    // separately from drawTarget.
    labelTrgtGroupSize_->setText(
        Qs(GeometryText(ctx_.toLength(ctx_.stats.GroupSize), ctx_.separators())));
    labelTrgtRSD_->setText(Qs(GeometryText(ctx_.toLength(ctx_.stats.RadialSD), ctx_.separators())));
    labelTrgtMeanRad_->setText(
        Qs(GeometryText(ctx_.toLength(ctx_.stats.MeanRadius), ctx_.separators())));
}

void TargetWindow::setSelectedShot(int shot) {
    image_->setSelectedShot(shot);
}

QString TargetWindow::gridSizeText() const {
    return labelTrgtGridSize_->text();
}
QString TargetWindow::groupSizeText() const {
    return labelTrgtGroupSize_->text();
}
QString TargetWindow::radialSdText() const {
    return labelTrgtRSD_->text();
}
QString TargetWindow::meanRadiusText() const {
    return labelTrgtMeanRad_->text();
}
QString TargetWindow::holeSizeText() const {
    return lblHoleSize_->text();
}

}  // namespace tnx
