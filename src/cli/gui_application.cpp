/*
 * Creates one process-wide QGuiApplication when none exists, using the offscreen platform unless
 * QT_QPA_PLATFORM is set.
 */
#include "cli/gui_application.h"

#include <QGuiApplication>

namespace tnx::cli {

void EnsureGuiApplication() {
    if (QGuiApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tarnx-cli";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

}  // namespace tnx::cli
