/*
 * Builds the summary's dispersion panel from labels: a bold title, twelve label/value pairs split
 * over two columns of six, and a five-by-four table of angular sizes whose first row and column
 * hold headings. setTexts copies a DispersionTexts into the labels, and clearValues resets every
 * value to "----". Both then invalidate the layouts, so the panel's size hint follows the new
 * texts before the window is shown. The accessors read back the shown texts by line, or by row and
 * column.
 */
#include "display/dispersion_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "compute/dispersion_texts.h"
#include "display/colors.h"

namespace tnx {

namespace {

constexpr int kLines = 12;  // as DispersionTexts::lines
constexpr int kLinesPerColumn = kLines / 2;
const QString kMissing = QStringLiteral("----");

// The unit follows after a space: value "1.25" with unit "in" shows "1.25 in". An empty unit
// leaves the value as it is.
QString ValueWithUnit(const DispersionTexts::Line& line) {
    // A missing figure carries no unit, as the summary's own cells.
    if (line.unit.empty() || line.value == "----") return Qs(line.value);
    return Qs(line.value + " " + line.unit);
}

}  // namespace

DispersionPanel::DispersionPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanelDispersion"));
    const QFont regular = ArialPx(15), bold = ArialPx(15, true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(2);

    title_ = new QLabel(QStringLiteral("Dispersion"), this);
    title_->setFont(bold);
    title_->setContentsMargins(4, 1, 0, 1);
    // Filling the background lets the Window colour set by setHeadingColor paint behind the title.
    title_->setAutoFillBackground(true);
    column->addWidget(title_);

    auto* figures = new QGridLayout;
    figures->setContentsMargins(4, 0, 4, 0);
    figures->setHorizontalSpacing(6);
    figures->setVerticalSpacing(0);
    for (int i = 0; i < kLines; ++i) {
        auto* label = new QLabel(this);
        label->setFont(bold);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* value = new QLabel(kMissing, this);
        value->setFont(regular);
        const int row = i % kLinesPerColumn, col = (i / kLinesPerColumn) * 2;
        figures->addWidget(label, row, col);
        figures->addWidget(value, row, col + 1);
        labels_.push_back(label);
        values_.push_back(value);
    }
    // Only the value columns stretch, so extra width goes to the values while the labels keep
    // their text width.
    figures->setColumnStretch(1, 1);
    figures->setColumnStretch(3, 1);
    column->addLayout(figures);

    auto* angles = new QGridLayout;
    angles->setContentsMargins(4, 4, 4, 0);
    angles->setHorizontalSpacing(12);
    angles->setVerticalSpacing(0);
    for (int r = 0; r <= 4; ++r) {
        std::vector<QLabel*> row;
        for (int c = 0; c < 4; ++c) {
            // Row 0 and column 0 start empty because setTexts fills them with headings and names;
            // every other cell starts with the missing mark.
            auto* cell = new QLabel(r == 0 || c == 0 ? QString() : kMissing, this);
            cell->setFont(r == 0 ? bold : regular);
            cell->setAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            angles->addWidget(cell, r, c);
            row.push_back(cell);
        }
        angles_.push_back(row);
    }
    angles->setColumnStretch(0, 1);
    column->addLayout(angles);
}

// A label's new text reaches the panel's layouts only once the window has been shown; the summary
// window sizes itself from the panel before it opens, so the layouts are told here.
void DispersionPanel::textsChanged() {
    for (QLayout* l : layout()->findChildren<QLayout*>()) l->invalidate();
    layout()->invalidate();
}

void DispersionPanel::setHeadingColor(const QColor& color) {
    QPalette pal = title_->palette();
    pal.setColor(QPalette::Window, color);
    title_->setPalette(pal);
}

void DispersionPanel::setTexts(const DispersionTexts& t) {
    // Bounded by both sizes, so a DispersionTexts with more or fewer lines than the twelve labels
    // writes only the pairs both have.
    for (size_t i = 0; i < t.lines.size() && i < labels_.size(); ++i) {
        labels_[i]->setText(Qs(t.lines[i].label));
        values_[i]->setText(ValueWithUnit(t.lines[i]));
    }
    angles_[0][0]->setText(Qs(t.anglesHeading));
    angles_[0][1]->setText(Qs(t.lengthUnit));
    // Heading cells 2 and 3 take kAngleColumns entries 1 and 2; column 1 shows the length unit
    // instead.
    for (int c = 2; c < 4; ++c)
        angles_[0][c]->setText(QString::fromLatin1(DispersionTexts::kAngleColumns[c - 1]));
    // Angle r goes to table row r + 1, below the heading row.
    for (size_t r = 0; r < t.angles.size(); ++r) {
        const DispersionTexts::Angle& a = t.angles[r];
        angles_[r + 1][0]->setText(Qs(a.label));
        angles_[r + 1][1]->setText(Qs(a.size));
        angles_[r + 1][2]->setText(Qs(a.moa));
        angles_[r + 1][3]->setText(Qs(a.mrad));
    }
    textsChanged();
}

void DispersionPanel::clearValues() {
    for (QLabel* v : values_) v->setText(kMissing);
    // Starting both loops at 1 leaves the heading row and the name column unchanged.
    for (size_t r = 1; r < angles_.size(); ++r)
        for (size_t c = 1; c < angles_[r].size(); ++c) angles_[r][c]->setText(kMissing);
    textsChanged();
}

QString DispersionPanel::valueText(int line) const {
    // at() throws std::out_of_range for a line outside 0..11 rather than reading past the vector.
    return values_.at(line)->text();
}

QString DispersionPanel::angleText(int row, int column) const {
    return angles_.at(row).at(column)->text();
}

}  // namespace tnx
