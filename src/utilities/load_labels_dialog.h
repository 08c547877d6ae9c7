#pragma once
// The optional load labels dialog (TFormLoadOptions): the two labels that new tests take for the
// user-labelled load fields, at most 13 characters each. OK stores both, trimmed, into the
// settings; Cancel leaves them.

#include <QDialog>

#include "core/load_record.h"

class QLineEdit;
class QPushButton;

namespace tnx {

struct ProgramSettings;

inline constexpr int kLoadLabelLength = decltype(LoadRecord::Load12Label)::MaxLength;

class LoadLabelsDialog : public QDialog {
  public:
    explicit LoadLabelsDialog(ProgramSettings& settings, QWidget* parent = nullptr);

    QLineEdit* EditLoadLabel12;
    QLineEdit* EditLoadLabel13;
    QPushButton* okButton;
    QPushButton* cancelButton;

  private:
    void store();

    ProgramSettings& settings_;
};

}  // namespace tnx
