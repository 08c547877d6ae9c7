// tarnx-cli export and job in the formats beside the .xls, run as the built program on the
// stored group laid out independently of the program (tests/data/compute/make_group.py).

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "reports/cli_run.h"

namespace tnx {
namespace {

namespace fs = std::filesystem;

// Every test reads the same stored group file.
const QString& kGroupFile = test::kCliGroupFile;

// Each test gets a prepared home folder and an empty output folder inside its own temporary
// folder. Cli runs the built program with that home, and written() returns the output folder's
// file names sorted.
class CliExportFormats : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = dir_.path() + "/home";
        out_ = dir_.path() + "/out";
        test::MakeCliHome(home_.toStdString());
        QDir().mkpath(out_);
    }
    using Run = test::CliRun;
    Run Cli(const QStringList& args) { return test::RunCli(home_, args); }
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out_.toStdString()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    QTemporaryDir dir_;
    QString home_, out_;
};

// CSV export writes two files, the shot data and a setup file, while XLSX writes one. The test
// name's space becomes an underscore in file names. The program prints the data file's path, and
// the first CSV line is the column header.
TEST_F(CliExportFormats, ExportWritesTheChosenFormatIntoAFolder) {
    const Run csv = Cli({"export", kGroupFile, "Lot 7", "1", "--csv", out_});
    ASSERT_EQ(csv.code, 0) << csv.err;
    const Run xlsx = Cli({"export", kGroupFile, "Lot 7", "1", "--xlsx", out_});
    ASSERT_EQ(xlsx.code, 0) << xlsx.err;
    EXPECT_EQ(written(), (std::vector<std::string>{"Lot_7 Group 1 setup.csv", "Lot_7 Group 1.csv",
                                                   "Lot_7 Group 1.xlsx"}));
    EXPECT_EQ(csv.out, out_.toStdString() + "/Lot_7 Group 1.csv\n");
    std::ifstream in(out_.toStdString() + "/Lot_7 Group 1.csv");
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header,
              "Rnd,Omit,MuzzleTime,MuzzleROF,TargetTime,TargetROF,Horz,Vert,group,distance,aim.x,"
              "aim.y,point.x,point.y,velocity");
}

// Two formats, no format, or an unsupported one each end with exit code 2 and the export usage
// text. None of them writes a file.
TEST_F(CliExportFormats, ExportTakesExactlyOneFormat) {
    for (const QStringList& args : {QStringList{"--csv", "a.csv", "--xls", "b.xls"}, QStringList{},
                                    QStringList{"--pdf", "a"}}) {
        const Run r = Cli(QStringList{"export", kGroupFile, "Lot 7", "1"} + args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_NE(r.err.find("Usage: tarnx-cli export"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(written().empty());
}

// A job writes every format in its --formats list, with CSV again adding the setup file. One
// unknown name in the list ends the job with code 2 and an error naming that format.
TEST_F(CliExportFormats, JobWritesEveryListedFormat) {
    const Run r =
        Cli({"job", kGroupFile, "Lot 7:1", "--xls-dir", out_, "--formats", "xlsx,csv,xls"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(written(), (std::vector<std::string>{"Lot_7 Group 1 setup.csv", "Lot_7 Group 1.csv",
                                                   "Lot_7 Group 1.xls", "Lot_7 Group 1.xlsx"}));
    const Run bad = Cli({"job", kGroupFile, "Lot 7:1", "--xls-dir", out_, "--formats", "xls,ods"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("not 'ods'"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace tnx
