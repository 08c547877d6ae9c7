#pragma once
// The data browser (TDataDirForm): the one modal dialog in which every command that works on
// stored records lets the operator pick them. Three pages, one per file kind ("Get Test Data",
// "GetGunData", "GetLoadData"); the mode chosen by the caller decides the page, the OK caption
// and whether one record or many are picked. The browser only picks: it returns the records as
// it listed them, and the caller reads or changes them through the record gate. The test page
// filters by date range and gun and load names, chooses its columns and sorts by name or date;
// these choices and the column widths persist in the settings.
//
// The listing itself is the library's (ListTests, ListTemplates); the grids are table models over
// it.

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/browser_model.h"
#include "app/record_picker.h"
#include "library/listing.h"
#include "library/record_listing.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QWidget;

namespace tnx {

enum class BrowserPage : int { Test = 0, Gun = 1, Load = 2 };

// One element for each page of a notebook, indexed by its page.
template <typename T, typename Page, size_t N>
class PerPage {
  public:
    T& operator[](Page p) { return items_.at(static_cast<size_t>(p)); }
    const T& operator[](Page p) const { return items_.at(static_cast<size_t>(p)); }

  private:
    std::array<T, N> items_{};
};

// What a mode does: its page, the OK caption, and whether it picks many records.
struct BrowseModeInfo {
    BrowserPage page;
    const char* okCaption;
    bool many;
};
const BrowseModeInfo& ModeInfo(BrowseMode mode);

// The test page's information panel: the prompt, or one of the sub-pages.
enum class InfoPage : int { Prompt = 0, Date = 1, Gun = 2, Load = 3, View = 4 };

class DataBrowser : public QDialog {
  public:
    // `gotoName` is the name of the parameter page for the Goto item (empty hides it).
    DataBrowser(AppContext& ctx, BrowseMode mode, bool templates, std::string gotoName,
                QWidget* parent = nullptr);
    ~DataBrowser() override;

    // The opening steps: captions, controls from the settings, the listing, and on the test page
    // the question when a search is set. run() shows the dialog, opens it and waits for it.
    void OpenBrowser();
    BrowsePick run();
    BrowseResult result() const { return pick_.result; }
    // What was picked (the records empty until a choice was made).
    const BrowsePick& picked() const { return pick_; }

    // --- Handlers ---
    void bbnOKClick();
    void bbnCancelClick();
    void bbnFileClick();  // "&Test file...", "&Gun file...", "&Load file..." of the page shown
    void DateRangeClick();
    void GunNameClick();
    void LoadNameClick();
    void ResetSearchesClick();
    void bbnViewClick();
    void SubPageOKClick();
    void SubPageCancelClick();
    void bbnListGunsClick();
    void bbnListLoadsClick();
    void GotoClick();
    void SelectAllClick();
    void DeselectAllClick();
    void GridDoubleClick(int row);
    void MarkKey(int row);  // the key X or x on a row
    void SortBoxClick();    // "Sort gun names" / "Sort load names"

    // --- State, for the callers and tests ---
    BrowserPage page() const { return page_; }
    BrowserModel& model(BrowserPage p) { return *models_[p]; }
    QTableView* grid(BrowserPage p) const { return grids_[p]; }
    int selectedRow() const;
    void selectRow(int row);
    InfoPage infoPage() const;
    QString statusPrompt() const;
    QString statusSearch() const;

    // The name list dialog behind "&List gun names" / "&List load names"; tests replace it.
    std::function<std::optional<std::string>(NameListMode)> showNameList;

    // Controls (object names as the original form's).
    QStackedWidget* Notebook;
    PerPage<QPushButton*, BrowserPage, 3> bbnOK;
    PerPage<QPushButton*, BrowserPage, 3> bbnCancel;
    PerPage<QPushButton*, BrowserPage, 3> bbnFile;
    QPushButton* bbnSearch;
    QPushButton* bbnView;
    QCheckBox* cboxGunSort;
    QCheckBox* cboxLoadSort;
    QStackedWidget* NotebookInfo;
    QDateEdit* dtpTestBeginDate;
    QCheckBox* cboxBeginDate;
    QDateEdit* dtpTestEndDate;
    QCheckBox* cboxEndDate;
    QCheckBox* cboxSearchByGun;
    QLineEdit* EditSearchGun;
    QPushButton* bbnListGuns;
    QCheckBox* cboxSearchByLoad;
    QLineEdit* EditSearchLoad;
    QPushButton* bbnListLoads;
    QCheckBox* cboxTestShots;
    QCheckBox* cboxTestEquip;
    QCheckBox* cboxTestDate;
    QCheckBox* cboxTestGun;
    QCheckBox* cboxTestLoad;
    QCheckBox* cboxTestOperator;
    QCheckBox* cboxTestBay;
    QCheckBox* cboxMeasured;
    QRadioButton* rbnSortTestName;
    QRadioButton* rbnSortTestDate;
    QRadioButton* rbnSortOff;
    PerPage<QPushButton*, InfoPage, 5>
        bbnSubOK;  // date, gun, load, view pages (none on the prompt)
    PerPage<QPushButton*, InfoPage, 5> bbnSubCancel;
    QMenu* SearchMenu;
    QAction* DateRange1;
    QAction* GunName1;
    QAction* LoadName1;
    QAction* ResetSearches1;
    QMenu* PopupMenu;
    QAction* Goto1;
    QAction* DeselectAll1;
    QAction* SelectAll1;

  protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The view and search choices as the controls hold them.
    struct Choices {
        std::array<bool, 6> columns{};  // shots, date, gun, load, operator, test bay
        ListSort sort = ListSort::Off;
        bool beginChk = false, endChk = false, gunChk = false, loadChk = false;
        QDate begin, end;
        QString gun, load;
    };
    Choices choices() const;
    void setChoices(const Choices& c);
    void choicesFromSettings();
    void choicesToSettings();

    void build();
    QWidget* buildTestPage();
    QWidget* buildTemplatePage(BrowserPage p);
    QWidget* buildInfoPanel();
    QTableView* makeGrid(BrowserPage p);
    void showInfoPage(InfoPage page);
    void openSubPage(InfoPage page);
    void updateNameSearchPage();
    void applyAndList();
    void listPage(BrowserPage p);
    void listTests();
    void listTemplates(BrowserPage p);
    void afterListing(BrowserPage p);
    void setListing(bool on);
    void keepWidths();
    void captionFor(bool afterFileChange);
    std::string currentFile(BrowserPage p) const;
    std::string promptText() const;
    std::string searchSummary() const;
    bool searchSet() const;
    bool oneRecordOK();
    bool manyRecordOK();

    AppContext& ctx_;
    BrowseMode mode_;
    BrowseModeInfo info_;
    bool templates_;
    std::string gotoName_;
    BrowserPage page_;
    BrowsePick pick_;
    PerPage<BrowserModel*, BrowserPage, 3> models_;
    PerPage<QTableView*, BrowserPage, 3> grids_;
    PerPage<QLabel*, BrowserPage, 3> statusPrompt_;
    PerPage<QLabel*, BrowserPage, 3> statusSearch_;
    QLabel* infoPrompt_;
    bool listValid_ = false;
    bool nothingToLoad_ = true;
    bool listing_ = false;
    Choices remembered_;
};

}  // namespace tnx
