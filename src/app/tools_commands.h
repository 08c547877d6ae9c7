#pragma once
// The Tools menu of the main window ("Too&ls"): copy tests into the copy-to file, delete gun and
// load templates, groups and test templates, export reports and data, rename tests. Each item
// picks its records in the data browser and then changes them through the record gate, which
// checks them against the file under its lock; when another station changed the file meanwhile
// nothing is done and the list is shown again.

#include "app/app_context.h"
#include "app/record_picker.h"

class QAction;
class QMenu;

namespace tnx {

class SetupScreen;

class ToolsCommands {
  public:
    ToolsCommands(AppContext& ctx, SetupScreen& win);

    // Fills the Tools menu.
    void build(QMenu* menu);

    void Copytests1Click();
    void DelGunClick();
    void DelLoadClick();
    void DelTestClick();
    void DelTemplatesClick();
    void RenameTestsClick();

    QAction* Copytests1 = nullptr;
    QMenu* Delete1 = nullptr;
    QAction* DelGun = nullptr;
    QAction* DelLoad = nullptr;
    QAction* DelTest = nullptr;
    QAction* DelTemplates = nullptr;
    QAction* Exportreports1 = nullptr;  // connected by the report jobs
    QAction* RenameTests = nullptr;

  private:
    // Picks the records to delete and deletes them through the record gate; picks another
    // station changed meanwhile are listed again.
    void deletePicked(BrowseMode mode, bool templates);

    AppContext& ctx_;
    SetupScreen& win_;
};

}  // namespace tnx
