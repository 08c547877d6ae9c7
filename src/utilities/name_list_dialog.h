#pragma once
// The name list dialog (TFormNameList): the gun names or load names found in the current test
// file, for the data browser's name searches. The result is the chosen name, or no choice
// (Cancel, or OK while no name is selected).

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "library/record_listing.h"

class QListWidget;
class QPushButton;

namespace tnx {

class NameListDialog : public QDialog {
  public:
    NameListDialog(NameListMode mode, const std::vector<std::string>& names,
                   QWidget* parent = nullptr);

    QListWidget* ListBoxNames() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // The name chosen with "&OK" or a double click; empty when there was no choice.
    const std::optional<std::string>& chosen() const { return chosen_; }

    void bbnOKClick();

  private:
    QListWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
    std::optional<std::string> chosen_;
};

// Lists the names of the test file (FileErrorState as ListNamesInTestFile sets it) under the busy
// cursor and shows the dialog modally.
std::optional<std::string> ShowNameList(RecordFiles& files, const std::string& testFile,
                                        NameListMode mode, QWidget* parent);

}  // namespace tnx
