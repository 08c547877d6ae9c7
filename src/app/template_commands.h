#pragma once
// "&Load" and "&Save" of the gun and load panels of the parameter page: a template is read from
// the gun or load file into the panel, or the panel is stored as a template.

#include <string>

namespace tnx {

struct AppContext;
class MainWindow;

class TemplateCommands {
  public:
    TemplateCommands(AppContext& ctx, MainWindow& window) : ctx_(ctx), win_(window) {}

    // Act on the panel whose button was pressed last.
    void pmLoadClick();
    void pmSaveClick();

    void loadGun();
    void loadLoad();
    void saveGun();
    void saveLoad();

  private:
    AppContext& ctx_;
    MainWindow& win_;
};

}  // namespace tnx
