// tarnx-cli report, run as the built program on the stored group laid out independently of the
// program (tests/data/compute/make_group.py), read back with poppler.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "reports/cli_run.h"
#include "reports/pdf_reader.h"

namespace tnx {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
const QString& kGroupFile = test::kCliGroupFile;

// Home lives under the temporary folder, and out() names files directly in that folder beside it.
// Report() puts "report" before the arguments.
class CliReport : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = dir_.path().toStdString() + "/home";
        test::MakeCliHome(home_);
    }

    using Run = CliRun;
    Run Report(const QStringList& args) {
        return test::RunCli(QString::fromStdString(home_), QStringList{"report"} + args);
    }
    QString out(const char* name) const { return dir_.path() + "/" + name; }

    QTemporaryDir dir_;
    std::string home_;
};

// The PDF Title comes from the test name and group. The --title text appears only in the first
// page's body. --paper a4 gives A4 pages. The summary is given the same group twice in different
// case and counts it as two tests.
TEST_F(CliReport, StandardRawAndSummaryReports) {
    const Run standard = Report({kGroupFile, "Lot 7", "1", "--pdf", out("lot7.pdf"), "--title",
                                 "Range 3 acceptance", "--paper", "a4"});
    ASSERT_EQ(standard.code, 0) << standard.err;
    const std::string pdf = out("lot7.pdf").toStdString();
    EXPECT_EQ(test::PdfInfo(pdf, "Pages"), "2");
    EXPECT_NE(test::PdfInfo(pdf, "Page size").find("(A4)"), std::string::npos);
    EXPECT_EQ(test::PdfInfo(pdf, "Title"), "Lot 7 Group 1");
    const std::string p1 = test::PageText(pdf, 1);
    EXPECT_NE(p1.find("Range 3 acceptance"), std::string::npos);
    const std::string p2 = test::PageText(pdf, 2);
    EXPECT_NE(p2.find("TARNEX SHOT DATA"), std::string::npos);
    EXPECT_NE(p2.find("Page 2 of 2"), std::string::npos);
    EXPECT_NE(p2.find("----"), std::string::npos);  // the shots with silent microphones

    const Run raw = Report({kGroupFile, "Lot 7", "1", "--pdf", out("raw.pdf"), "--raw"});
    ASSERT_EQ(raw.code, 0) << raw.err;
    EXPECT_NE(test::PageText(out("raw.pdf").toStdString(), 1).find("RAW TIME DATA"),
              std::string::npos);

    const Run summary =
        Report({kGroupFile, "--summary", "Lot 7:1", "lot 7:1", "--pdf", out("summary.pdf")});
    ASSERT_EQ(summary.code, 0) << summary.err;
    const std::string s = test::PageText(out("summary.pdf").toStdString(), 1);
    EXPECT_NE(s.find("2 Tests Included in Summary"), std::string::npos);
    EXPECT_NE(s.find("Muzzle Vel12"), std::string::npos);
}

// Usage errors end with code 2, while a missing group or an unsavable path ends with code 1. Each
// case's message must appear in the error output, and x.pdf must never exist afterwards.
TEST_F(CliReport, BadInputWritesNothing) {
    struct Case {
        QStringList args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{kGroupFile, "Lot 7", "1"}, 2, "Usage: tarnx-cli report"},
        {{kGroupFile, "Lot 7", "1", "--pdf", out("x.pdf"), "--paper", "legal"}, 2, "Usage"},
        {{kGroupFile, "Lot 7", "9", "--pdf", out("x.pdf")}, 1, "no group 9 of test 'Lot 7'"},
        {{kGroupFile, "--summary", "Lot 7", "--pdf", out("x.pdf")}, 2, "is not NAME:GROUP"},
        {{kGroupFile, "Lot 7", "1", "--pdf", out("no/such/folder/x.pdf")},
         1,
         "could not be saved as "},
    };
    for (const Case& c : cases) {
        const Run r = Report(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(out("x.pdf").toStdString()));

    // Without its logo the job ends before anything is written.
    fs::remove(home_ + "/BWLogo.bmp");
    const Run r = Report({kGroupFile, "Lot 7", "1", "--pdf", out("x.pdf")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("<<< REPORT ABORTED >>>"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Logo file missing: " + home_ + "/BWLogo.bmp"), std::string::npos);
    EXPECT_FALSE(fs::exists(out("x.pdf").toStdString()));
    // Nothing half-written was left beside it either.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dir_.path().toStdString()), fs::directory_iterator{}),
        1);
}

}  // namespace
}  // namespace tnx
