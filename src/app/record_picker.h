#pragma once
// How the main window lets the operator pick one stored record: a test template, a recorded group,
// a gun template or a load template of the current files. The data browser answers these
// questions in its one-record modes; until it is part of the program, ListRecordPicker answers
// them with a plain list of the same records. Callers see only this interface.

#include <string>
#include <vector>

#include "core/gun_record.h"
#include "core/load_record.h"
#include "core/test_record.h"

class QWidget;

namespace tnx {

struct AppContext;

// BrowseResult: 0 a record was chosen and read, 1 nothing could be loaded, 2 cancelled.
enum class BrowseResult : int { Chosen = 0, NothingToLoad = 1, Cancelled = 2 };

class RecordPicker {
  public:
    virtual ~RecordPicker() = default;
    // A test template (`templates`) or a recorded group of the current test file, read into
    // `rec` when chosen. The picker may let the operator switch the current test file.
    virtual BrowseResult pickTest(bool templates, TestRecord& rec) = 0;
    // A gun / load template of the current gun / load file, read into the record when chosen.
    virtual BrowseResult pickGun(GunRecord& gun) = 0;
    virtual BrowseResult pickLoad(LoadRecord& load) = 0;
};

// One row of a pick list: the record number and the cells shown after it.
struct PickRow {
    int recordNo = 0;
    std::vector<std::string> cells;
};
// What a pick list shows: its rows, or the single line that says why there are none (then
// `valid` is false and there is nothing to load).
struct PickList {
    bool valid = false;
    std::vector<std::string> headings;  // after "Rec #"
    std::vector<PickRow> rows;
    std::string emptyText;
};

// The rows of the current test file (templates or groups), gun file or load file, with the texts
// of the data browser for missing, foreign and empty files.
PickList TestPickList(AppContext& ctx, bool templates);
PickList GunPickList(AppContext& ctx);
PickList LoadPickList(AppContext& ctx);

// The first picker: a modal list of the records, "&Load" and "&Cancel".
class ListRecordPicker : public RecordPicker {
  public:
    ListRecordPicker(AppContext& ctx, QWidget* parent) : ctx_(ctx), parent_(parent) {}

    BrowseResult pickTest(bool templates, TestRecord& rec) override;
    BrowseResult pickGun(GunRecord& gun) override;
    BrowseResult pickLoad(LoadRecord& load) override;

  private:
    // Shows the list; returns the chosen record number, 0 for "Nothing to load", -1 for Cancel.
    int choose(const std::string& caption, const std::string& prompt, const PickList& list);

    AppContext& ctx_;
    QWidget* parent_;
};

}  // namespace tnx
