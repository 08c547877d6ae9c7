// tarnx-cli show, run as the built program on a stored group laid out independently of the
// program (tests/data/compute/make_group.py).

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_paths.h"

namespace tnx {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = tnx::test::ProgramDir() + "/tarnx-cli";
const std::string kData = tnx::test::TestDataDir() + "/compute/";

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class CliShow : public ::testing::Test {
  protected:
    // A program folder of its own: no settings file (so the defaults apply), the shipped units.
    void SetUp() override {
        // mkdtemp fills in the XXXXXX of the writable buffer in place, so each test gets a fresh
        // folder and settings written by one test never reach another.
        std::string tmpl = (fs::temp_directory_path() / "tarnx-show-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(tmpl.data()));
        home_ = tmpl;
        // With TARNX_HOME pointing here, the program finds its units file in this folder, while
        // the absent settings file leaves every setting at its default.
        fs::copy_file(tnx::test::DataDir() + "/tnxsysunits.ini", home_ / "tnxsysunits.ini");
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(home_, ec);
    }

    struct Run {
        int code;
        std::string out, err;
    };
    // Runs the program through the shell: LC_ALL=C fixes the number format, stdout comes back
    // through the pipe and stderr goes to a file in the scratch folder. The caller must quote each
    // argument, since args is pasted into the command as it stands.
    Run Show(const std::string& args) {
        const std::string errPath = (home_ / "stderr").string();
        const std::string command = "LC_ALL=C TARNX_HOME='" + home_.string() + "' '" + kProgram +
                                    "' show " + args + " 2>'" + errPath + "'";
        // The code stays -1 when popen fails or the program ends without a normal exit.
        Run run{-1, {}, {}};
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
        // pclose waits for the program and returns its wait status, which has to be decoded before
        // it is an exit code.
        const int status = ::pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // stderr is read only after pclose, so the file is complete.
        run.err = Slurp(errPath);
        return run;
    }

    fs::path home_;
};

TEST_F(CliShow, PrintsTheShotTableAndSummaryAsTheTestingPageShowsThem) {
    const std::string file = "'" + kData + "group.tnx' ";
    // A test name that differs in case and carries extra spaces still selects Lot 7 and gives the
    // same text as the exact name.
    Run r = Show(file + "'  LOT 7 ' 1");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, Slurp(kData + "show_group1.txt"));
    r = Show(file + "'Lot 7' 1 --metric");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, Slurp(kData + "show_group1_metric.txt"));
    // Group 0 holds no shots, yet the program still exits with 0 and prints a message instead of a
    // table.
    r = Show(file + "'Lot 7' 0");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("This test doesn't contain any shot data."), std::string::npos);
}

TEST_F(CliShow, JsonGivesTheValuesUnroundedWithNullForMissingOnes) {
    const Run r = Show("'" + kData + "group.tnx' 'Lot 7' 1 --json");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string& j = r.out;
    // The speed of sound for the default reference air; no settings file exists here to change it.
    EXPECT_NE(j.find("\"SpeedOfSound\": 1120.27,"), std::string::npos);
    EXPECT_NE(j.find("{\"Shot\": 1, \"Computed\": true, \"MuzzleTime\": 0, \"MuzzleROF\": null"),
              std::string::npos);
    EXPECT_NE(j.find("\"Horz\": 1.502"), std::string::npos);  // unrounded
    EXPECT_NE(j.find("\"Errors\": [4, 23]}"), std::string::npos);
    EXPECT_NE(j.find("\"Horz\": null, \"Vert\": null, \"Omit\": false, \"Errors\": [15]}"),
              std::string::npos);
    EXPECT_NE(j.find("\"Omit\": true"), std::string::npos);
    EXPECT_NE(j.find("\"Velocity\": null"), std::string::npos);
    EXPECT_NE(j.find("\"GroupStats\": {"), std::string::npos);
    EXPECT_NE(j.find("\"ES\": 10}"), std::string::npos);  // target rates 600 .. 590
}

// The text shows the figures only when asked, by the flag or by the summary's setting, so that
// the plain output stays as it was; the JSON always carries them, unrounded, null where absent.
TEST_F(CliShow, DispersionFiguresOnRequestInTextAndAlwaysInJson) {
    const std::string file = "'" + kData + "group.tnx' 'Lot 7' ";
    Run r = Show(file + "1 --metric --dispersion");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, Slurp(kData + "show_group1_dispersion_metric.txt"));

    // Writing the settings file now turns the figures on by setting alone, but only for the runs
    // that follow it in this test.
    std::ofstream(home_ / "tnxparam.ini") << "[Program Settings]\nShowDispersion=True\n";
    r = Show(file + "1");
    const std::string plain = Slurp(kData + "show_group1.txt");
    // The plain text must stay an exact prefix, with the dispersion section following it.
    EXPECT_EQ(r.out.substr(0, plain.size()), plain);
    EXPECT_NE(r.out.find("\nDispersion\nLocated Shots:        5\n"), std::string::npos) << r.out;

    r = Show(file + "1 --json");
    EXPECT_NE(r.out.find("\"Dispersion\": {\n      \"Shots\": 5,\n      \"Velocities\": 6,"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"Cep50\": 2.40309546068870"), std::string::npos);  // scipy: ...7054
    EXPECT_NE(r.out.find("\"RayleighSigmaCi90\": [1.58327232423488"), std::string::npos);
    // Without shots, every figure that depends on them comes out as null rather than being left
    // out of the JSON.
    r = Show(file + "0 --json");
    for (const char* absent : {"\"Center\": null", "\"Cep90\": null", "\"VelocitySdCi90\": null",
                               "\"Moa\": {\"GroupSize\": null, \"MeanRadius\": null"})
        EXPECT_NE(r.out.find(absent), std::string::npos) << absent;
}

TEST_F(CliShow, ReportsWhatItCannotShow) {
    struct Case {
        std::string args, message;
        int code;
    };
    // Exit code 1 marks data that cannot be found or read, and 2 marks arguments the program
    // cannot parse.
    const Case cases[] = {
        {"'" + kData + "group.tnx' 'Lot 7' 2", "no group 2 of test 'Lot 7'", 1},
        {"'" + kData + "group.tnx' 'Lot 8' 1", "no group 1 of test 'Lot 8'", 1},
        {"'" + kData + "make_group.py' 'Lot 7' 1", "<<< Not a valid test file >>>", 1},
        {"'" + kData + "missing.tnx' 'Lot 7' 1", "Test file empty or missing", 1},
        {"'" + kData + "group.tnx' 'Lot 7' one", "the group must be a number", 2},
        {"'" + kData + "group.tnx' 'Lot 7'", "Usage: tarnx-cli show", 2},
    };
    for (const Case& c : cases) {
        const Run r = Show(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        // Each failure writes its message only to stderr and nothing to stdout.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

}  // namespace
}  // namespace tnx
