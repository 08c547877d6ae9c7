#pragma once
// How the program lets the operator pick stored records: the data browser in one of its modes.
// Callers see only this interface, so tests can answer for the operator; the program's own
// picker opens the data browser (DataBrowserPicker).

#include <functional>
#include <string>
#include <vector>

#include "library/picked_records.h"
#include "library/record_kind.h"

class QWidget;

namespace tnx {

struct AppContext;

// BrowseResult: 0 a choice was made (a record picked, or the many-record OK), 1 nothing could be
// loaded, 2 cancelled.
enum class BrowseResult : int { Chosen = 0, NothingToLoad = 1, Cancelled = 2 };

// The modes of the data browser: the command that opened it, and so what is done with the pick.
enum class BrowseMode : int {
    LoadTemplate = 1,  // Load a test template, Modify an existing test
    Replay = 2,
    PrintOut = 3,
    Export = 4,
    DeleteTests = 5,  // the marked tests (or templates), to delete
    LoadGun = 6,
    DeleteGuns = 7,
    LoadLoad = 8,
    DeleteLoads = 9,
    CopyTests = 10,
    RenameTests = 11,  // the record for the rename dialog
};

// What the operator picked: the records as the listing showed them and the file they were listed
// from. The one-record modes give one record; the many-record modes give the marked rows in the
// order of the screen, and in ascending record numbers for the delete modes (5, 7, 9). The browser
// only picks: the caller reads or changes the records through the record gate, which checks that
// each record still holds what was listed.
struct BrowsePick {
    BrowseResult result = BrowseResult::Cancelled;
    RecordKind kind = RecordKind::Test;
    std::string path;
    std::vector<PickedRecord> records;

    bool chosen() const { return result == BrowseResult::Chosen; }
};

class RecordPicker {
  public:
    virtual ~RecordPicker() = default;
    // Opens the browser in `mode` (`templates`: the test page lists test templates) and returns
    // the pick.
    virtual BrowsePick pick(BrowseMode mode, bool templates) = 0;
};

// The program's picker: opens the data browser over `parent`. `gotoName` gives the browser's
// goto name for a page (the names on the parameter page).
class DataBrowserPicker : public RecordPicker {
  public:
    using GotoName = std::function<std::string(BrowseMode mode, bool templates)>;
    DataBrowserPicker(AppContext& ctx, QWidget* parent, GotoName gotoName = {})
        : ctx_(ctx), parent_(parent), gotoName_(std::move(gotoName)) {}

    BrowsePick pick(BrowseMode mode, bool templates) override;

  private:
    AppContext& ctx_;
    QWidget* parent_;
    GotoName gotoName_;
};

}  // namespace tnx
