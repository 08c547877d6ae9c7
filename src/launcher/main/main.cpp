// tarnx-launcher: the program the desktop menu starts. It checks that the link the settings choose
// can be used, starts tarnx and ends; when the link is not ready it says what is missing and
// offers to install the udev rule. With --pickdir REPORT|EXPORT it starts the folder tool in the
// same folder tarnx runs in, without a window of its own.

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "core/program_folder.h"
#include "launcher/launcher_flow.h"
#include "utilities/qt_prompt.h"

namespace {

QStringList toQt(const std::vector<std::string>& args) {
    QStringList out;
    for (const auto& a : args) out << QString::fromStdString(a);
    return out;
}

class QtProcessStarter : public tnx::ProcessStarter {
  public:
    bool startDetached(const std::string& program, const std::vector<std::string>& args,
                       const std::string& workingFolder, const std::string& home) override {
        QProcess p;
        p.setProgram(QString::fromStdString(program));
        p.setArguments(toQt(args));
        p.setWorkingDirectory(QString::fromStdString(workingFolder));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!home.empty()) env.insert(QStringLiteral("TARNX_HOME"), QString::fromStdString(home));
        p.setProcessEnvironment(env);
        return p.startDetached();
    }

    // The window stays responsive while the administrator answers pkexec's question.
    int run(const std::string& program, const std::vector<std::string>& args) override {
        QProcess p;
        QEventLoop loop;
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&p, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) loop.quit();
        });
        p.start(QString::fromStdString(program), toQt(args));
        if (p.state() != QProcess::NotRunning) loop.exec();
        if (p.error() == QProcess::FailedToStart || p.exitStatus() != QProcess::NormalExit)
            return -1;
        return p.exitCode();
    }

    std::string findProgram(const std::string& name) override {
        return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
    }
};

// TForm1: a white banner of 484 x 47 under the caption "Launch Korvel".
class LaunchWindow : public QDialog {
  public:
    explicit LaunchWindow(tnx::LauncherFlow& flow) : flow_(flow) {
        setObjectName(QStringLiteral("TForm1"));
        setWindowTitle(QStringLiteral("Launch Korvel"));
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        setFixedSize(484, 47);
        QFont f(QStringLiteral("Tahoma"));
        setFont(f);
        TimerClose.setInterval(50);
        TimerClose.setSingleShot(true);
        connect(&TimerClose, &QTimer::timeout, this, &QDialog::accept);
        if (flow_.Create()) TimerClose.start();
    }

    QTimer TimerClose;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0, 96, 0));
        p.drawText(rect().adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Tarnex"));
        f.setPixelSize(13);
        f.setBold(false);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(rect().adjusted(120, 0, -12, 0), Qt::AlignVCenter | Qt::AlignRight,
                   QStringLiteral("Machine Gun Chronograph and Target"));
    }

    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (flow_.activated()) return;
        // The activation step runs once the window is on screen, as the messages belong to it.
        QTimer::singleShot(0, this, [this] {
            flow_.Activate();
            TimerClose.start();
        });
    }

  private:
    tnx::LauncherFlow& flow_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnex Launcher"));
    tnx::QtPrompt prompt;
    QtProcessStarter processes;
    const std::string folder = tnx::LocateProgramFolder();
    tnx::LauncherFlow flow(tnx::CurrentSystem(folder), folder, processes, prompt,
                           [] { QApplication::beep(); });
    // tarnx-launcher --pickdir REPORT|EXPORT: the menu's folder-tool entries. The mode is handed
    // on as it is; the folder tool refuses anything but its two modes itself.
    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--pickdir"))
        return flow.StartFolderTool(args[2].toStdString()) ? 0 : 1;
    LaunchWindow window(flow);
    window.show();
    return app.exec();
}
