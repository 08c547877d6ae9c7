#pragma once
// How the program lets the operator pick stored records: the data browser in one of its modes.
// Callers see only this interface, so tests can answer for the operator; the program's own
// picker opens the data browser (DataBrowserPicker).

#include <functional>
#include <string>

#include "core/gun_record.h"
#include "core/load_record.h"
#include "core/test_record.h"

class QWidget;

namespace tnx {

struct AppContext;

// BrowseResult: 0 a choice was made (a record read, or the many-record OK), 1 nothing could be
// loaded, 2 cancelled.
enum class BrowseResult : int { Chosen = 0, NothingToLoad = 1, Cancelled = 2 };

// The modes of the data browser: what opened it and what it does with the pick.
enum class BrowseMode : int {
    LoadTemplate = 1,  // Load a test template, Modify an existing test: read into the record
    Replay = 2,        // Replay: read into the record
    PrintOut = 3,      // fills SelectedTests
    Export = 4,        // fills SelectedTests
    DeleteTests = 5,   // deletes the marked tests (or templates)
    LoadGun = 6,       // reads into the gun record
    DeleteGuns = 7,
    LoadLoad = 8,  // reads into the load record
    DeleteLoads = 9,
    CopyTests = 10,    // fills SelectedTests
    RenameTests = 11,  // remembers the record for the rename dialog
};

class RecordPicker {
  public:
    virtual ~RecordPicker() = default;
    // Mode 1: a test template (`templates`) or a recorded group of the current test file, read
    // into `rec` when chosen.
    virtual BrowseResult pickTest(bool templates, TestRecord& rec) = 0;
    // Modes 6 and 8: a gun / load template, read into the record when chosen.
    virtual BrowseResult pickGun(GunRecord& gun) = 0;
    virtual BrowseResult pickLoad(LoadRecord& load) = 0;
    // Mode 2: a recorded group to replay, read into `rec`.
    virtual BrowseResult pickReplay(TestRecord& rec) { return pickTest(false, rec); }
    // The many-record modes (3, 4, 10 fill SelectedTests of the context; 5, 7, 9 delete the
    // marked records) and mode 11 (the rename pick of the context).
    virtual BrowseResult browse(BrowseMode, bool /*templates*/) { return BrowseResult::Cancelled; }
};

// The program's picker: opens the data browser over `parent`. `gotoName` gives the browser's
// goto name for a page (the names on the parameter page).
class DataBrowserPicker : public RecordPicker {
  public:
    using GotoName = std::function<std::string(BrowseMode mode, bool templates)>;
    DataBrowserPicker(AppContext& ctx, QWidget* parent, GotoName gotoName = {})
        : ctx_(ctx), parent_(parent), gotoName_(std::move(gotoName)) {}

    BrowseResult pickTest(bool templates, TestRecord& rec) override;
    BrowseResult pickGun(GunRecord& gun) override;
    BrowseResult pickLoad(LoadRecord& load) override;
    BrowseResult pickReplay(TestRecord& rec) override;
    BrowseResult browse(BrowseMode mode, bool templates) override;

  private:
    BrowseResult open(BrowseMode mode, bool templates, void* target);

    AppContext& ctx_;
    QWidget* parent_;
    GotoName gotoName_;
};

}  // namespace tnx
