#pragma once
// The folder tool's one window: the option page of its mode (a check box with a hint, Close and
// Next) and the folder page (a read-only path field over a folder tree of the whole file system,
// OK and Back). Close switches the option off; OK switches it on with the chosen folder. Either
// writes the two keys of the mode and ends the tool.

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "pickdir/folder_options.h"

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QTreeView;

namespace tnx {

class Prompt;

// The pages of Notebook1.
enum class FolderToolPage : int { ReportOption = 0, ExportOption = 1, Folder = 2 };

class FolderToolWindow : public QDialog {
    Q_OBJECT
  public:
    FolderToolWindow(FolderToolMode mode, const std::string& ownFolder, Prompt& prompt,
                     QWidget* parent = nullptr);

    // The start checks of the tool: the mode from `args` (the arguments after the program
    // name) and the settings file in `ownFolder` (which ends with a separator). On a failure the
    // message is shown and nothing is returned.
    static std::unique_ptr<FolderToolWindow> Start(const std::vector<std::string>& args,
                                                   const std::string& ownFolder, Prompt& prompt);

    // Controls, public for the tests; object names as the handlers name them.
    QStackedWidget* Notebook1;
    QCheckBox* cboxAutoReport;
    QCheckBox* cboxAutoExport;
    QLabel* LabelReportHint;
    QLabel* LabelExportHint;
    QPushButton* bbnReportClose;
    QPushButton* bbnReportNext;
    QPushButton* bbnExportClose;
    QPushButton* bbnExportNext;
    QLabel* LabelFolderHeading;
    QLineEdit* EditPath;
    QTreeView* TreeFolders;
    QPushButton* bbnOK;
    QPushButton* bbnBack;

    // The folder the tree shows selected, as a full path ("" when none).
    std::string chosenPath() const;
    // Selects `folder` in the tree as a click would.
    void selectFolder(const std::string& folder);

  public slots:
    void cboxClick();
    void bbnCloseClick();
    void bbnNextClick();
    void bbnOKClick();
    void bbnBackClick();
    // Escape: Back on the folder page.
    void reject() override;

  private:
    QWidget* buildOptionPage(bool report);
    QWidget* buildFolderPage();
    void treeSelectionChanged(const QModelIndex& index);
    void pathFieldChanged(const QString& text);
    void showFolderInTree(const QString& folder);
    void revealIn(const QString& loaded);
    bool write(const FolderOption& option);
    QCheckBox* modeBox() const;
    // The option page of the tool's mode.
    FolderToolPage optionPage() const;
    void showPage(FolderToolPage page);

    FolderToolMode mode_;
    std::string ownFolder_;
    std::string settingsPath_;
    Prompt& prompt_;
    FolderOption option_;
    QFileSystemModel* model_ = nullptr;
    // Off while the tool itself puts a path into the field, so the tree is not moved back to
    // the folder it just reported.
    bool pathGuard_ = true;
    // The folder the tree is to show: the model reads folders in the background, so the tree is
    // scrolled to it again each time a folder on its way has been read.
    QString reveal_;
};

}  // namespace tnx
