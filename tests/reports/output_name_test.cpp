/*
 * Checks how report file names are built and chosen, and how a report is written to disk.
 * GroupFileName turns any test name into one file name inside the given folder. ChooseOutputName
 * looks at what already stands at the wanted path and returns either a usable path or an empty
 * path with a reason. WriteOutputFile replaces a file only with complete content and clears
 * leftover temporary files.
 */
#include "reports/output_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <fstream>
#include <set>
#include <sstream>

#include "core/temp_folder.h"
#include "core/test_record.h"

namespace tnx {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Reads the whole file as raw bytes, so a test can check that content stayed exactly as written.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(OutputName, GroupFileNamesAreSafeForAnyTestName) {
    struct Case {
        const char* name;
        const char* suffix;
        const char* expected;
    };
    // The expected names show the pattern: outer blanks trimmed, inner blanks and control
    // characters turned into underscores, other unsafe characters turned into letters, and
    // non-ASCII letters kept.
    const Case cases[] = {
        {"A.B/C", ".pdf", "out/ADBSC Group 2.pdf"},
        {"  X  ", ".pdf", "out/X Group 2.pdf"},
        {"../../etc/passwd", ".pdf", "out/DDSDDSetcSpasswd Group 2.pdf"},
        {"a b*c\\d:e?f<g>h|i", " Raw.pdf", "out/a_bAcBdCeQfLgGhPi Group 2 Raw.pdf"},
        {"Тест 試験", ".xls", "out/Тест_試験 Group 2.xls"},
        {"line\nbreak\tand\x7f", ".pdf", "out/line_break_and_ Group 2.pdf"},
    };
    for (const Case& c : cases) {
        // The result is folder + cleaned name + " Group " + number + suffix.
        const std::string got = GroupFileName("out/", c.name, 2, c.suffix);
        EXPECT_EQ(got, c.expected) << c.name;
        // Whatever the name, the file lands in the folder it was meant for.
        EXPECT_EQ(fs::path(got).parent_path(), fs::path("out")) << c.name;
    }
}

// What stands at the wanted name -> the name written under each rule ("" = refused). Nothing on
// disk is removed or changed by the choice.
TEST(OutputName, WhatStandsAtTheNameDecidesTheNameWritten) {
    TempFolder dir;
    const fs::path folder = dir.path();
    std::ofstream(folder / "report.pdf") << "old report";
    fs::create_directories(folder / "folder.pdf" / "inside");
    // Asserted because the fifo case below needs a real fifo at this name.
    ASSERT_EQ(::mkfifo((folder / "fifo.pdf").c_str(), 0600), 0);
    fs::create_symlink(folder / "report.pdf", folder / "link.pdf");
    std::ofstream(folder / "victim.tnx") << "test records";
    // hard.pdf is the same file as victim.tnx under another name, so refusing it requires checking
    // the file itself, not only the name.
    fs::create_hard_link(folder / "victim.tnx", folder / "hard.pdf");
    fs::create_symlink(folder / "victim.tnx", folder / "soft.pdf");
    std::ofstream(folder / "tnxparam.ini") << "[Program Settings]\n";
    // A record file the run does not name is still told by its first record.
    std::string record(200, '\0');
    record[0] = 10;
    record.replace(1, 10, kTestRecordId);
    std::ofstream(folder / "other.tnx", std::ios::binary) << record;
    // The text given with each protected file is the reason quoted when a write to it is refused.
    ProtectedFiles keep;
    keep.add(folder / "victim.tnx", "the test file being reported");
    keep.add(folder / "tnxparam.ini", "the settings file");

    struct Case {
        const char* wanted;
        const char* numbered;  // under NameRule::Numbered
        const char* exact;     // under NameRule::Exact
        const char* reason;    // part of the reason when refused
    } cases[] = {
        {"new.pdf", "new.pdf", "new.pdf", ""},
        {"report.pdf", "report.pdf", "report.pdf", ""},  // replaced once the new one is complete
        {"folder.pdf", "folder_1.pdf", "", "it is a folder"},
        {"link.pdf", "link_1.pdf", "", "not a regular file"},
        {"fifo.pdf", "", "", "not a regular file"},
        {"victim.tnx", "", "", "the test file being reported"},
        {"hard.pdf", "", "", "the test file being reported"},
        {"soft.pdf", "", "", "the test file being reported"},
        {"tnxparam.ini", "", "", "the settings file"},
        {"other.tnx", "", "", "a record file"},
    };
    for (const Case& c : cases) {
        for (NameRule rule : {NameRule::Numbered, NameRule::Exact}) {
            const char* expected = rule == NameRule::Numbered ? c.numbered : c.exact;
            const OutputName got = ChooseOutputName(folder / c.wanted, rule, keep);
            // An empty expected name means refused, which shows up as an empty path.
            EXPECT_EQ(got.path, *expected ? folder / expected : fs::path()) << c.wanted;
            if (!*expected) {
                // Only part of the reason is checked, so the message may carry more words around
                // it.
                EXPECT_NE(got.reason.find(c.reason), std::string::npos) << got.reason;
            }
        }
    }
    // Choosing a name must leave every entry that was already there unchanged.
    EXPECT_EQ(Slurp(folder / "report.pdf"), "old report");
    EXPECT_TRUE(fs::exists(folder / "folder.pdf" / "inside"));
    EXPECT_TRUE(fs::is_fifo(folder / "fifo.pdf"));
    EXPECT_EQ(Slurp(folder / "victim.tnx"), "test records");
}

TEST(OutputName, NoNameWhenEveryCandidateIsHeld) {
    std::set<std::string> tried;
    // ChooseOutputName calls this for each candidate and takes a candidate only when it returns
    // true. Here only X_100.xls is accepted, and the search never reaches it.
    const auto held = [&](const fs::path& p) {
        tried.insert(p.filename().string());
        return p.filename() == "X_100.xls";  // never asked for
    };
    // Names that exist and may not be replaced: a viewer holding them on a shared folder.
    TempFolder dir;
    const fs::path folder = dir.path();
    std::ofstream(folder / "X.xls") << "held";
    for (int n = 1; n <= 99; ++n) std::ofstream(folder / ("X_" + std::to_string(n) + ".xls"));
    const OutputName none = ChooseOutputName(folder / "X.xls", NameRule::Numbered, {}, held);
    EXPECT_TRUE(none.path.empty());
    EXPECT_NE(none.reason.find("_1 to _99"), std::string::npos);
    // X.xls plus X_1 to X_99 makes 100 distinct names asked, so the numbered search stops after
    // _99.
    EXPECT_EQ(tried.size(), 100u);

    // Numbered walks X, X_1 to X_7 and takes X_8; Exact asks only about X.xls and gives up.
    const auto heldUpTo7 = [](const fs::path& p) { return p.filename() == "X_8.xls"; };
    EXPECT_EQ(ChooseOutputName(folder / "X.xls", NameRule::Numbered, {}, heldUpTo7).path,
              folder / "X_8.xls");
    EXPECT_TRUE(ChooseOutputName(folder / "X.xls", NameRule::Exact, {}, heldUpTo7).path.empty());
}

TEST(OutputName, WriteReplacesOnlyWithACompleteFileAndCleansUpAfterKilledRuns) {
    TempFolder dir;
    const fs::path folder = dir.path();
    std::ofstream(folder / "X Group 1.pdf") << "old";
    // A leftover temporary file from an earlier run; a successful write must remove it.
    std::ofstream(folder / ".tarnx-pdf-0000abcd.tmp") << "half a report of a killed run";
    const std::string bytes = "%PDF new";
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const WrittenFile ok = WriteOutputFile(folder / "X Group 1.pdf", {}, span, "report");
    EXPECT_EQ(ok.path, folder / "X Group 1.pdf") << ok.error;
    EXPECT_EQ(Slurp(folder / "X Group 1.pdf"), bytes);
    EXPECT_FALSE(fs::exists(folder / ".tarnx-pdf-0000abcd.tmp"));

    // Refused: the message names the file asked for and why.
    const WrittenFile gone = WriteOutputFile(folder / "gone" / "r.pdf", {}, span, "report");
    EXPECT_TRUE(gone.path.empty());
    EXPECT_EQ(gone.error, "The report could not be saved as " +
                              (folder / "gone" / "r.pdf").string() +
                              ":\r\nNo such file or directory.");
}

}  // namespace
}  // namespace tnx
