#pragma once
// "&Load" and "&Save" of the gun and load panels of the parameter page: a template is read from
// the gun or load file into the panel, or the panel is stored as a template.

#include <string>

namespace tnx {

struct AppContext;
class RecordPicker;
class SetupPage;

class TemplateCommands {
  public:
    TemplateCommands(AppContext& ctx, SetupPage& page, RecordPicker& picker)
        : ctx_(ctx), page_(page), picker_(picker) {}

    // Act on the panel whose button was pressed last.
    void pmLoadClick();
    void pmSaveClick();

    void loadGun();
    void loadLoad();
    void saveGun();
    void saveLoad();

  private:
    AppContext& ctx_;
    SetupPage& page_;
    RecordPicker& picker_;
};

}  // namespace tnx
