/*
 * Builds pick lists for the test, gun and load files, shows one in a modal list dialog and reads
 * the chosen record. TestPickList and templateList check the file in a fixed order (records
 * present, identifier, read) and turn its records into rows of a record number plus text cells.
 * Any failed check gives a list that carries only a message, which choose shows in place of the
 * prompt. choose returns -1 for cancel, 0 for Load on a list that was not valid, or the chosen
 * record number. readChosen turns that number into a BrowseResult and reads the record only when
 * the number is positive.
 */
#include "app/record_picker.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "app/app_context.h"
#include "core/date_time.h"
#include "core/text_util.h"
#include "library/record_listing.h"
#include "library/test_templates.h"

namespace tnx {

namespace {

// Only the message is set; valid is not touched here, and choose shows emptyText whenever the list
// is not valid.
PickList emptyList(std::string text) {
    PickList l;
    l.emptyText = std::move(text);
    return l;
}

}  // namespace

// `templates` selects which records are listed. Group 0 records are templates, and every other
// group is a test group. Only a failed identifier check also sets FileErrorState, to 7.
PickList TestPickList(AppContext& ctx, bool templates) {
    const std::string& path = ctx.Settings.TestFile;
    // A last active record of 0 or below counts as an empty or missing file, and the file is not
    // opened.
    if (ctx.Files.LastActiveTestRecord(path) <= 0)
        return emptyList("Test file empty or missing:  " + path);
    if (!ctx.Files.HasIdentifier(RecordKind::Test, path)) {
        ctx.Codes.FileErrorState = 7;
        return emptyList("Test file fails ID check:  " + path);
    }
    bool ok = false;
    const std::vector<TestSummary> all = ListTestRecords(ctx.Files, path, &ok);
    if (!ok) return emptyList("Could not open the test file for read\nFile:  " + path);
    PickList list;
    // Test rows get the headings name, Shots, Date, and template rows get name, Date. The insert
    // at index 1 puts Shots where the cells below push the shot count: after the name and before
    // the date.
    list.headings = {templates ? "Test Template Name" : "Test Name  |Group #", "Date"};
    if (!templates) list.headings.insert(list.headings.begin() + 1, "Shots");
    for (const TestSummary& t : all) {
        // A row is kept only when its kind matches the request. With templates false and GroupNo
        // 3, (false) != false is false, so the record is listed. With GroupNo 0 it is skipped.
        if ((t.GroupNo == 0) != templates) continue;
        PickRow row{t.RecordNo, {GroupLabel(t.TestName, t.GroupNo)}};
        if (!templates) row.cells.push_back(std::to_string(t.ShotCount));
        row.cells.push_back(FormatDateTime(ctx.Settings.DateFormat, t.TestDate));
        list.rows.push_back(std::move(row));
    }
    // The file held records, but none of the asked kind: for example, only templates when tests
    // were asked for.
    if (list.rows.empty()) return emptyList("Test file empty or no tests to view");
    list.valid = true;
    return list;
}

namespace {

// The gun and load lists: `Word` / `word` name the file kind as the texts need it ("Gun", "gun").
template <typename Entry, typename Cells>
PickList templateList(AppContext& ctx, RecordKind kind, const std::string& path,
                      const std::string& Word, const std::string& word,
                      std::vector<std::string> headings,
                      std::vector<Entry> (*lister)(RecordFiles&, const std::string&, bool*),
                      Cells cells) {
    // Gun and load files are judged by their record count, not by a last active record as test
    // files are.
    if (RecordFiles::RecordCount(kind, path) == 0)
        return emptyList(Word + " file empty or missing:  " + path);
    if (!ctx.Files.HasIdentifier(kind, path)) {
        ctx.Codes.FileErrorState = 7;
        return emptyList(Word + " file fails ID check:  " + path);
    }
    bool ok = false;
    // The lister reports through `ok` whether the file could be read. A false result discards
    // whatever it returned.
    const std::vector<Entry> all = lister(ctx.Files, path, &ok);
    if (!ok) return emptyList("Could not open the " + word + " file for read\nFile:  " + path);
    PickList list;
    list.headings = std::move(headings);
    // Every entry is listed; unlike the test list, no entry is filtered out.
    for (const Entry& e : all) list.rows.push_back({e.RecordNo, cells(e)});
    if (list.rows.empty()) return emptyList(Word + " file empty or no " + word + "s to view");
    list.valid = true;
    return list;
}

}  // namespace

PickList GunPickList(AppContext& ctx) {
    return templateList<GunEntry>(
        ctx, RecordKind::Gun, ctx.Settings.GunFile, "Gun", "gun",
        {"Gun Name", "Gun Mfg/Model", "Gun Caliber"}, &ListGunRecords, [](const GunEntry& e) {
            // Each stored text field is trimmed before it is shown as a cell.
            return std::vector<std::string>{Trim(e.Gun.GunName.str()), Trim(e.Gun.MfgModel.str()),
                                            Trim(e.Gun.Caliber.str())};
        });
}

PickList LoadPickList(AppContext& ctx) {
    return templateList<LoadEntry>(ctx, RecordKind::Load, ctx.Settings.LoadFile, "Load", "load",
                                   {"Load Name", "Style", "Powder"}, &ListLoadRecords,
                                   [](const LoadEntry& e) {
                                       return std::vector<std::string>{Trim(e.Load.LoadName.str()),
                                                                       Trim(e.Load.BullStyle.str()),
                                                                       Trim(e.Load.Powder.str())};
                                   });
}

// Shows `list` modally and returns -1 when Cancel is pressed or the window is closed. It returns 0
// when Load is pressed on a list that is not valid, after telling the operator "Nothing to load".
// Otherwise it returns the record number stored on the current row.
int ListRecordPicker::choose(const std::string& caption, const std::string& prompt,
                             const PickList& list) {
    QDialog dlg(parent_);
    dlg.setWindowTitle(QString::fromStdString(caption));
    dlg.setFixedSize(560, 380);
    auto* label = new QLabel(QString::fromStdString(list.valid ? prompt : list.emptyText), &dlg);
    label->setGeometry(12, 8, 536, 34);
    label->setWordWrap(true);
    auto* tree = new QTreeWidget(&dlg);
    tree->setGeometry(12, 44, 536, 284);
    tree->setRootIsDecorated(false);
    tree->setAllColumnsShowFocus(true);
    // The first column is the record number, so the headings are shifted by one to line up with
    // the cells built below.
    QStringList headings{QStringLiteral("Rec #")};
    for (const std::string& h : list.headings) headings << QString::fromStdString(h);
    tree->setHeaderLabels(headings);
    for (const PickRow& row : list.rows) {
        QStringList cells{QString::number(row.recordNo)};
        for (const std::string& c : row.cells) cells << QString::fromStdString(c);
        auto* item = new QTreeWidgetItem(cells);
        // The record number is also kept as item data, so the result is read from the data and not
        // parsed back from the cell text.
        item->setData(0, Qt::UserRole, row.recordNo);
        tree->addTopLevelItem(item);
    }
    tree->header()->resizeSections(QHeaderView::ResizeToContents);
    // The first row is made current, so Load or Enter picks it without a click.
    if (tree->topLevelItemCount() > 0) tree->setCurrentItem(tree->topLevelItem(0));
    auto* ok = new QPushButton(QStringLiteral("&Load"), &dlg);
    ok->setGeometry(370, 340, 84, 28);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &dlg);
    cancel->setGeometry(464, 340, 84, 28);
    int result = -1;
    // Both the Load button and a double-click on a row end here. If no row is current on a valid
    // list, the result stays -1 and is treated as a cancel.
    auto accept = [&] {
        if (!list.valid) {
            ctx_.prompt.information("Nothing to load");
            result = 0;
        } else if (QTreeWidgetItem* item = tree->currentItem()) {
            result = item->data(0, Qt::UserRole).toInt();
        }
        dlg.accept();
    };
    QObject::connect(ok, &QPushButton::clicked, &dlg, accept);
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, &dlg, accept);
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    tree->setFocus();
    dlg.exec();
    return result;
}

