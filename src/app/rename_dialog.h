#pragma once
// The rename dialog (TFormRename, "Rename Tests"): gives the test picked in the data browser a new
// name, for the picked group only, its template only, all its groups, or all its groups and its
// template. Conflicts are tested before anything is written; after a rename the current
// description takes the new name where it is one of the renamed records, and the dialog closes
// itself 100 ms after "Renaming completed". The rename goes through the record gate and is
// announced as a record file change, which the parameter page follows.

#include <QDialog>
#include <array>
#include <string>

#include "app/app_context.h"
#include "library/picked_records.h"
#include "library/record_rename.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tnx {

class RenameDialog : public QDialog {
  public:
    static constexpr int kCloseDelayMs = 100;

    // `pick` is the record picked in the data browser from the test file `path`.
    RenameDialog(AppContext& ctx, std::string path, PickedRecord pick, QWidget* parent = nullptr);

    // The first activation, run by the caller before the dialog shows: the name and group of the
    // picked record. False when the record no longer holds what the browser listed (another
    // station changed the file): the caller says so and shows the list again.
    bool FormActivate();
    void RadioGroupOptionsClick(int option);
    void bbnRenameClick();
    RenameOption option() const;
    // The file changed under the pick while the dialog was open; nothing was renamed and the
    // dialog closed (the caller says so).
    bool fileChanged() const { return fileChanged_; }

    QLineEdit* EditCurrName;
    QLineEdit* EditCurrGroup;
    QLineEdit* EditNewName;
    QLineEdit* EditNewGroup;
    QGroupBox* RadioGroupOptions;
    std::array<QRadioButton*, 4> Options{};
    QPushButton* bbnCancel;
    QPushButton* bbnRename;
    QTimer* TimerClose;

  private:
    void updateDescription(const std::string& oldName, const std::string& newName);

    AppContext& ctx_;
    std::string path_;
    PickedRecord pick_;
    int group_ = 0;
    bool fileChanged_ = false;
};

}  // namespace tnx
