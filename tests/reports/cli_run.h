#pragma once
// tarnx-cli run as the built program, the way a script runs it, for the tests of its commands.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

#include "support/test_paths.h"

namespace tnx::test {

// The stored group laid out independently of the program (tests/data/compute/make_group.py).
inline const QString kCliGroupFile =
    QString::fromStdString(tnx::test::TestDataDir() + "/compute/group.tnx");

struct CliRun {
    int code;
    std::string out, err;
};

// A program folder of its own: the shipped logos and units, no settings file (the defaults apply).
inline void MakeCliHome(const std::string& home) {
    std::filesystem::create_directories(home);
    for (const char* f : {"ClrLogo.bmp", "BWLogo.bmp", "tnxsysunits.ini"})
        std::filesystem::copy_file(tnx::test::DataDir() + "/" + f, home + "/" + f);
}

// Runs tarnx-cli with that program folder, the C locale and no display.
inline CliRun RunCli(const QString& home, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARNX_HOME", home);
    env.insert("LC_ALL", "C");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(tnx::test::ProgramDir() + "/tarnx-cli"), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

}  // namespace tnx::test
