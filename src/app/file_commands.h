#pragma once
// The six file commands of the Setup menu: switch to another current gun, load or test file
// (existing or not yet existing), or create a new, empty one and switch to it. The flow is the
// library's (ChooseCurrentFile, CreateNewFile); a switch is announced as a record file change,
// which the windows that show the current files follow.

#include <string>

#include "library/record_kind.h"

namespace tnx {

struct AppContext;

class FileCommands {
  public:
    explicit FileCommands(AppContext& ctx) : ctx_(ctx) {}

    void Currentgunfile1Click() { chooseCurrent(RecordKind::Gun); }
    void Crrentloadfile1Click() { chooseCurrent(RecordKind::Load); }
    void Currenttestfile1Click() { chooseCurrent(RecordKind::Test); }
    void Newgunfile1Click() { createNew(RecordKind::Gun); }
    void Newloadfile1Click() { createNew(RecordKind::Load); }
    void Newtestfile1Click() { createNew(RecordKind::Test); }

    void chooseCurrent(RecordKind kind);
    void createNew(RecordKind kind);

  private:
    std::string& currentPath(RecordKind kind);

    AppContext& ctx_;
};

}  // namespace tnx
