#pragma once
// The notice that a record file changed: records were written, deleted or renamed, or the
// current file of a kind was switched. The command that changed the file sends it once; the
// windows that show something of the files (the setup page's file panel and its description)
// follow it, so no command has to know which widgets show what.

#include <QObject>
#include <optional>
#include <string>

#include "library/record_kind.h"
#include "library/record_rename.h"

namespace tnx {

// Tests given another name: which records of `oldName` took `newName`.
struct TestsRenamed {
    std::string oldName;
    std::string newName;
    RenameOption option = RenameOption::SelectedGroup;
    int group = 0;  // the selected group
};

struct RecordFileChange {
    RecordKind kind = RecordKind::Test;
    std::string path;
    // The file at `path` became the current file of its kind.
    bool switched = false;
    std::optional<TestsRenamed> renamed;
};

class RecordFileEvents : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    void changed(const RecordFileChange& change) { emit recordFileChanged(change); }
    void switched(RecordKind kind, const std::string& path) {
        emit recordFileChanged(RecordFileChange{kind, path, true, std::nullopt});
    }

  signals:
    void recordFileChanged(const tnx::RecordFileChange& change);
};

}  // namespace tnx