namespace {

// The chosen record number read with `read`; a failed read is "nothing could be loaded".
template <typename Read>
BrowseResult readChosen(AppContext& ctx, int n, Read read) {
    // -1 is a cancel. 0 skips the read. A positive number is read after FileErrorState is cleared,
    // so any error state left afterwards comes from this read alone.
    if (n < 0) return BrowseResult::Cancelled;
    ctx.Codes.FileErrorState = 0;
    if (n == 0 || !read(n)) return BrowseResult::NothingToLoad;
    return BrowseResult::Chosen;
}

}  // namespace

BrowseResult ListRecordPicker::pickTest(bool templates, TestRecord& rec) {
    const std::string& path = ctx_.Settings.TestFile;
    const int n = choose("Test file: " + path,
                         templates ? "Click to select a template" : "Click to select a test",
                         TestPickList(ctx_, templates));
    // The read writes into the caller's `rec` only when a record number above 0 was chosen.
    return readChosen(ctx_, n, [&](int r) { return ctx_.Files.ReadTestRecord(path, r, rec); });
}

BrowseResult ListRecordPicker::pickGun(GunRecord& gun) {
    const std::string& path = ctx_.Settings.GunFile;
    const int n = choose("Gun file: " + path, "Click to select a gun", GunPickList(ctx_));
    return readChosen(ctx_, n, [&](int r) { return ctx_.Files.ReadGunRecord(path, r, gun); });
}

BrowseResult ListRecordPicker::pickLoad(LoadRecord& load) {
    const std::string& path = ctx_.Settings.LoadFile;
    const int n = choose("Load file: " + path, "Click to select a load", LoadPickList(ctx_));
    return readChosen(ctx_, n, [&](int r) { return ctx_.Files.ReadLoadRecord(path, r, load); });
}

}  // namespace tnx
