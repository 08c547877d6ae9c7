#pragma once
// The grid of one data browser page as a table model over the listing it was given: the rows stay
// in the listing (stored bytes), and a cell's text is made only when the view asks for it, so a
// file of tens of thousands of groups costs no widget and no string per cell. A listing that
// shows nothing turns the grid into one column with the listing's message lines.

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "library/listing.h"

namespace tnx {

// The columns a page can show, in their order.
enum class BrowserColumn {
    Mark,      // "X": the selection mark of the many-record modes
    RecordNo,  // "Rec #"
    TestName,  // "Test Template Name" or "Test Name  |Group #"
    Shots,     // "Shots"
    Date,      // "Date"
    Operator,  // "Operator Name"
    TestBay,   // "Test Bay"
    GunName,   // "Gun Name" (of the test's gun)
    LoadName,  // "Load Name" (of the test's load)
    Name,      // gun / load page: "Gun Name" / "Load Name"
    Second,    // "Gun Mfg/Model" / "Style"
    Third,     // "Gun Caliber" / "Powder"
};

class BrowserModel : public QAbstractTableModel {
  public:
    explicit BrowserModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // A test listing with the given columns; `templates` chooses the name column's form.
    void setTests(std::vector<ListedTest> rows, std::vector<BrowserColumn> columns, bool templates,
                  std::string dateFormat);
    // A gun or load listing.
    void setTemplates(RecordKind kind, std::vector<ListedTemplate> rows,
                      std::vector<BrowserColumn> columns);
    // The single-column grid of a listing that shows no rows.
    void setMessage(std::vector<std::string> lines);

    bool showsMessage() const { return !message_.empty(); }
    int rows() const;
    const std::vector<BrowserColumn>& columns() const { return columns_; }
    int columnOf(BrowserColumn c) const;  // -1 when not shown
    const std::vector<ListedTest>& tests() const { return tests_; }
    const std::vector<ListedTemplate>& templateRows() const { return templates_; }

    // The record number of a row; 0 for a message row.
    int recordNo(int row) const;
    // The name cell's text of a row (the goto searches it).
    std::string nameCell(int row) const;
    // The text of a cell as the grid shows it.
    std::string cellText(int row, BrowserColumn c) const;

    bool marked(int row) const {
        return row >= 0 && row < rows() && !marks_.empty() && marks_[row];
    }
    void toggleMark(int row);
    void setAllMarks(bool on);
    int markedCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QString heading(BrowserColumn c, RecordKind kind, bool templates);

  private:
    RecordKind kind_ = RecordKind::Test;
    bool templatesFlag_ = false;
    std::string dateFormat_;
    std::vector<BrowserColumn> columns_;
    std::vector<ListedTest> tests_;
    std::vector<ListedTemplate> templates_;
    std::vector<std::string> message_;
    std::vector<char> marks_;
};

}  // namespace tnx
