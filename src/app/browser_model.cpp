/*
 * Holds one data browser page's listing as a Qt table model. setTests, setTemplates and setMessage
 * replace the rows inside a model reset, and each cell is formatted from the stored row when the
 * view asks. Non-empty message lines take over the grid as one column, and the row accessors give
 * empty text or 0 for them. Marks run parallel to the rows, one char per row, and only the mark
 * column is announced when they change.
 */
#include "app/browser_model.h"

#include <algorithm>

#include "core/date_time.h"

namespace tnx {

void BrowserModel::setTests(std::vector<ListedTest> rows, std::vector<BrowserColumn> columns,
                            bool templates, std::string dateFormat) {
    beginResetModel();
    kind_ = RecordKind::Test;
    templatesFlag_ = templates;
    dateFormat_ = std::move(dateFormat);
    columns_ = std::move(columns);
    tests_ = std::move(rows);
    templates_.clear();
    message_.clear();
    // There is one mark per row, and all are cleared, so a new listing never carries marks from
    // the last one.
    marks_.assign(tests_.size(), 0);
    endResetModel();
}

void BrowserModel::setTemplates(RecordKind kind, std::vector<ListedTemplate> rows,
                                std::vector<BrowserColumn> columns) {
    beginResetModel();
    kind_ = kind;
    columns_ = std::move(columns);
    templates_ = std::move(rows);
    // Only one of the two row vectors is filled at a time, which lets rows() and recordNo pick by
    // kind_.
    tests_.clear();
    message_.clear();
    marks_.assign(templates_.size(), 0);
    endResetModel();
}

void BrowserModel::setMessage(std::vector<std::string> lines) {
    beginResetModel();
    columns_.clear();
    tests_.clear();
    templates_.clear();
    // With message lines the marks are cleared too, so marked() is false and markedCount() is 0
    // for every row.
    marks_.clear();
    message_ = std::move(lines);
    endResetModel();
}

int BrowserModel::rows() const {
    // A message outranks the rows: its line count is the row count.
    if (!message_.empty()) return static_cast<int>(message_.size());
    return static_cast<int>(kind_ == RecordKind::Test ? tests_.size() : templates_.size());
}

int BrowserModel::columnOf(BrowserColumn c) const {
    auto it = std::find(columns_.begin(), columns_.end(), c);
    return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
}

int BrowserModel::recordNo(int row) const {
    // Rows out of range and message rows give 0, which the dialog's OK treats as nothing to pick.
    if (!message_.empty() || row < 0 || row >= rows()) return 0;
    return kind_ == RecordKind::Test ? tests_[row].RecordNo : templates_[row].RecordNo;
}

std::string BrowserModel::nameCell(int row) const {
    return cellText(row, kind_ == RecordKind::Test ? BrowserColumn::TestName : BrowserColumn::Name);
}

std::string BrowserModel::cellText(int row, BrowserColumn c) const {
    if (!message_.empty() || row < 0 || row >= rows()) return {};
    // The mark column shows "X" for a marked row and nothing otherwise. The record number column
    // works for either kind of listing.
    if (c == BrowserColumn::Mark) return marks_[row] ? "X" : "";
    if (c == BrowserColumn::RecordNo) return std::to_string(recordNo(row));
    // Gun and load rows answer only the Name, Second and Third columns; test-only columns come
    // back empty.
    if (kind_ != RecordKind::Test) {
        const ListedTemplate& t = templates_[row];
        switch (c) {
            case BrowserColumn::Name:
                return t.Name;
            case BrowserColumn::Second:
                return t.Second;
            case BrowserColumn::Third:
                return t.Third;
            default:
                return {};
        }
    }
    const ListedTest& t = tests_[row];
    switch (c) {
        case BrowserColumn::TestName:
            return TestNameCell(t, templatesFlag_);
        case BrowserColumn::Shots:
            return std::to_string(t.ShotCount);
        case BrowserColumn::Date: {
            DateTime day;
            // A date that CalendarDay does not accept shows as an empty cell instead of a
            // formatted date.
            return CalendarDay(t.TestDate, day) ? FormatDateTime(dateFormat_, t.TestDate) : "";
        }
        case BrowserColumn::Operator:
            return t.Operator.str();
        case BrowserColumn::TestBay:
            return t.TestBay.str();
        case BrowserColumn::GunName:
            return t.GunName.str();
        case BrowserColumn::LoadName:
            return t.LoadName.str();
        default:
            return {};
    }
}

void BrowserModel::toggleMark(int row) {
    if (row < 0 || row >= static_cast<int>(marks_.size())) return;
    marks_[row] = !marks_[row];
    const int col = columnOf(BrowserColumn::Mark);
    // Only the one mark cell is announced, and only when the mark column is shown.
    if (col >= 0) emit dataChanged(index(row, col), index(row, col));
}

void BrowserModel::setAllMarks(bool on) {
    // With no rows there is nothing to fill and no range to announce. Otherwise the whole mark
    // column from row 0 to rows() - 1 is refreshed.
    if (marks_.empty()) return;
    std::fill(marks_.begin(), marks_.end(), on ? 1 : 0);
    const int col = columnOf(BrowserColumn::Mark);
    if (col >= 0) emit dataChanged(index(0, col), index(rows() - 1, col));
}

int BrowserModel::markedCount() const {
    // Counts marks equal to 1, the only non-zero value toggleMark and setAllMarks store.
    return static_cast<int>(std::count(marks_.begin(), marks_.end(), 1));
}

int BrowserModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows();
}

int BrowserModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // A message grid has one column whatever columns_ held.
    return message_.empty() ? static_cast<int>(columns_.size()) : 1;
}

QVariant BrowserModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Alignment is looked up only for a listing, because columns_ is empty while a message shows.
    // The mark column is centred and the others are left-aligned.
    if (role == Qt::TextAlignmentRole && message_.empty()) {
        BrowserColumn c = columns_[index.column()];
        if (c == BrowserColumn::Mark) return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) return {};
    if (!message_.empty()) return QString::fromStdString(message_[index.row()]);
    return QString::fromStdString(cellText(index.row(), columns_[index.column()]));
}

QVariant BrowserModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    // There are no headings on a message grid or for a section outside the columns shown.
    if (!message_.empty() || section < 0 || section >= static_cast<int>(columns_.size())) return {};
    return heading(columns_[section], kind_, templatesFlag_);
}

QString BrowserModel::heading(BrowserColumn c, RecordKind kind, bool templates) {
    // The Name, Second and Third headings depend on the kind: a gun page gets gun fields, and any
    // other kind gets load fields.
    const bool gun = kind == RecordKind::Gun;
    switch (c) {
        case BrowserColumn::Mark:
            return QStringLiteral("X");
        case BrowserColumn::RecordNo:
            return QStringLiteral("Rec #");
        case BrowserColumn::TestName:
            return templates ? QStringLiteral("Test Template Name")
                             : QStringLiteral("Test Name  |Group #");
        case BrowserColumn::Shots:
            return QStringLiteral("Shots");
        case BrowserColumn::Date:
            return QStringLiteral("Date");
        case BrowserColumn::Operator:
            return QStringLiteral("Operator Name");
        case BrowserColumn::TestBay:
            return QStringLiteral("Test Bay");
        case BrowserColumn::GunName:
            return QStringLiteral("Gun Name");
        case BrowserColumn::LoadName:
            return QStringLiteral("Load Name");
        case BrowserColumn::Name:
            return gun ? QStringLiteral("Gun Name") : QStringLiteral("Load Name");
        case BrowserColumn::Second:
            return gun ? QStringLiteral("Gun Mfg/Model") : QStringLiteral("Style");
        case BrowserColumn::Third:
            return gun ? QStringLiteral("Gun Caliber") : QStringLiteral("Powder");
    }
    return {};
}

}  // namespace tnx
