// pickdir REPORT | EXPORT: the folder tool that tarnx starts from its Setup menu.

#include <QApplication>
#include <string>
#include <vector>

#include "core/program_folder.h"
#include "pickdir/folder_tool_window.h"
#include "utilities/qt_prompt.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tnx::QtPrompt prompt;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    auto window = tnx::FolderToolWindow::Start(args, tnx::LocateProgramFolder(), prompt);
    if (!window) return 1;
    window->show();
    QObject::connect(window.get(), &QDialog::finished, &app, &QApplication::quit);
    return app.exec();
}
