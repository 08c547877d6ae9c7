// tarnx: the main program. Brings up the main window over the program folder and runs the
// message loop; the window does the rest.

#include <QApplication>

#include "app/app_context.h"
#include "app/live_test_loop.h"
#include "app/main_window.h"
#include "core/clock.h"
#include "core/program_folder.h"
#include "utilities/qt_prompt.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnex"));

    tnx::SystemClock clock;
    clock.eventPump = [] { QCoreApplication::processEvents(); };
    tnx::QtPrompt prompt;
    tnx::AppContext ctx(tnx::LocateProgramFolder(), prompt, clock);

    tnx::MainWindow window(ctx);
    prompt.setOwner(&window);
    QObject::connect(&window, &tnx::MainWindow::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (window.startupFailed()) return app.exec();  // the abort timer closes the window
    window.setTestLoop(std::make_unique<tnx::LiveTestLoop>(window, ctx));
    window.show();
    return app.exec();
}
