#pragma once
// The one-line dialog in which the operator enters the report title ("Set Report &Title..." on
// the Options menu): OK stores the text into TitleReport, Clear empties the box, Cancel keeps the
// title as it was.

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace tnx {

class ReportTitleDialog : public QDialog {
  public:
    static constexpr int kMaxTitle = 70;

    explicit ReportTitleDialog(const std::string& title, QWidget* parent = nullptr);
    std::string title() const;

    QLineEdit* EditReportTitle;
    QPushButton* bbnOK;
    QPushButton* bbnClear;
    QPushButton* bbnCancel;
};

// Shows the dialog over `parent`; on OK stores the edited title into `titleReport` and returns
// true.
bool AskReportTitle(QWidget* parent, std::string& titleReport);

}  // namespace tnx
