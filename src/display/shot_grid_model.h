#pragma once
// The rows of the shot grid: one per shot, in the columns of the current layout, over the current
// record and its results (nothing is copied). A row shows its texts once ShowShotRow has put it
// on the grid and the shot was computed; omitted shots are struck through.

#include <QAbstractTableModel>
#include <bitset>

#include "display/column_painting.h"

namespace tnx {

struct DisplayContext;

class ShotGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ShotGridModel(DisplayContext& context, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A new column layout (the headings row and the columns).
    void setLayout(const ColumnLayout& layout);
    // Shot n's row is shown; the grid then has as many rows as the record has shots.
    void showShotRow(int n);
    // Empties every shot row (the headings stay).
    void clearShotRows();
    // Shot n changed (omit flag): its visible cells are redrawn.
    void refreshShot(int n);
    // Every shown row changed (a group recomputed in place).
    void refreshAll();

    // The text of a cell, as drawn; empty for a row not shown. Row r is shot r + 1.
    QString cellText(int row, int column) const;

  private:
    QVariant diagnosisTip(int shot) const;

    DisplayContext& ctx_;
    ColumnLayout layout_;
    int rows_ = 0;
    std::bitset<kShotSlots + 1> shown_;  // [shot]
};

}  // namespace tnx
