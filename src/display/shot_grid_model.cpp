/*
 * Serves the shot grid's cells from the shared DisplayContext without copying anything. Each cell
 * text is formatted on demand from the context's results, and each row's tooltip comes from the
 * shot diagnosis. rows_ and the shown_ bits are the model's only per-shot state. showShotRow sizes
 * the rows to the record's shot count and marks one shot, so some rows can exist and still be
 * blank. Views learn of changed cells only through the dataChanged signals of refreshShot and
 * refreshAll.
 */
#include "display/shot_grid_model.h"

#include <QFont>

#include "compute/shot_computation.h"
#include "compute/shot_diagnosis.h"
#include "core/text_util.h"
#include "display/colors.h"
#include "display/display_context.h"

namespace tnx {

ShotGridModel::ShotGridModel(DisplayContext& context, QObject* parent)
    : QAbstractTableModel(parent), ctx_(context) {}

int ShotGridModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: any index with a valid parent has no children.
    return parent.isValid() ? 0 : rows_;
}

int ShotGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : layout_.count();
}

QString ShotGridModel::cellText(int row, int column) const {
    const int shot = row + 1;
    if (row < 0 || row >= rows_ || column < 0 || column >= layout_.count()) return {};
    // A row within rows_ that is not yet shown, or whose shot is not computed, stays blank.
    if (!shown_.test(shot) || !ctx_.results.computed(shot)) return {};
    // The whole row's eight texts are formatted and the asked one is taken: a repaint touches
    // only the visible rows, so this stays cheap without a cache.
    const auto texts = ShotRowTexts(ctx_.results[shot], shot, ctx_.units, ctx_.positionDecimals(),
                                    ctx_.separators());
    // The column's quantity selects one of the row's texts.
    return Qs(texts[layout_.columns[column].quantity]);
}

QVariant ShotGridModel::diagnosisTip(int shot) const {
    // A shot with something to explain tells it on hovering its row, without opening the
    // diagnosis window shot by shot; a clean shot has no tip.
    if (shot < 1 || shot > rows_ || !shown_.test(shot) || !ctx_.results.computed(shot)) return {};
    const std::string text = ShotDiagnosis(ctx_.record, shot, ctx_.units, ctx_.separators());
    // The no-errors text counts as no tip, so clean shots show none.
    if (text == kNoShotErrorsText) return {};
    return Qs(CrLfToLf(text));
}

QVariant ShotGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return cellText(index.row(), index.column());
        case Qt::FontRole:
            // Omitted shots get struck-out 17-pixel Arial; other rows return no font and keep the
            // view's.
            if (ctx_.record.omitted(index.row() + 1)) {
                QFont f = ArialPx(17);
                f.setStrikeOut(true);
                return f;
            }
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        case Qt::ToolTipRole:
            return diagnosisTip(index.row() + 1);
        default:
            return {};
    }
}

QVariant ShotGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= layout_.count()) return {};
    if (role == Qt::DisplayRole) return Qs(layout_.columns[section].heading);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void ShotGridModel::setLayout(const ColumnLayout& layout) {
    // A reset is used because the column count and the headings change together.
    beginResetModel();
    layout_ = layout;
    endResetModel();
}

void ShotGridModel::showShotRow(int n) {
    // Shots outside 1..kShotSlots, or not yet computed, are ignored and add no rows.
    if (n < 1 || n > kShotSlots || !ctx_.results.computed(n)) return;
    shown_.set(n);
    const int rows = ShotsOf(ctx_.record);
    // The row count follows ShotsOf(record), not n: with 5 rows and a record of 8 shots, rows 5..7
    // are inserted even when only shot 6 is shown.
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        // The grid shrinks when the record now has fewer shots than there are rows.
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    refreshShot(n);
}

void ShotGridModel::clearShotRows() {
    beginResetModel();
    shown_.reset();
    rows_ = 0;
    endResetModel();
}

void ShotGridModel::refreshShot(int n) {
    // Shots beyond the row count, or an empty layout, emit nothing, since index() would give
    // invalid indices.
    if (n < 1 || n > rows_ || layout_.count() == 0) return;
    emit dataChanged(index(n - 1, 0), index(n - 1, layout_.count() - 1));
}

void ShotGridModel::refreshAll() {
    // There is nothing to refresh when the grid is empty.
    if (rows_ == 0 || layout_.count() == 0) return;
    emit dataChanged(index(0, 0), index(rows_ - 1, layout_.count() - 1));
}

}  // namespace tnx
