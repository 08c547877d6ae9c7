#pragma once
// The diagnostic message window (DiagnosisWindow): why values of a shot are missing, followed by
// the shot's raw event times. Opened modally by a double click on the shot grid; freed on close.

#include <QDialog>

#include "core/number_format.h"
#include "core/test_record.h"
#include "core/unit_system.h"

class QPlainTextEdit;
class QPushButton;

namespace tnx {

class DiagnosisWindow : public QDialog {
    Q_OBJECT
  public:
    // FormCreate: the diagnosis of shot n in the memo, the raw-data button enabled.
    DiagnosisWindow(const TestRecord& record, const UnitSystem& units, int shot,
                    NumberSeparators sep = {}, QWidget* parent = nullptr);

    // bbnRawDataClick: appends the raw times once, then disables the button.
    void bbnRawDataClick();
    // The memo's text as the window shows it (LF line ends).
    QString text() const;
    int shot() const { return shot_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    const TestRecord& record_;
    int shot_;
    NumberSeparators sep_;
    std::string message_;  // CR LF line ends, as built
    QPlainTextEdit* memoMain_;
    QPushButton* bbnClose_;
    QPushButton* bbnRawData_;
};

}  // namespace tnx
