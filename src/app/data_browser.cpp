/*
 * Runs the data browser dialog. Three stacked pages list the current test, gun or load file
 * through BrowserModel. A strip above the test grid switches between a prompt line and sub-pages
 * for date, name and view choices. OK turns the selected or marked rows into a BrowsePick. Choices
 * and column widths are read from the program settings when the dialog opens and written back when
 * it closes. While a listing runs, the buttons and grid are disabled. A file picked through the
 * dialog is stored in the settings and announced through the context's file events, then listed.
 */
#include "app/data_browser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/busy_cursor.h"
#include "core/cp1252.h"
#include "core/text_util.h"
#include "display/colors.h"
#include "library/file_selection.h"
#include "library/picked_records.h"
#include "utilities/name_list_dialog.h"

namespace tnx {

namespace {

// Pixel width of the single column of a message grid.
constexpr int kMessageColumnWidth = 535;
// Pixel width of the X mark column.
constexpr int kMarkColumnWidth = 15;
// applyAndList warns when rows() + 1 exceeds this, that is at 4000 rows or more.
constexpr int kLargeFileRows = 4000;

// Pages map onto record kinds one to one; a page that is neither test nor gun is taken as load.
RecordKind kindOf(BrowserPage p) {
    return p == BrowserPage::Test ? RecordKind::Test
                                  : (p == BrowserPage::Gun ? RecordKind::Gun : RecordKind::Load);
}

QDate qdateOf(DateTime day) {
    // A stored day of zero or less is shown as today in the date editors.
    if (day <= 0) return QDate::currentDate();
    DateTimeParts p = DecodeDateTime(day);
    return QDate(p.year, p.month, p.day);
}

DateTime dayOf(const QDate& d) {
    // Only the calendar date is encoded, with no time of day.
    return EncodeDate(d.year(), d.month(), d.day());
}

// The width setting (1..17) of a stored column; 0 for one that is not stored.
int widthSetting(BrowserPage p, BrowserColumn c, bool templates) {
    // Setting n is stored at GridSetting index n - 1. On the test page, the name column uses 2 for
    // templates and 3 for groups. Gun columns use 8 to 11 and load columns 12 to 15. Mark and Date
    // return 0 and are sized in afterListing.
    switch (p) {
        case BrowserPage::Test:
            switch (c) {
                case BrowserColumn::RecordNo:
                    return 1;
                case BrowserColumn::TestName:
                    return templates ? 2 : 3;
                case BrowserColumn::Shots:
                    return 4;
                case BrowserColumn::Operator:
                    return 16;
                case BrowserColumn::TestBay:
                    return 17;
                case BrowserColumn::GunName:
                    return 6;
                case BrowserColumn::LoadName:
                    return 7;
                default:
                    return 0;
            }
        case BrowserPage::Gun:
        case BrowserPage::Load: {
            // Worked: the gun page's Second column is 8 + 2 = 10, and the load page's Third column
            // is 12 + 3 = 15.
            const int base = p == BrowserPage::Gun ? 8 : 12;
            switch (c) {
                case BrowserColumn::RecordNo:
                    return base;
                case BrowserColumn::Name:
                    return base + 1;
                case BrowserColumn::Second:
                    return base + 2;
                case BrowserColumn::Third:
                    return base + 3;
                default:
                    return 0;
            }
        }
    }
    return 0;
}

// Names as goto compares them: Windows-1252, trimmed, without regard to letter case.
std::string gotoForm(const std::string& utf8) {
    return SearchForm(utf8ToCp1252(utf8));
}

}  // namespace

const BrowseModeInfo& ModeInfo(BrowseMode mode) {
    // One entry per mode, giving the page, the OK caption and whether many records are marked. It
    // is indexed by the mode's value minus one, so entry k belongs to the mode whose value is k +
    // 1.
    static const BrowseModeInfo modes[] = {
        {BrowserPage::Test, "&Load", false},    {BrowserPage::Test, "&Replay", false},
        {BrowserPage::Test, "&PrintOut", true}, {BrowserPage::Test, "&Export", true},
        {BrowserPage::Test, "&Delete", true},   {BrowserPage::Gun, "&Load", false},
        {BrowserPage::Gun, "&Delete", true},    {BrowserPage::Load, "&Load", false},
        {BrowserPage::Load, "&Delete", true},   {BrowserPage::Test, "&Copy...", true},
        {BrowserPage::Test, "&Rename", false},
    };
    return modes[static_cast<int>(mode) - 1];
}

DataBrowser::DataBrowser(AppContext& ctx, BrowseMode mode, bool templates, std::string gotoName,
                         QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      mode_(mode),
      info_(ModeInfo(mode)),
      templates_(templates && ModeInfo(mode).page == BrowserPage::Test),
      gotoName_(std::move(gotoName)),
      page_(info_.page) {
    setObjectName(QStringLiteral("TDataDirForm"));
    // The name list is reached through this callable member, which here opens the name list over
    // the current test file.
    showNameList = [this](NameListMode m) {
        return ShowNameList(ctx_.Files, ctx_.Settings.TestFile, m, this);
    };
    // All widgets are created here, and every other member function relies on them existing.
    build();
}

DataBrowser::~DataBrowser() = default;

// --- Building ---

void DataBrowser::build() {
    resize(760, 480);
    setMinimumSize(560, 320);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    top->addWidget(Notebook);
    // Pages are added as test, gun, load. A page's BrowserPage value is used as its stack index
    // here and in OpenBrowser, captionFor and bbnFileClick.
    Notebook->addWidget(buildTestPage());
    Notebook->addWidget(buildTemplatePage(BrowserPage::Gun));
    Notebook->addWidget(buildTemplatePage(BrowserPage::Load));

    SearchMenu = new QMenu(this);
    DateRange1 = SearchMenu->addAction(QStringLiteral("&Date range..."));
    GunName1 = SearchMenu->addAction(QStringLiteral("&Gun name..."));
    LoadName1 = SearchMenu->addAction(QStringLiteral("&Load name..."));
    ResetSearches1 = SearchMenu->addAction(QStringLiteral("&Reset searches"));
    connect(DateRange1, &QAction::triggered, this, [this] { DateRangeClick(); });
    connect(GunName1, &QAction::triggered, this, [this] { GunNameClick(); });
    connect(LoadName1, &QAction::triggered, this, [this] { LoadNameClick(); });
    connect(ResetSearches1, &QAction::triggered, this, [this] { ResetSearchesClick(); });
    // The search menu pops up at the Search button's x offset, 24 pixels below the dialog's top
    // edge.
    connect(bbnSearch, &QPushButton::clicked, this,
            [this] { SearchMenu->popup(mapToGlobal(QPoint(bbnSearch->x(), 24))); });

    PopupMenu = new QMenu(this);
    Goto1 = PopupMenu->addAction(QStringLiteral("Goto: ") + Qs(gotoName_));
    QAction* sep = PopupMenu->addSeparator();
    DeselectAll1 = PopupMenu->addAction(QStringLiteral("Deselect all"));
    SelectAll1 = PopupMenu->addAction(QStringLiteral("Select all"));
    // Goto shows only when a name was passed in. The separator and the select and deselect items
    // show only in modes that mark many records.
    Goto1->setVisible(!gotoName_.empty());
    for (QAction* a : {sep, DeselectAll1, SelectAll1}) a->setVisible(info_.many);
    connect(Goto1, &QAction::triggered, this, [this] { GotoClick(); });
    connect(DeselectAll1, &QAction::triggered, this, [this] { DeselectAllClick(); });
    connect(SelectAll1, &QAction::triggered, this, [this] { SelectAllClick(); });
}

namespace {
QPushButton* barButton(QHBoxLayout* bar, const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(84);
    bar->addWidget(b);
    return b;
}

QLabel* statusPanel(QHBoxLayout* bar, int stretch) {
    auto* l = new QLabel;
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(20);
    bar->addWidget(l, stretch);
    return l;
}
}  // namespace

QTableView* DataBrowser::makeGrid(BrowserPage p) {
    auto* view = new QTableView;
    view->setObjectName(p == BrowserPage::Test
                            ? QStringLiteral("StringGridTest")
                            : (p == BrowserPage::Gun ? QStringLiteral("StringGridGun")
                                                     : QStringLiteral("StringGridLoad")));
    // Each page has its own model and view, so a page keeps its listing while another is shown.
    models_[p] = new BrowserModel(this);
    view->setModel(models_[p]);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(18);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The dialog filters the grid's keys: X marks a row and Enter confirms (see eventFilter).
    view->installEventFilter(this);
    connect(view, &QTableView::customContextMenuRequested, this, [this, view](const QPoint& pos) {
        PopupMenu->popup(view->viewport()->mapToGlobal(pos));
    });
    connect(view, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { GridDoubleClick(i.row()); });
    grids_[p] = view;
    return view;
}

QWidget* DataBrowser::buildTestPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Get Test Data"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 2);
    auto* bar = new QHBoxLayout;
    bbnOK[BrowserPage::Test] = barButton(bar, "bbnTestOK", QStringLiteral("&OK"));
    bbnFile[BrowserPage::Test] = barButton(bar, "bbnTestFile", QStringLiteral("&Test file..."));
    bbnSearch = barButton(bar, "bbnSearch", QStringLiteral("&Search..."));
    bbnView = barButton(bar, "bbnView", QStringLiteral("&View..."));
    bar->addStretch(1);
    bbnCancel[BrowserPage::Test] = barButton(bar, "bbnTestCancel", QStringLiteral("&Cancel"));
    v->addLayout(bar);
    // Only the test page carries the prompt and sub-page strip; the gun and load pages get a sort
    // box instead.
    v->addWidget(buildInfoPanel());
    v->addWidget(makeGrid(BrowserPage::Test), 1);
    auto* status = new QHBoxLayout;
    statusPrompt_[BrowserPage::Test] = statusPanel(status, 1);
    statusSearch_[BrowserPage::Test] = statusPanel(status, 1);
    v->addLayout(status);
    connect(bbnView, &QPushButton::clicked, this, [this] { bbnViewClick(); });
    connect(bbnOK[BrowserPage::Test], &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(bbnCancel[BrowserPage::Test], &QPushButton::clicked, this,
            [this] { bbnCancelClick(); });
    connect(bbnFile[BrowserPage::Test], &QPushButton::clicked, this, [this] { bbnFileClick(); });
    return page;
}

QWidget* DataBrowser::buildTemplatePage(BrowserPage p) {
    const bool gun = p == BrowserPage::Gun;
    auto* page = new QWidget;
    page->setObjectName(gun ? QStringLiteral("GetGunData") : QStringLiteral("GetLoadData"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 2);
    auto* bar = new QHBoxLayout;
    bbnOK[p] = barButton(bar, gun ? "bbnGunOK" : "bbnLoadOK", QStringLiteral("&OK"));
    bbnFile[p] = barButton(bar, gun ? "bbnGunFile" : "bbnLoadFile",
                           gun ? QStringLiteral("&Gun file...") : QStringLiteral("&Load file..."));
    auto* sort =
        new QCheckBox(gun ? QStringLiteral("Sort gun names") : QStringLiteral("Sort load names"));
    sort->setObjectName(gun ? QStringLiteral("cboxGunSort") : QStringLiteral("cboxLoadSort"));
    bar->addSpacing(12);
    bar->addWidget(sort);
    (gun ? cboxGunSort : cboxLoadSort) = sort;
    bar->addStretch(1);
    bbnCancel[p] =
        barButton(bar, gun ? "bbnGunCancel" : "bbnLoadCancel", QStringLiteral("&Cancel"));
    v->addLayout(bar);
    v->addWidget(makeGrid(p), 1);
    auto* status = new QHBoxLayout;
    statusPrompt_[p] = statusPanel(status, 1);
    statusSearch_[p] = statusPanel(status, 1);
    v->addLayout(status);
    connect(bbnOK[p], &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(bbnCancel[p], &QPushButton::clicked, this, [this] { bbnCancelClick(); });
    connect(bbnFile[p], &QPushButton::clicked, this, [this] { bbnFileClick(); });
    connect(sort, &QCheckBox::clicked, this, [this] { SortBoxClick(); });
    return page;
}

QWidget* DataBrowser::buildInfoPanel() {
    NotebookInfo = new QStackedWidget;
    NotebookInfo->setObjectName(QStringLiteral("NotebookInfo"));
    // The prompt line needs 30 pixels; showInfoPage switches to 70 when a sub-page is shown.
    NotebookInfo->setFixedHeight(30);

    infoPrompt_ = new QLabel;
    infoPrompt_->setIndent(4);
    NotebookInfo->addWidget(infoPrompt_);

    // Each sub-page: its controls on the left, its own OK and Cancel on the right.
    auto subPage = [this](InfoPage page, const QString& title) {
        // The prompt label is added first, then the sub-pages in the order Date, Gun, Load, View.
        // showInfoPage and infoPage() take a sub-page's stack index as its InfoPage value.
        const int index = static_cast<int>(page);
        auto* box = new QGroupBox(title);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(6, 2, 6, 2);
        auto* controls = new QHBoxLayout;
        h->addLayout(controls, 1);
        auto* ok = new QPushButton(QStringLiteral("OK"));
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        ok->setObjectName(QStringLiteral("bbnSubOK%1").arg(index));
        cancel->setObjectName(QStringLiteral("bbnSubCancel%1").arg(index));
        h->addWidget(ok);
        h->addWidget(cancel);
        bbnSubOK[page] = ok;
        bbnSubCancel[page] = cancel;
        // All sub-pages share one OK and one Cancel handler. Cancel restores the choices
        // remembered by openSubPage.
        connect(ok, &QPushButton::clicked, this, [this] { SubPageOKClick(); });
        connect(cancel, &QPushButton::clicked, this, [this] { SubPageCancelClick(); });
        NotebookInfo->addWidget(box);
        return controls;
    };
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    QHBoxLayout* date = subPage(InfoPage::Date, QStringLiteral("Search By Date Range"));
    cboxBeginDate = new QCheckBox;
    cboxEndDate = new QCheckBox;
    dtpTestBeginDate = new QDateEdit;
    dtpTestEndDate = new QDateEdit;
    named(dtpTestBeginDate, "dtpTestBeginDate");
    named(dtpTestEndDate, "dtpTestEndDate");
    for (QDateEdit* d : {dtpTestBeginDate, dtpTestEndDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    }
    date->addWidget(cboxBeginDate);
    date->addWidget(new QLabel(QStringLiteral("Begin Date:")));
    date->addWidget(dtpTestBeginDate);
    date->addSpacing(16);
    date->addWidget(cboxEndDate);
    date->addWidget(new QLabel(QStringLiteral("End Date:")));
    date->addWidget(dtpTestEndDate);
    date->addStretch(1);

    auto namePage = [&](InfoPage index, const QString& title, const QString& label,
                        const QString& button, QCheckBox*& box, QLineEdit*& edit,
                        QPushButton*& list) {
        QHBoxLayout* h = subPage(index, QString());
        box = new QCheckBox(title);
        edit = new QLineEdit;
        edit->setMaxLength(20);
        list = new QPushButton(button);
        h->addWidget(box);
        h->addSpacing(12);
        h->addWidget(new QLabel(label));
        h->addWidget(edit, 1);
        h->addWidget(list);
        // Both the box and the text refresh the sub-page's controls, so OK is disabled while the
        // search is on and the name is blank.
        connect(box, &QCheckBox::toggled, this, [this] { updateNameSearchPage(); });
        connect(edit, &QLineEdit::textChanged, this, [this] { updateNameSearchPage(); });
    };
    namePage(InfoPage::Gun, QStringLiteral("Search By Gun Name"), QStringLiteral("Gun Name:"),
             QStringLiteral("&List gun names"), cboxSearchByGun, EditSearchGun, bbnListGuns);
    namePage(InfoPage::Load, QStringLiteral("Search By Load Name"), QStringLiteral("Load Name:"),
             QStringLiteral("&List load names"), cboxSearchByLoad, EditSearchLoad, bbnListLoads);
    named(cboxSearchByGun, "cboxSearchByGun");
    named(EditSearchGun, "EditSearchGun");
    named(cboxSearchByLoad, "cboxSearchByLoad");
    named(EditSearchLoad, "EditSearchLoad");
    connect(bbnListGuns, &QPushButton::clicked, this, [this] { bbnListGunsClick(); });
    connect(bbnListLoads, &QPushButton::clicked, this, [this] { bbnListLoadsClick(); });

    QHBoxLayout* view = subPage(InfoPage::View, QStringLiteral("Select View Options"));
    auto* cols = new QGridLayout;
    auto check = [&](const char* name, const char* text, int r, int c) {
        auto* b = new QCheckBox(QString::fromLatin1(text));
        b->setObjectName(QString::fromLatin1(name));
        cols->addWidget(b, r, c);
        return b;
    };
    cboxTestShots = check("cboxTestShots", "Shots", 0, 0);
    cboxTestDate = check("cboxTestDate", "Date", 1, 0);
    cboxTestGun = check("cboxTestGun", "Gun Name", 0, 1);
    cboxTestLoad = check("cboxTestLoad", "Load Name", 1, 1);
    cboxTestOperator = check("cboxTestOperator", "Operator", 0, 2);
    cboxTestBay = check("cboxTestBay", "Test Bay", 1, 2);
    cboxTestEquip = check("cboxTestEquip", "Equipment", 0, 3);
    cboxMeasured = check("cboxMeasured", "Measured", 1, 3);
    // Equipment and Measured are built but hidden; choicesFromSettings unchecks them.
    cboxTestEquip->hide();
    cboxMeasured->hide();
    view->addLayout(cols);
    view->addSpacing(16);
    auto* sorts = new QGridLayout;
    rbnSortTestName = new QRadioButton(QStringLiteral("Sort Test Name"));
    rbnSortTestDate = new QRadioButton(QStringLiteral("Sort Test Date"));
    rbnSortOff = new QRadioButton(QStringLiteral("Sort Off"));
    named(rbnSortTestName, "rbnSortTestName");
    named(rbnSortTestDate, "rbnSortTestDate");
    named(rbnSortOff, "rbnSortOff");
    sorts->addWidget(rbnSortTestName, 0, 0);
    sorts->addWidget(rbnSortTestDate, 1, 0);
    sorts->addWidget(rbnSortOff, 0, 1);
    view->addLayout(sorts);
    view->addStretch(1);
    return NotebookInfo;
}

// --- Choices and settings ---

DataBrowser::Choices DataBrowser::choices() const {
    Choices c;
    c.columns = {cboxTestShots->isChecked(),    cboxTestDate->isChecked(),
                 cboxTestGun->isChecked(),      cboxTestLoad->isChecked(),
                 cboxTestOperator->isChecked(), cboxTestBay->isChecked()};
    // The radio buttons give one sort; when neither the name nor the date sort is checked, the
    // result is Off.
    c.sort = rbnSortTestName->isChecked()
                 ? ListSort::Name
                 : (rbnSortTestDate->isChecked() ? ListSort::Date : ListSort::Off);
    c.beginChk = cboxBeginDate->isChecked();
    c.endChk = cboxEndDate->isChecked();
    c.begin = dtpTestBeginDate->date();
    c.end = dtpTestEndDate->date();
    c.gunChk = cboxSearchByGun->isChecked();
    c.loadChk = cboxSearchByLoad->isChecked();
    c.gun = EditSearchGun->text();
    c.load = EditSearchLoad->text();
    return c;
}

void DataBrowser::setChoices(const Choices& c) {
    QCheckBox* boxes[] = {cboxTestShots, cboxTestDate,     cboxTestGun,
                          cboxTestLoad,  cboxTestOperator, cboxTestBay};
    // The six boxes follow Choices::columns: shots, date, gun, load, operator, bay, the same order
    // used by choices() and the settings copies.
    for (int i = 0; i < 6; ++i) boxes[i]->setChecked(c.columns[i]);
    // Applying the view with neither sort chosen turns "Sort Off" on.
    (c.sort == ListSort::Name ? rbnSortTestName
                              : (c.sort == ListSort::Date ? rbnSortTestDate : rbnSortOff))
        ->setChecked(true);
    cboxBeginDate->setChecked(c.beginChk);
    cboxEndDate->setChecked(c.endChk);
    dtpTestBeginDate->setDate(c.begin);
    dtpTestEndDate->setDate(c.end);
    cboxSearchByGun->setChecked(c.gunChk);
    cboxSearchByLoad->setChecked(c.loadChk);
    EditSearchGun->setText(c.gun);
    EditSearchLoad->setText(c.load);
}

void DataBrowser::choicesFromSettings() {
    const ProgramSettings& s = ctx_.Settings;
    Choices c;
    c.columns = {s.DataDirShots, s.DataDirDate,     s.DataDirGun,
                 s.DataDirLoad,  s.DataDirOperator, s.DataDirTestBay};
    c.sort = s.DataDirSort ? ListSort::Name : (s.DataDirSortDate ? ListSort::Date : ListSort::Off);
    c.beginChk = s.DataDirBgnChk;
    c.endChk = s.DataDirEndChk;
    c.begin = qdateOf(s.DataDirBgnDate);
    c.end = qdateOf(s.DataDirEndDate);
    c.gunChk = s.DataDirGunChk;
    c.loadChk = s.DataDirLoadChk;
    c.gun = Qs(s.DataDirGunName);
    c.load = Qs(s.DataDirLoadName);
    setChoices(c);
    cboxGunSort->setChecked(s.DataDirGunSort);
    cboxLoadSort->setChecked(s.DataDirLoadSort);
    // The equipment column is kept in the settings but never shown.
    cboxTestEquip->setChecked(false);
    cboxMeasured->setChecked(false);
    // The shots column is not offered for template listings, matching listTests, which leaves it
    // out then.
    cboxTestShots->setEnabled(!templates_);
}

void DataBrowser::choicesToSettings() {
    ProgramSettings& s = ctx_.Settings;
    const Choices c = choices();
    s.DataDirShots = c.columns[0];
    // The equipment box is hidden and unchecked by choicesFromSettings, so this stores false after
    // an OpenBrowser.
    s.DataDirEquip = cboxTestEquip->isChecked();
    s.DataDirDate = c.columns[1];
    s.DataDirGun = c.columns[2];
    s.DataDirLoad = c.columns[3];
    s.DataDirOperator = c.columns[4];
    s.DataDirTestBay = c.columns[5];
    s.DataDirSort = c.sort == ListSort::Name;
    s.DataDirSortDate = c.sort == ListSort::Date;
    s.DataDirBgnChk = c.beginChk;
    s.DataDirEndChk = c.endChk;
    // Dates are stored even when their boxes are off, so the last range typed comes back next
    // time.
    s.DataDirBgnDate = dayOf(c.begin);
    s.DataDirEndDate = dayOf(c.end);
    s.DataDirGunChk = c.gunChk;
    s.DataDirLoadChk = c.loadChk;
    s.DataDirGunName = c.gun.toStdString();
    s.DataDirLoadName = c.load.toStdString();
    s.DataDirGunSort = cboxGunSort->isChecked();
    s.DataDirLoadSort = cboxLoadSort->isChecked();
}

// --- Opening ---

std::string DataBrowser::currentFile(BrowserPage p) const {
    const ProgramSettings& s = ctx_.Settings;
    // The file name is read from the settings each time, so a file picked through bbnFileClick is
    // used at once.
    return p == BrowserPage::Test ? s.TestFile : (p == BrowserPage::Gun ? s.GunFile : s.LoadFile);
}

void DataBrowser::captionFor(bool afterFileChange) {
    // The row chooses the capitalisation: "File" for a caption set after the file button, "file"
    // at opening. The page value chooses the column.
    static const char* words[2][3] = {{"Test file: ", "Gun file: ", "Load file: "},
                                      {"Test File: ", "Gun File: ", "Load File: "}};
    setWindowTitle(QString::fromLatin1(words[afterFileChange][static_cast<int>(page_)]) +
                   Qs(currentFile(page_)));
}

std::string DataBrowser::promptText() const {
    const char* kind = page_ == BrowserPage::Test ? (templates_ ? "template" : "test")
                                                  : (page_ == BrowserPage::Gun ? "gun" : "load");
    // Worked: a many-record test page says "Double click to select tests", and a one-record gun
    // page says "Click to select a gun".
    return info_.many ? std::string("Double click to select ") + kind + "s"
                      : std::string("Click to select a ") + kind;
}

void DataBrowser::OpenBrowser() {
    // The stack shows the mode's page, and the OK button takes the mode's caption, such as
    // "&Delete".
    Notebook->setCurrentIndex(static_cast<int>(page_));
    bbnOK[page_]->setText(QString::fromLatin1(info_.okCaption));
    captionFor(false);
    // Choices must reach the widgets before listing, because listTests reads them from the
    // widgets.
    choicesFromSettings();
    if (page_ == BrowserPage::Test) {
        applyAndList();
    } else {
        listPage(page_);
    }
    bbnOK[page_]->setFocus();
    // Only on the test page, after the first listing, is the operator offered to clear a search
    // left set; Yes lists again without it.
    if (page_ == BrowserPage::Test && searchSet() &&
        ctx_.prompt.message(MessageKind::Information,
                            "A search condition is set.\r\n\r\nReset (clear) the search?",
                            Buttons::YesNo) == Answer::Yes)
        ResetSearchesClick();
}

BrowsePick DataBrowser::run() {
    show();
    OpenBrowser();
    // exec() returns after done(), which has already written widths and choices back to the
    // settings. pick_ holds what OK or Cancel left there.
    exec();
    return pick_;
}

bool DataBrowser::searchSet() const {
    return cboxBeginDate->isChecked() || cboxEndDate->isChecked() || cboxSearchByGun->isChecked() ||
           cboxSearchByLoad->isChecked();
}

std::string DataBrowser::searchSummary() const {
    std::string s;
    auto add = [&](bool on, const char* what) {
        if (!on) return;
        // Worked: date and load name on gives "Search:  Date, Load name", and nothing on gives an
        // empty string.
        s += s.empty() ? "Search:  " : ", ";
        s += what;
    };
    add(cboxBeginDate->isChecked() || cboxEndDate->isChecked(), "Date");
    add(cboxSearchByGun->isChecked(), "Gun name");
    add(cboxSearchByLoad->isChecked(), "Load name");
    return s;
}

QString DataBrowser::statusPrompt() const {
    return statusPrompt_[page_]->text();
}

QString DataBrowser::statusSearch() const {
    return statusSearch_[page_]->text();
}

InfoPage DataBrowser::infoPage() const {
    return static_cast<InfoPage>(NotebookInfo->currentIndex());
}

// --- Listing ---

void DataBrowser::setListing(bool on) {
    listing_ = on;
    // While listing, every control that could start another listing or close the dialog is off.
    // listing_ also stops OK and double clicks.
    for (QPushButton* b : {bbnOK[page_], bbnCancel[page_], bbnFile[page_]}) b->setEnabled(!on);
    bbnSearch->setEnabled(!on);
    bbnView->setEnabled(!on);
    cboxGunSort->setEnabled(!on);
    cboxLoadSort->setEnabled(!on);
    grids_[page_]->setEnabled(!on);
}

void DataBrowser::listPage(BrowserPage p) {
    // Set before the busy cursor, so the operator sees "Loading..." while the file is read.
    statusPrompt_[p]->setText(QStringLiteral("Loading..."));
    setListing(true);
    {
        BusyCursor busy;
        // Lets the disabled controls and the Loading text paint before the listing blocks the
        // event loop.
        QApplication::processEvents();
        if (p == BrowserPage::Test)
            listTests();
        else
            listTemplates(p);
    }
    setListing(false);
    afterListing(p);
}

void DataBrowser::listTests() {
    const Choices c = choices();
    TestListingQuery q;
    // The query mirrors the widgets; the date bounds and names are passed even when their checks
    // are off.
    q.which = templates_ ? TestSelection::Templates : TestSelection::Groups;
    q.fromActive = c.beginChk;
    q.fromDay = dayOf(c.begin);
    q.toActive = c.endChk;
    q.toDay = dayOf(c.end);
    q.gunActive = c.gunChk;
    q.gunName = c.gun.toStdString();
    q.loadActive = c.loadChk;
    q.loadName = c.load.toStdString();
    q.sort = c.sort;

    TestListing l = ListTests(ctx_.Files, ctx_.Settings.TestFile, q);
    BrowserModel& m = *models_[BrowserPage::Test];
    // Any state other than Listed shows the listing's message lines instead of rows.
    if (l.state != ListingState::Listed) {
        m.setMessage(ListingMessage(RecordKind::Test, l.state, ctx_.Settings.TestFile));
    } else {
        std::vector<BrowserColumn> cols;
        if (info_.many) cols.push_back(BrowserColumn::Mark);
        cols.push_back(BrowserColumn::RecordNo);
        cols.push_back(BrowserColumn::TestName);
        // Grid column order is mark, record number, name, then shots, date, operator, bay, gun,
        // load. This is not the order of the view boxes.
        if (c.columns[0] && !templates_) cols.push_back(BrowserColumn::Shots);
        if (c.columns[1]) cols.push_back(BrowserColumn::Date);
        if (c.columns[4]) cols.push_back(BrowserColumn::Operator);
        if (c.columns[5]) cols.push_back(BrowserColumn::TestBay);
        if (c.columns[2]) cols.push_back(BrowserColumn::GunName);
        if (c.columns[3]) cols.push_back(BrowserColumn::LoadName);
        m.setTests(std::move(l.rows), std::move(cols), templates_, ctx_.Settings.DateFormat);
    }
    // listValid_ accepts NoRows as well as Listed. Since NoRows also shows a message, keepWidths
    // still saves widths only after a Listed result.
    listValid_ = l.state == ListingState::Listed || l.state == ListingState::NoRows;
    // A listing that shows no row has nothing to load either.
    nothingToLoad_ = l.state != ListingState::Listed;
}

void DataBrowser::listTemplates(BrowserPage p) {
    const RecordKind kind = kindOf(p);
    // Gun and load listings sort by name only when the page's box is checked; clicking the box
    // lists again.
    const bool sort = (p == BrowserPage::Gun ? cboxGunSort : cboxLoadSort)->isChecked();
    TemplateListing l = ListTemplates(ctx_.Files, kind, currentFile(p), sort);
    BrowserModel& m = *models_[p];
    if (l.state != ListingState::Listed) {
        m.setMessage(ListingMessage(kind, l.state, currentFile(p)));
    } else {
        std::vector<BrowserColumn> cols;
        if (info_.many) cols.push_back(BrowserColumn::Mark);
        for (BrowserColumn c : {BrowserColumn::RecordNo, BrowserColumn::Name, BrowserColumn::Second,
                                BrowserColumn::Third})
            cols.push_back(c);
        m.setTemplates(kind, std::move(l.rows), std::move(cols));
    }
    listValid_ = l.state == ListingState::Listed || l.state == ListingState::NoRows;
    nothingToLoad_ = l.state != ListingState::Listed;
}

void DataBrowser::afterListing(BrowserPage p) {
    BrowserModel& m = *models_[p];
    QTableView* view = grids_[p];
    if (m.showsMessage()) {
        // A message grid is one wide column with no header.
        view->setColumnWidth(0, kMessageColumnWidth);
        view->horizontalHeader()->setVisible(false);
    } else {
        view->horizontalHeader()->setVisible(true);
        const auto& cols = m.columns();
        for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
            // 80 pixels is used when no rule below gives a width.
            int w = 80;
            if (cols[i] == BrowserColumn::Mark) {
                w = kMarkColumnWidth;
            } else if (cols[i] == BrowserColumn::Date) {
                // As wide as 10 November 1998 in the date format, with a little room.
                const std::string sample =
                    FormatDateTime(ctx_.Settings.DateFormat, EncodeDate(1998, 11, 10));
                // The date width follows the current date format, so it is measured at each
                // listing and never stored (its width setting is 0).
                w = QFontMetrics(view->font()).horizontalAdvance(Qs(sample)) + 5 + 8;
            } else if (int n = widthSetting(p, cols[i], templates_); n > 0) {
                // Widths come from the numbered settings; keepWidths writes the same slots back
                // when the dialog closes.
                w = ctx_.Settings.gridSetting(n);
            }
            view->setColumnWidth(i, w);
        }
    }
    // The first row is selected, so OK and Goto start from it; a message grid gets no selection.
    if (m.rows() > 0 && !m.showsMessage()) selectRow(0);
    statusPrompt_[p]->setText(Qs(promptText()));
    infoPrompt_->setText(Qs(promptText()));
}

void DataBrowser::keepWidths() {
    // Widths are kept only from a listing that showed rows, so a message grid's column never
    // overwrites the stored widths.
    if (!listValid_) return;
    BrowserModel& m = *models_[page_];
    if (m.showsMessage()) return;
    const auto& cols = m.columns();
    for (int i = 0; i < static_cast<int>(cols.size()); ++i)
        if (int n = widthSetting(page_, cols[i], templates_); n > 0)
            ctx_.Settings.GridSetting.at(n - 1) = grids_[page_]->columnWidth(i);
}

void DataBrowser::applyAndList() {
    showInfoPage(InfoPage::Prompt);
    statusPrompt_[BrowserPage::Test]->setText(QStringLiteral("Loading..."));
    statusSearch_[BrowserPage::Test]->setText(Qs(searchSummary()));
    listPage(BrowserPage::Test);
    // The warning is shown once per run and never in the test delete mode.
    if (models_[BrowserPage::Test]->rows() + 1 > kLargeFileRows && !ctx_.LargeFileWarningShown &&
        mode_ != BrowseMode::DeleteTests) {
        ctx_.LargeFileWarningShown = true;
        ctx_.prompt.information(
            "This test file is getting too large.\r\nStart a new test file soon.");
    }
}

// --- Sub-pages ---

void DataBrowser::showInfoPage(InfoPage page) {
    NotebookInfo->setCurrentIndex(static_cast<int>(page));
    NotebookInfo->setFixedHeight(page == InfoPage::Prompt ? 30 : 70);
}

void DataBrowser::openSubPage(InfoPage page) {
    // The choices as they were before the sub-page opened are kept for its Cancel.
    remembered_ = choices();
    showInfoPage(page);
    // Brings the name controls' enabled state in line with their boxes.
    updateNameSearchPage();
}

void DataBrowser::DateRangeClick() {
    openSubPage(InfoPage::Date);
}
void DataBrowser::GunNameClick() {
    openSubPage(InfoPage::Gun);
}
void DataBrowser::LoadNameClick() {
    openSubPage(InfoPage::Load);
}
void DataBrowser::bbnViewClick() {
    openSubPage(InfoPage::View);
}

void DataBrowser::updateNameSearchPage() {
    auto update = [](QCheckBox* box, QLineEdit* edit, QPushButton* list, QPushButton* ok) {
        const bool on = box->isChecked();
        edit->setEnabled(on);
        list->setEnabled(on);
        // Worked: with gun search on and only spaces typed, the text trims to empty and the Gun
        // sub-page's OK is disabled. With the box off, OK is enabled whatever the text.
        ok->setEnabled(!on || !edit->text().trimmed().isEmpty());
    };
    update(cboxSearchByGun, EditSearchGun, bbnListGuns, bbnSubOK[InfoPage::Gun]);
    update(cboxSearchByLoad, EditSearchLoad, bbnListLoads, bbnSubOK[InfoPage::Load]);
}

void DataBrowser::SubPageOKClick() {
    setChoices(choices());  // neither sort chosen: "Sort Off"
    applyAndList();
}

void DataBrowser::SubPageCancelClick() {
    // Cancel restores every choice remembered at openSubPage, including those on other sub-pages,
    // and lists again with them.
    setChoices(remembered_);
    applyAndList();
}

void DataBrowser::ResetSearchesClick() {
    // Only the search boxes are cleared; the typed names and dates stay for the next time a box is
    // checked.
    cboxBeginDate->setChecked(false);
    cboxEndDate->setChecked(false);
    cboxSearchByGun->setChecked(false);
    cboxSearchByLoad->setChecked(false);
    applyAndList();
}

void DataBrowser::bbnListGunsClick() {
    // When no name comes back from the list, the edit is left as it was.
    if (auto name = showNameList(NameListMode::GunNames)) EditSearchGun->setText(Qs(*name));
}

void DataBrowser::bbnListLoadsClick() {
    if (auto name = showNameList(NameListMode::LoadNames)) EditSearchLoad->setText(Qs(*name));
}

void DataBrowser::SortBoxClick() {
    // A sort box change lists the page again from its file.
    listPage(page_);
}

// --- Rows ---

int DataBrowser::selectedRow() const {
    QModelIndex i = grids_[page_]->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataBrowser::selectRow(int row) {
    QTableView* view = grids_[page_];
    // Rows outside the model are ignored, leaving the selection as it was.
    if (row < 0 || row >= models_[page_]->rows()) return;
    // Both the current index and the selection are set, because selectedRow reads the current
    // index.
    view->setCurrentIndex(models_[page_]->index(row, 0));
    view->selectRow(row);
}

void DataBrowser::GridDoubleClick(int row) {
    // Double clicks during a listing are ignored.
    if (listing_) return;
    if (info_.many)
        MarkKey(row);
    else
        bbnOKClick();
}

void DataBrowser::MarkKey(int row) {
    if (info_.many) models_[page_]->toggleMark(row);
}

void DataBrowser::SelectAllClick() {
    models_[page_]->setAllMarks(true);
}

void DataBrowser::DeselectAllClick() {
    models_[page_]->setAllMarks(false);
}

void DataBrowser::GotoClick() {
    BrowserModel& m = *models_[page_];
    if (m.showsMessage() || gotoName_.empty()) return;
    // Gun and load names compare whole. On the test page, the cell is cut at its first "|" unless
    // this is a group listing and the goto name itself holds a "|". For example, a cell "Alpha|3"
    // matches goto "Alpha", while goto "Alpha|3" must equal the whole cell.
    const bool wholeCell =
        page_ != BrowserPage::Test || (!templates_ && gotoName_.find('|') != std::string::npos);
    const std::string want = gotoForm(gotoName_);
    auto hit = [&](int row) {
        std::string cell = m.nameCell(row);
        if (!wholeCell) cell = BeforeFirst(cell, "|");
        return gotoForm(cell) == want;
    };
    const int rows = m.rows(), sel = selectedRow();
    int found = -1;
    // Rows after the selection are searched first. Then the search runs from the top up to and
    // including the selected row, when the selection is row 1 or later.
    for (int r = sel + 1; r < rows && found < 0; ++r)
        if (hit(r)) found = r;
    for (int r = 0; found < 0 && sel >= 1 && r <= sel; ++r)
        if (hit(r)) found = r;
    if (found < 0) {
        ctx_.prompt.information("No match for: " + gotoName_);
        return;
    }
    selectRow(found);
    // The match is scrolled to the top of the view.
    grids_[page_]->scrollTo(m.index(found, 0), QAbstractItemView::PositionAtTop);
}

bool DataBrowser::eventFilter(QObject* watched, QEvent* event) {
    // Keys are handled only for the grid of the page that is shown.
    if (event->type() == QEvent::KeyPress && watched == grids_[page_]) {
        auto* key = static_cast<QKeyEvent*>(event);
        // X toggles the current row's mark in many-record modes, and the key is consumed.
        if (key->key() == Qt::Key_X && info_.many) {
            MarkKey(selectedRow());
            return true;
        }
        // Enter acts as OK in one-record modes; in many-record modes it goes on to the grid.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !info_.many) {
            bbnOKClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- OK, Cancel, files ---

void DataBrowser::bbnOKClick() {
    if (listing_) return;
    // The shared file error state starts at None for each OK.
    ctx_.Codes.FileErrorState = FileError::None;
    // The pick starts as Chosen with the page's kind and file and no records; the OK handlers then
    // fill it or change its result.
    pick_ = BrowsePick{BrowseResult::Chosen, kindOf(page_), currentFile(page_), {}};
    const bool close = info_.many ? manyRecordOK() : oneRecordOK();
    // A false return keeps the dialog open, as an empty delete selection does.
    if (close) accept();
}

bool DataBrowser::oneRecordOK() {
    // A listing that showed a message closes with NothingToLoad after telling the operator.
    if (nothingToLoad_) {
        ctx_.prompt.information("Nothing to load");
        pick_.result = BrowseResult::NothingToLoad;
        return true;
    }
    const int row = selectedRow();
    BrowserModel& m = *models_[page_];
    // With no valid selected row (record number 0), the dialog closes quietly with NothingToLoad.
    if (m.recordNo(row) <= 0) {
        pick_.result = BrowseResult::NothingToLoad;
        return true;
    }
    pick_.records.push_back(page_ == BrowserPage::Test ? PickOf(m.tests()[row])
                                                       : PickOf(m.templateRows()[row]));
    return true;
}

bool DataBrowser::manyRecordOK() {
    BrowserModel& m = *models_[page_];
    std::vector<PickedRecord> picked;
    for (int r = 0; r < m.rows(); ++r) {
        // Unmarked rows and rows without a record number are skipped; rows are gathered in grid
        // order.
        if (!m.marked(r) || m.recordNo(r) <= 0) continue;
        picked.push_back(page_ == BrowserPage::Test ? PickOf(m.tests()[r])
                                                    : PickOf(m.templateRows()[r]));
    }
    const bool deleting = mode_ == BrowseMode::DeleteTests || mode_ == BrowseMode::DeleteGuns ||
                          mode_ == BrowseMode::DeleteLoads;
    if (deleting) {
        // A delete works through the file from its first hole: in record order.
        std::sort(picked.begin(), picked.end(), [](const PickedRecord& a, const PickedRecord& b) {
            return a.RecordNo < b.RecordNo;
        });
        // An empty delete selection keeps the dialog open with result Cancelled. For other
        // many-record modes, an empty list closes as Chosen with no records.
        if (picked.empty()) {
            ctx_.prompt.information("Nothing was selected for deletion");
            pick_.result = BrowseResult::Cancelled;
            return false;
        }
    }
    pick_.records = std::move(picked);
    return true;
}

void DataBrowser::bbnCancelClick() {
    // Cancel discards anything OK had set: the pick returns to its default.
    pick_ = BrowsePick{};
    reject();
}

void DataBrowser::bbnFileClick() {
    static const char* titles[] = {"Select test file", "Select gun file", "Select load file"};
    static const char* numbers[] = {"0031", "0032", "0033"};
    const RecordKind kind = kindOf(page_);
    // The file dialog starts in the folder of the page's current file.
    const std::string chosen =
        ctx_.prompt.openFile(titles[static_cast<int>(page_)], "TNX files (*.tnx);;all files (*.*)",
                             FolderOf(currentFile(page_)));
    if (!chosen.empty()) {
        // A file without the kind's identifier is refused, and the current file stays as it was.
        if (!ctx_.Files.HasIdentifier(kind, chosen)) {
            ctx_.prompt.error(std::string("<<< Not a valid ") + KindInfo(kind).word +
                              " file >>>\r\n\r\n" + chosen + "\r\n" +
                              "Error No: " + numbers[static_cast<int>(page_)]);
        } else {
            ProgramSettings& s = ctx_.Settings;
            (page_ == BrowserPage::Test ? s.TestFile
                                        : (page_ == BrowserPage::Gun ? s.GunFile : s.LoadFile)) =
                chosen;
            // Other windows learn of the switch through FileEvents before the page is listed from
            // the new file.
            ctx_.FileEvents.switched(kind, chosen);
            if (page_ == BrowserPage::Test)
                applyAndList();
            else
                listPage(page_);
        }
    }
    // The title is rewritten even when the choice was cancelled or refused, using the capitalised
    // "File" form.
    captionFor(true);
}

void DataBrowser::done(int r) {
    // Every way out of the dialog passes here. The widths are read from the grid before the
    // choices, and both land in the settings.
    keepWidths();
    choicesToSettings();
    QDialog::done(r);
}

// --- The picker ---

BrowsePick DataBrowserPicker::pick(BrowseMode mode, bool templates) {
    // Without a goto callback the name is empty, and the dialog hides its Goto item.
    const std::string name = gotoName_ ? gotoName_(mode, templates) : std::string();
    DataBrowser dlg(ctx_, mode, templates, name, parent_);
    // The dialog lives on the stack and is destroyed after run() returns its pick.
    return dlg.run();
}

}  // namespace tnx
