/*
 * A Qt dialog with two option pages, report and export, and a folder page, stacked in Notebook1
 * and addressed by FolderToolPage. Only the option page of the current mode is ever shown. Start
 * rejects a bad command line or a missing settings file before any window exists. The constructor
 * reads the stored option into option_ and sets the check box. cboxClick enables Next when the
 * option is on and Close when it is off. Close stores the option off, Next opens the folder tree,
 * and OK stores it on with the chosen folder. reveal_ holds the folder the tree keeps trying to
 * show while the model loads folders lazily, and pathGuard_ separates code-made changes of the
 * path field from typed ones.
 */
#include "pickdir/folder_tool_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/program_folder.h"
#include "core/program_settings.h"
#include "core/prompt.h"
#include "core/text_util.h"

namespace tnx {

namespace {

// Passed to setFixedSize, so the dialog cannot be resized.
constexpr int kClientWidth = 421;
constexpr int kClientHeight = 376;

QString Qs(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    // The heading is 1.3 times the label's own size, for example 9 points becoming 11.7.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* wrapped(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

}  // namespace

std::unique_ptr<FolderToolWindow> FolderToolWindow::Start(const std::vector<std::string>& args,
                                                          const std::string& ownFolder,
                                                          Prompt& prompt) {
    const auto mode = ParseFolderToolMode(args);
    if (!mode) {
        prompt.message(MessageKind::Error, "This dialog can't be launched directly",
                       Buttons::Cancel);
        return nullptr;
    }
    // The file name is appended to ownFolder exactly as given, so this check expects the caller's
    // folder to end with its separator. The constructor adds one itself.
    if (!FileExists(ownFolder + kSettingsFileName)) {
        prompt.message(MessageKind::Error, "Could not find the \"tnxparam.ini\" file.",
                       Buttons::Cancel);
        return nullptr;
    }
    return std::make_unique<FolderToolWindow>(*mode, ownFolder, prompt);
}

FolderToolWindow::FolderToolWindow(FolderToolMode mode, const std::string& ownFolder,
                                   Prompt& prompt, QWidget* parent)
    : QDialog(parent),
      mode_(mode),
      ownFolder_(IncludeTrailingSeparator(ownFolder)),
      settingsPath_(ownFolder_ + kSettingsFileName),
      prompt_(prompt) {
    setObjectName(QStringLiteral("FolderToolWindow"));
    setWindowTitle(mode == FolderToolMode::Report ? QStringLiteral("Auto Generate Report Option")
                                                  : QStringLiteral("Auto Export Test Option"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(kClientWidth, kClientHeight);

    // Read before the pages exist; the check box is set from it once they are built.
    option_ = ReadFolderOption(settingsPath_, mode, ownFolder_);

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    // Both option pages are built whatever the mode, so every member pointer is valid. Because
    // showPage uses FolderToolPage values as indexes, the order of these three addWidget calls
    // must match those values.
    Notebook1->addWidget(buildOptionPage(true));
    Notebook1->addWidget(buildOptionPage(false));
    Notebook1->addWidget(buildFolderPage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Notebook1);

    showPage(optionPage());
    // setChecked does not emit clicked, so cboxClick is called directly to set the hint and the
    // buttons for the stored state.
    modeBox()->setChecked(option_.on);
    cboxClick();
}

QWidget* FolderToolWindow::buildOptionPage(bool report) {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(16, 16, 16, 12);
    v->addWidget(heading(report ? QStringLiteral("Automatic Report Option")
                                : QStringLiteral("Automatic Export Option"),
                         page));
    v->addSpacing(12);
    v->addWidget(wrapped(
        report ? QStringLiteral("This option automatically generates a standard report file in "
                                "PDF format when a test group is completed.")
               : QStringLiteral("This option automatically exports test data to an Excel "
                                "formated file when a test group is completed."),
        page));
    v->addSpacing(16);
    auto* box = new QCheckBox(
        report ? QStringLiteral("Auto Report Option") : QStringLiteral("Auto Export Option"), page);
    box->setObjectName(report ? QStringLiteral("cboxAutoReport")
                              : QStringLiteral("cboxAutoExport"));
    v->addWidget(box, 0, Qt::AlignHCenter);
    v->addSpacing(16);
    auto* hint = wrapped(QString(), page);
    hint->setObjectName(report ? QStringLiteral("LabelReportHint")
                               : QStringLiteral("LabelExportHint"));
    v->addWidget(hint);
    v->addStretch();
    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("&Close"), page);
    auto* next = new QPushButton(QStringLiteral("Next"), page);
    close->setObjectName(report ? QStringLiteral("bbnReportClose")
                                : QStringLiteral("bbnExportClose"));
    next->setObjectName(report ? QStringLiteral("bbnReportNext") : QStringLiteral("bbnExportNext"));
    buttons->addWidget(close);
    buttons->addStretch();
    buttons->addWidget(next);
    v->addLayout(buttons);

    (report ? cboxAutoReport : cboxAutoExport) = box;
    (report ? LabelReportHint : LabelExportHint) = hint;
    (report ? bbnReportClose : bbnExportClose) = close;
    (report ? bbnReportNext : bbnExportNext) = next;
    // clicked, unlike toggled, fires only on the user's click; the constructor therefore calls
    // cboxClick itself.
    connect(box, &QCheckBox::clicked, this, &FolderToolWindow::cboxClick);
    connect(close, &QPushButton::clicked, this, &FolderToolWindow::bbnCloseClick);
    connect(next, &QPushButton::clicked, this, &FolderToolWindow::bbnNextClick);
    return page;
}

QWidget* FolderToolWindow::buildFolderPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(12, 12, 12, 12);
    LabelFolderHeading = heading(mode_ == FolderToolMode::Report
                                     ? QStringLiteral("Select a folder for report files")
                                     : QStringLiteral("Select a folder for exported data files"),
                                 page);
    v->addWidget(LabelFolderHeading);
    EditPath = new QLineEdit(page);
    EditPath->setObjectName(QStringLiteral("EditPath"));
    EditPath->setReadOnly(true);
    v->addWidget(EditPath);

    // The whole file system from its root, hidden folders included, folders only.
    model_ = new QFileSystemModel(this);
    // Folders only, no files. Hidden folders and drive roots are included, and the "." and ".."
    // entries are left out.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::Drives);
    model_->setRootPath(QStringLiteral("/"));
    TreeFolders = new QTreeView(page);
    TreeFolders->setObjectName(QStringLiteral("TreeFolders"));
    TreeFolders->setModel(model_);
    TreeFolders->setRootIndex(model_->index(QStringLiteral("/")));
    // Every column after the name is hidden, so the tree shows folder names alone.
    for (int c = 1; c < model_->columnCount(); ++c) TreeFolders->hideColumn(c);
    TreeFolders->header()->hide();
    // A double-click confirms the folder as OK does, instead of expanding it.
    TreeFolders->setExpandsOnDoubleClick(false);
    v->addWidget(TreeFolders, 1);

    auto* buttons = new QHBoxLayout;
    bbnBack = new QPushButton(QStringLiteral("&Back"), page);
    bbnBack->setObjectName(QStringLiteral("bbnBack"));
    bbnOK = new QPushButton(QStringLiteral("&OK"), page);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    buttons->addWidget(bbnBack);
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    v->addLayout(buttons);

    // currentChanged follows keyboard moves as well as clicks, so the path field always names the
    // current folder.
    connect(TreeFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { treeSelectionChanged(current); });
    connect(TreeFolders, &QTreeView::doubleClicked, this, &FolderToolWindow::bbnOKClick);
    // The model reads folders in the background; each finished folder gives revealIn a chance to
    // bring reveal_ into view.
    connect(model_, &QFileSystemModel::directoryLoaded, this, &FolderToolWindow::revealIn);
    // textChanged also fires on setText; pathGuard_ keeps those code-made changes from moving the
    // tree.
    connect(EditPath, &QLineEdit::textChanged, this, &FolderToolWindow::pathFieldChanged);
    connect(bbnOK, &QPushButton::clicked, this, &FolderToolWindow::bbnOKClick);
    connect(bbnBack, &QPushButton::clicked, this, &FolderToolWindow::bbnBackClick);
    return page;
}

QCheckBox* FolderToolWindow::modeBox() const {
    return mode_ == FolderToolMode::Report ? cboxAutoReport : cboxAutoExport;
}

void FolderToolWindow::cboxClick() {
    const bool report = mode_ == FolderToolMode::Report;
    const bool on = modeBox()->isChecked();
    QLabel* hint = report ? LabelReportHint : LabelExportHint;
    const QString what =
        report ? QStringLiteral("Auto Report Option") : QStringLiteral("Auto Export Option");
    // Exactly one of Next and Close is enabled, so the option cannot be closed while on or
    // continued while off.
    if (on)
        hint->setText(
            QStringLiteral("Click the Next button below to select the folder where ") +
            (report ? QStringLiteral("report files") : QStringLiteral("exported data files")) +
            QStringLiteral(" will be saved, or click the ") + what +
            QStringLiteral(" box to disable this option."));
    else
        hint->setText(QStringLiteral("Click the Close button below to disable this option, or "
                                     "click the ") +
                      what + QStringLiteral(" box to enable it."));
    (report ? bbnReportNext : bbnExportNext)->setEnabled(on);
    (report ? bbnReportClose : bbnExportClose)->setEnabled(!on);
}

bool FolderToolWindow::write(const FolderOption& option) {
    const SettingsUpdate result = WriteFolderOption(settingsPath_, mode_, option);
    // Only Written counts as success; every other result is shown as an error and gives false.
    if (result == SettingsUpdate::Written) return true;
    prompt_.message(MessageKind::Error, FolderOptionWriteError(result, settingsPath_),
                    Buttons::Cancel);
    return false;
}

void FolderToolWindow::bbnCloseClick() {
    // Off, and the folder back to the tool's own. A failed write has said so; the tool ends
    // either way, as Close asks, leaving the file as it was.
    write({false, ownFolder_});
    accept();
}

void FolderToolWindow::bbnNextClick() {
    // The guard is off while clearing, so the empty text does not reach pathFieldChanged as if
    // typed.
    pathGuard_ = false;
    EditPath->clear();
    pathGuard_ = true;
    const std::string stored = IncludeTrailingSeparator(option_.folder);
    // The folder is checked on disk now, so a folder removed since it was stored falls back to the
    // home folder.
    if (!stored.empty() && DirectoryExists(stored)) {
        showFolderInTree(Qs(stored));
        // The tree may still hold it from an earlier visit, and then reports no change: the path
        // field shows what the tree shows either way.
        treeSelectionChanged(TreeFolders->currentIndex());
    } else {
        // Nothing usable stored: open the tree at the user's home, with no choice made yet (nor
        // one left from an earlier visit that the path field would not show).
        TreeFolders->setCurrentIndex(QModelIndex());
        TreeFolders->clearSelection();
        // Held in reveal_ so that revealIn keeps scrolling to the home folder as its parents load.
        reveal_ = QDir::cleanPath(QDir::homePath());
        const QModelIndex home = model_->index(reveal_);
        TreeFolders->expand(home);
        TreeFolders->scrollTo(home, QAbstractItemView::PositionAtCenter);
    }
    showPage(FolderToolPage::Folder);
    // OK becomes the default button, so Enter on the folder page confirms the choice.
    bbnOK->setDefault(true);
}

void FolderToolWindow::showFolderInTree(const QString& folder) {
    QString clean = QDir::cleanPath(folder);
    const QModelIndex index = model_->index(clean);
    // A folder the model cannot index yet leaves the tree and reveal_ unchanged.
    if (!index.isValid()) return;
    reveal_ = clean;
    TreeFolders->setCurrentIndex(index);
    TreeFolders->expand(index);
    TreeFolders->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FolderToolWindow::revealIn(const QString& loaded) {
    // Nothing is pending once the user has chosen a folder of their own.
    if (reveal_.isEmpty()) return;
    // The added '/' keeps "/home/a" from counting as a parent of "/home/ab". "/" already ends with
    // one and is used as it is.
    const QString parent = loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/');
    if (loaded != reveal_ && !reveal_.startsWith(parent)) return;
    // The model sorts what it has read a moment later; the rows settle before the scroll.
    QTimer::singleShot(100, this, [this] {
        // Checked again because a selection made during the delay may have cleared reveal_.
        if (reveal_.isEmpty()) return;
        const QModelIndex index = model_->index(reveal_);
        if (!index.isValid()) return;
        // Every parent is expanded, so a folder deep in the tree becomes visible before the
        // scroll.
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            TreeFolders->expand(up);
        TreeFolders->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
}

// The same as showFolderInTree, for a std::string path.
void FolderToolWindow::selectFolder(const std::string& folder) {
    showFolderInTree(Qs(folder));
}

// The path field's text as shown, not trimmed; bbnOKClick trims it.
std::string FolderToolWindow::chosenPath() const {
    return EditPath->text().toStdString();
}

void FolderToolWindow::treeSelectionChanged(const QModelIndex& index) {
    // An invalid index, as when the selection is cleared, leaves the path field as it was.
    if (!index.isValid()) return;
    // The operator's own choice: the tree no longer follows the folder it opened at.
    if (model_->filePath(index) != reveal_) reveal_.clear();
    pathGuard_ = false;
    EditPath->setText(model_->filePath(index));
    // The cursor goes to the end, so the last folder name stays visible in a narrow field.
    EditPath->setCursorPosition(EditPath->text().size());
    pathGuard_ = true;
}

void FolderToolWindow::pathFieldChanged(const QString& text) {
    if (!pathGuard_) return;
    const QString t = text.trimmed();
    // Only text longer than two characters that names an existing folder moves the tree. "/" and
    // "ab" are ignored, while "/usr" is shown.
    if (t.size() > 2 && QDir(t).exists()) showFolderInTree(t);
}

void FolderToolWindow::bbnOKClick() {
    const std::string folder = IncludeTrailingSeparator(Trim(chosenPath()));
    // Checked now, not when it was picked: the folder may have gone meanwhile.
    if (folder.empty() || !DirectoryExists(folder)) {
        prompt_.message(MessageKind::Error, "The folder doesn't exit", Buttons::Cancel);
        return;
    }
    // After a failed write the dialog stays open on the folder page with the error shown, and the
    // choice can be retried.
    if (write({true, folder})) accept();
}

void FolderToolWindow::reject() {
    // Escape is the folder page's Back, as its cancel button; on an option page it ends the tool
    // without writing anything.
    if (Notebook1->currentIndex() == static_cast<int>(FolderToolPage::Folder)) {
        bbnBackClick();
        return;
    }
    QDialog::reject();
}

void FolderToolWindow::bbnBackClick() {
    // Back writes nothing; the check box keeps its state and option_ keeps the folder read at the
    // start.
    showPage(optionPage());
}

FolderToolPage FolderToolWindow::optionPage() const {
    // The mode alone picks the option page, so the other mode's page is never shown.
    return mode_ == FolderToolMode::Report ? FolderToolPage::ReportOption
                                           : FolderToolPage::ExportOption;
}

void FolderToolWindow::showPage(FolderToolPage page) {
    Notebook1->setCurrentIndex(static_cast<int>(page));
}

}  // namespace tnx
