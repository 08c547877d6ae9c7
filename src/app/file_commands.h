#pragma once
// The six file commands of the Setup menu: switch to another current gun, load or test file
// (existing or not yet existing), or create a new, empty one and switch to it.

#include <string>

#include "library/record_kind.h"

namespace tnx {

struct AppContext;
class MainWindow;

inline constexpr const char* kRecordFileFilter = "Tarnex files (*.tnx)|*.tnx|all files (*.*)|*.*";

class FileCommands {
  public:
    FileCommands(AppContext& ctx, MainWindow& window) : ctx_(ctx), win_(window) {}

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
    MainWindow& win_;
};

}  // namespace tnx
