// tarnx-cli's record-file commands, run as a separate program on the fixtures.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "core/date_time.h"
#include "library/library_fixture.h"
#include "support/test_paths.h"

namespace tnx::testing {
namespace {

const std::string kProgram = tnx::test::ProgramDir() + "/tarnx-cli";
const std::string kData = tnx::test::TestDataDir() + "/library/";

// Holds one finished run of the program; code stays -1 when the child did not exit normally, for
// example when a signal ended it.
struct CliRun {
    int code = -1;
    std::string out, err;
};

// Reads the whole file as bytes; a file that cannot be opened yields an empty string, which the
// tests compare against like any other output.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Starts tarnx-cli with `args` (after the program's name), its output and errors going to the
// files named.
pid_t SpawnCli(std::vector<std::string> args, const std::string& outPath,
               const std::string& errPath) {
    // Puts the program's path in front as argv[0], since callers pass only the arguments that come
    // after the name.
    args.insert(args.begin(), kProgram);
    // The parent returns the pid at once without waiting, so every caller must reap the child with
    // waitpid, as cli() and the killed-delete test do.
    pid_t pid = ::fork();
    if (pid == 0) {
        // O_TRUNC matters because every cli() call reuses the same stdout and stderr files in the
        // scratch folder; without it, a short run's output would keep the tail of an earlier,
        // longer one.
        int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        // execv wants a null-terminated array of char*; the pointers come from `args`, which stays
        // alive in the child until exec replaces it. If exec fails, the child leaves through
        // _exit(127), skipping the parent's cleanup, and the test sees exit code 127.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(kProgram.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// Adds to LibraryTest two helpers: running the program to completion and making writable copies of
// the shared fixtures in the scratch folder.
class CliTest : public LibraryTest {
  protected:
    // Runs synchronously: it spawns the program, blocks until it ends, and only then reads both
    // output files, so nothing is read while the child is still writing.
    CliRun cli(std::vector<std::string> args) {
        const std::string outPath = dir.file("stdout"), errPath = dir.file("stderr");
        const pid_t pid = SpawnCli(std::move(args), outPath, errPath);
        int status = 0;
        ::waitpid(pid, &status, 0);
        CliRun r;
        // The exit status is used only after a normal exit; a child that died by a signal reports
        // -1.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(outPath);
        r.err = slurp(errPath);
        return r;
    }

    // A writable copy of a fixture in the scratch folder.
    std::string copyOf(const std::string& fixture) {
        // Commands that write must work on this copy, never on kData, or later tests would see a
        // changed fixture. overwrite_existing lets a second copyOf of the same fixture reset it.
        std::string p = dir.file(fixture);
        fs::copy_file(kData + fixture, p, fs::copy_options::overwrite_existing);
        return p;
    }
};

// Compares stdout byte for byte with a golden file; the cases show that --json is accepted either
// before or after the path.
TEST_F(CliTest, ListPrintsEachKindOfFile) {
    struct Case {
        std::vector<std::string> args;
        const char* golden;
    } cases[] = {
        {{"list", kData + "tests.tnx"}, "list_tests.txt"},
        {{"list", kData + "tests.tnx", "--json"}, "list_tests.json"},
        {{"list", "--json", kData + "guns.tnx"}, "list_guns.json"},
        {{"list", kData + "loads.tnx"}, "list_loads.txt"},
    };
    for (const auto& c : cases) {
        CliRun r = cli(c.args);
        // Prints stderr beside the golden name when the exit code is not 0.
        EXPECT_EQ(r.code, 0) << c.golden << r.err;
        EXPECT_EQ(r.out, slurp(kData + c.golden)) << c.golden;
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CliTest, ListRefusesWhatIsNoRecordFile) {
    CliRun r = cli({"list", kData + "foreign.bin"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tarnx-cli: <<< Not a valid test file >>>\n\n" + kData + "foreign.bin\n");
    EXPECT_EQ(r.out, "");
    // A path in the scratch folder that is never created, so the missing-file message is checked.
    r = cli({"list", dir.file("none.tnx")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tarnx-cli: Test file empty or missing:  " + dir.file("none.tnx") + "\n");
    // No path at all is a usage error, exit code 2, unlike the code 1 for a file that cannot be
    // listed.
    EXPECT_EQ(cli({"list"}).code, 2);

    // A file whose records are all deleted lists nothing.
    ASSERT_TRUE(files.WriteGunRecord(gunFile, 0, makeGun("x")));
    // Marks the only gun record deleted, so the file exists but holds no active record.
    setDeleted(gunFile, 1, 7, 205);
    r = cli({"list", gunFile, "--json"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "[]\n");
}

// Every browser listing can be reproduced from a shell: the same selection, searches and sorts.
TEST_F(CliTest, ListTakesTheBrowserChoices) {
    // Appended in this order, so the records are numbered 1 to 4. Group 0 (alpha) is the one
    // template, and the dates put records 2 and 3 on the same day as `from`.
    struct Rec {
        const char* name;
        int group;
        DateTime date;
        const char* gun;
    } recs[] = {{"beta", 10, 45000.2, "M2"},
                {"Beta", 2, 45001.9, " m2"},
                {"alpha", 0, 45001.1, "M60"},
                {"Alpha", 1, 45002.5, "M2 HB"}};
    for (const Rec& r : recs) {
        auto t = makeTest(r.name, r.group);
        t->TestDate = r.date;
        t->Gun.GunName = r.gun;
        ASSERT_TRUE(files.WriteTestRecord(testFile, 0, *t));
    }
    // Keeps only the YYYY-MM-DD part, the form the --from and --to options accept.
    const std::string from = IsoDateTime(45001).substr(0, 10);
    struct Case {
        std::vector<std::string> options;
        std::string numbers;
    } cases[] = {
        {{}, "1 2 3 4"},
        {{"--groups"}, "1 2 4"},
        {{"--templates"}, "3"},
        {{"--sort", "name"}, "3 4 2 1"},
        {{"--sort", "date", "--groups"}, "1 2 4"},
        {{"--gun", "M2 "}, "1 2"},
        {{"--from", from, "--to", from}, "2 3"},
        {{"--from", from, "--sort", "name", "--groups"}, "4 2"},
        {{"--load", "nothing"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"list", testFile, "--json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun r = cli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        std::string numbers;
        // Picks the RecordNo values out by text search instead of parsing JSON, so they come in
        // printed order. Each value runs from just after the key up to the next comma.
        for (size_t at = 0; (at = r.out.find("\"RecordNo\": ", at)) != std::string::npos;) {
            // 12 is the length of the text `"RecordNo": ` searched for.
            at += 12;
            numbers += (numbers.empty() ? "" : " ") + r.out.substr(at, r.out.find(',', at) - at);
        }
        EXPECT_EQ(numbers, c.numbers) << ::testing::PrintToString(c.options);
    }
    // Each of these must be refused as a usage error: --templates with --groups, a calendar date
    // that does not exist, a value that is not a date, an unknown sort key, and --gun with no
    // value.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--templates", "--groups"},
                                                {"--from", "2024-02-30"},
                                                {"--to", "yesterday"},
                                                {"--sort", "size"},
                                                {"--gun"}}) {
        std::vector<std::string> args = {"list", testFile};
        args.insert(args.end(), bad.begin(), bad.end());
        EXPECT_EQ(cli(args).code, 2) << ::testing::PrintToString(bad);
    }
    ASSERT_TRUE(files.WriteGunRecord(gunFile, 0, makeGun("x")));
    // On a gun file, --gun is a usage error, while --sort name is still accepted.
    EXPECT_EQ(cli({"list", gunFile, "--gun", "x"}).code, 2);
    EXPECT_EQ(cli({"list", gunFile, "--sort", "name"}).code, 0);
}

// A mistyped option is named after the usage line; options the command knows are not.
TEST_F(CliTest, AnUnknownOptionIsNamed) {
    // Only '--jsn' is unknown; '--sort' at the end lacks its value, but the check at 277 shows it
    // is not reported as unknown.
    CliRun r = cli({"list", kData + "tests.tnx", "--jsn", "--sort"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("tarnx-cli list: unknown option '--jsn'"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("'--sort'"), std::string::npos) << r.err;
    r = cli({"show", kData + "tests.tnx", "range 3", "1", "--metrics"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("unknown option '--metrics'"), std::string::npos) << r.err;
}

TEST_F(CliTest, NextGroup) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {{"range 3", "2\n"}, {" Test € ", "5\n"}, {"Old", "1\n"}, {"new", "1\n"}};
    for (const auto& c : cases) {
        CliRun r = cli({"next-group", kData + "tests.tnx", c.name});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, c.expected) << c.name;
    }
    // A test file yet to be made starts at group 1; a file of another kind is no test file, and
    // no number is given for it.
    EXPECT_EQ(cli({"next-group", dir.file("new.tnx"), "Lot 7"}).out, "1\n");
    const std::string foreign = dir.file("report.tnx");
    // A file of another kind that starts with a PDF header and is padded with filler bytes.
    std::ofstream(foreign) << "%PDF-1.4\n" << std::string(2000, 'x');
    // Shadows the fixture's gunFile with a file named in the scratch folder.
    const std::string gunFile = dir.file("GunData.tnx");
    ASSERT_TRUE(files.WriteGunRecord(gunFile, 0, makeGun("x")));
    // Both files are refused with code 1, print no number on stdout, and explain on stderr.
    for (const std::string& path : {foreign, gunFile}) {
        CliRun r = cli({"next-group", path, "Lot 7"});
        EXPECT_EQ(r.code, 1) << path;
        EXPECT_EQ(r.out, "") << path;
        EXPECT_NE(r.err, "") << path;
    }
}

TEST_F(CliTest, DeleteCompactsAndRefusesBadNumbers) {
    const std::string path = copyOf("tests.tnx");
    const auto before = fileBytes(path);
    // Record 9 is not in the file, so the whole delete is refused, record 1 included; 315 checks
    // that the bytes are unchanged.
    CliRun r = cli({"delete", path, "1", "9"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tarnx-cli: the file does not hold record 9; nothing was deleted\n");
    // A record number that is not numeric is a usage error (2), not a failure (1).
    EXPECT_EQ(cli({"delete", path, "two"}).code, 2);
    EXPECT_EQ(fileBytes(path), before);

    r = cli({"delete", path, "1"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(activeTests(path),
              (std::vector<std::pair<std::string, int>>{{"Test €", 4}, {"RANGE 3 ", 1}}));
    // After deleting one of three records, the file is exactly two records long, so the removed
    // slot does not stay as a hole.
    EXPECT_EQ(RecordFiles::FileSizeOf(path), 2 * 40534);

    r = cli({"delete", copyOf("foreign.bin"), "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("<<< Not a valid test file >>>"), std::string::npos);
}

TEST_F(CliTest, DeleteThatCanDeleteNothingSaysWhyAndFails) {
    // A test file whose only record is cut short: the identifier is there, no whole record.
    auto head = bytesOf(*makeTest("Short", 1));
    head.resize(1000);
    const std::string shortFile = dir.file("short.tnx");
    writeBytes(shortFile, head);
    // A file past the 2 GB the record offsets reach (sparse: it takes no room).
    const std::string hugeFile = dir.file("huge.tnx");
    writeBytes(hugeFile, bytesOf(*makeTest("Huge", 1)));
    // The int64_t operand keeps the product from overflowing int; truncate only extends the size,
    // so the file stays sparse.
    ASSERT_EQ(::truncate(hugeFile.c_str(), int64_t{52990} * 40534), 0);
    struct Case {
        std::string path;
        const char* why;
    } cases[] = {{shortFile, "the file holds no active record"},
                 {hugeFile, "the file could not be read to its end (Error Code: 3)"}};
    for (const auto& c : cases) {
        // Taken before the command runs, so 348 shows that the refused delete left the length as
        // it was.
        const int64_t size = RecordFiles::FileSizeOf(c.path);
        CliRun r = cli({"delete", c.path, "1"});
        EXPECT_EQ(r.code, 1) << c.path;
        EXPECT_EQ(r.err, "tarnx-cli: " + std::string(c.why) + "; nothing was deleted\n");
        EXPECT_EQ(RecordFiles::FileSizeOf(c.path), size);
    }
}

TEST_F(CliTest, RenameRefusesANameTheFileCannotHold) {
    const std::string path = copyOf("tests.tnx");
    const auto before = fileBytes(path);
    // The new name contains characters the test-name field cannot hold; the message must name the
    // first of them, and the file must stay byte for byte the same.
    CliRun r = cli({"rename", path, "range 3", "\u0442\u0435\u0441\u04421", "--option", "3"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("The character \"\u0442\" cannot be stored in a test name."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(CliTest, RenameWithOptionsAndConflicts) {
    const std::string path = copyOf("tests.tnx");
    // Renaming onto a name that already exists for a group in the file is refused with code 1.
    CliRun r = cli({"rename", path, "range 3", "Test €", "--option", "2"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "tarnx-cli: Sorry, the new name for at least one group number already exists.\n");
    // Option 0 without --group and an option value of 4 are both usage errors.
    EXPECT_EQ(cli({"rename", path, "a", "b", "--option", "0"}).code, 2);  // needs --group
    EXPECT_EQ(cli({"rename", path, "a", "b", "--option", "4"}).code, 2);

    // With option 0 and --group 1, only the group 1 record is renamed; the group 0 "Range 3" keeps
    // its name.
    r = cli({"rename", path, "range 3", "Range 4", "--option", "0", "--group", "1"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Renaming completed\n");
    EXPECT_EQ(activeTests(path), (std::vector<std::pair<std::string, int>>{
                                     {"Range 3", 0}, {"Range 4", 1}, {"Test €", 4}}));
}

TEST_F(CliTest, CopyReplacesOrAppendsAndRefusesTheSourceFile) {
    const std::string to = dir.file("copy.tnx");
    // Record 2 is named twice: the output counts 3 of 3 copied, yet the target ends with two
    // records, because the second copy of the same name and group replaces the first instead of
    // being appended.
    CliRun r = cli({"copy", kData + "tests.tnx", to, "2", "4", "2"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "3 of 3 test records copied to:\n\n" + to + "\n");
    EXPECT_EQ(activeTests(to),
              (std::vector<std::pair<std::string, int>>{{"RANGE 3 ", 1}, {"Test €", 4}}));

    const std::string source = copyOf("tests.tnx");
    // Copying a file onto itself and copying into a gun file are refused, each with its own error
    // number.
    r = cli({"copy", source, source, "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Error No: 0010"), std::string::npos);
    r = cli({"copy", source, kData + "guns.tnx", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Error No: 0011"), std::string::npos);
    // A record number the file does not hold refuses the copy before anything is copied.
    const auto copied = fileBytes(to);
    r = cli({"copy", source, to, "1", "9"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tarnx-cli: the file does not hold record 9; nothing was copied\n");
    EXPECT_EQ(fileBytes(to), copied);
}

TEST_F(CliTest, AnotherProgramReadingRefusesTheDelete) {
    const std::string path = copyOf("tests.tnx");
    const auto before = fileBytes(path);
    int err = 0;
    // The test keeps a read lock for the rest of the test. A list can still run beside it, while a
    // delete fails after its retries and leaves the bytes unchanged.
    LockedFile reader = LockedFile::tryOpen(path, OpenMode::Read, err);
    ASSERT_TRUE(reader.isOpen());
    // The program's list reads beside us; its delete gives up after its retries.
    EXPECT_EQ(cli({"list", path}).code, 0);
    CliRun r = cli({"delete", path, "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Unable to open file " + path + "\nError No: 0029"), std::string::npos);
    EXPECT_NE(r.err.find("Error No: 0035"), std::string::npos);
    EXPECT_EQ(fileBytes(path), before);
}

// A copy-to file another program is writing is said to be in use, not to be a foreign file
// (Error No 0011), and is left as it was.
TEST_F(CliTest, ACopyToFileAnotherProgramWritesIsReportedAsLocked) {
    const std::string to = copyOf("tests.tnx");
    const auto before = fileBytes(to);
    int err = 0;
    // A write lock held by the test is reported as the file being in use, not with the
    // foreign-file error number checked at 432.
    LockedFile writer = LockedFile::tryOpen(to, OpenMode::Write, err);
    ASSERT_TRUE(writer.isOpen());
    CliRun r = cli({"copy", kData + "tests.tnx", to, "2"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("tarnx-cli: The \"copy to\" file is in use by another program.\n\n"
                         "Nothing was copied.  Try again when it is free:\n" +
                         to),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("0011"), std::string::npos) << r.err;
    // The lock is released before the bytes are read back for comparison.
    writer.close();
    EXPECT_EQ(fileBytes(to), before);
}

// Two stations, one listing: a record number from a stale listing names whatever moved into
// that slot. --expect NAME:GROUP, as list --json prints it, refuses with 16 and changes nothing.
TEST_F(CliTest, ExpectRefusesRecordsAnotherStationChanged) {
    // The listing prints an Expect value of NAME:GROUP for each record; these cases feed --expect
    // back in.
    const std::string path = copyOf("tests.tnx");  // 1 "Range 3" 0, 2 "RANGE 3" 1, 4 "Test €" 4
    CliRun listed = cli({"list", path, "--json"});
    ASSERT_NE(listed.out.find("\"Expect\": \"RANGE 3:1\""), std::string::npos) << listed.out;
    const std::string to = dir.file("copy.tnx");
    struct Case {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"delete", path, "2", "--expect", "Test €:4"}, 16},
        {{"delete", path, "2", "4", "--expect", "range 3:1", "--expect", "Test €:1"}, 16},
        {{"copy", path, to, "4", "--expect", "RANGE 3:1"}, 16},
        {{"rename", path, "RANGE 3", "New", "--option", "0", "--group", "1", "--record", "2",
          "--expect", "Range 3:0"},
         16},
        {{"delete", path, "2", "--expect", "RANGE 3"}, 2},         // no group
        {{"delete", path, "2", "--expect", "RANGE 3:0x1"}, 2},     // not a decimal group
        {{"delete", path, "2", "4", "--expect", "RANGE 3:1"}, 2},  // one per record
        {{"rename", path, "RANGE 3", "New", "--option", "2", "--expect", "RANGE 3:1"}, 2},
    };
    // Every case, whether refused with 16 or with 2, must leave the source file byte for byte
    // unchanged.
    const auto before = fileBytes(path);
    for (const auto& c : cases) {
        CliRun r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(c.args) << r.err;
        if (c.code == 16) {
            EXPECT_NE(r.err.find("--expect"), std::string::npos) << r.err;
        }
        EXPECT_EQ(fileBytes(path), before) << ::testing::PrintToString(c.args);
    }
    // Even the refused copy must not have created the target file.
    EXPECT_EQ(RecordFiles::FileSizeOf(to), 0);  // never created

    // What the listing printed is what the records hold: each command acts.
    CliRun r = cli({"copy", path, to, "4", "--expect", "Test €:4"});
    EXPECT_EQ(r.code, 0) << r.err;
    r = cli({"rename", path, "RANGE 3", "Range 4", "--option", "0", "--group", "1", "--record", "2",
             "--expect", "range 3:1"});
    EXPECT_EQ(r.code, 0) << r.err;
    r = cli({"delete", path, "4", "--expect", "Test €:4"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(activeTests(path),
              (std::vector<std::pair<std::string, int>>{{"Range 3", 0}, {"Range 4", 1}}));
}

// "Beta" group 2 and "beta" group 2 in one file: the listed record is the one renamed.
TEST_F(CliTest, RenameTheListedRecordOfTwoThatMatch) {
    // Two records whose names differ only in case, in the same group; --record 2 chooses which one
    // of them is renamed.
    appendTests({{"Beta", 2}, {"beta", 2}});
    CliRun r = cli(
        {"rename", testFile, "beta", "Gamma", "--option", "0", "--group", "2", "--record", "2"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(activeTests(), (std::vector<std::pair<std::string, int>>{{"Beta", 2}, {"Gamma", 2}}));
}

// Arguments a script gets wrong are named; nothing is read in a form the user did not mean.
TEST_F(CliTest, BadArgumentsAreNamed) {
    const std::string tests = kData + "tests.tnx";
    struct Case {
        std::vector<std::string> args;
        int code;
        // Only a part of stderr is matched, so each message needs to contain just that text.
        const char* err;  // a part of the message
    } cases[] = {
        {{"show", tests, "RANGE 3", "0x1"}, 2, "not '0x1'"},
        {{"show", tests, "RANGE 3", "$1"}, 2, "not '$1'"},
        {{"show", tests, "RANGE 3", "x1"}, 2, "not 'x1'"},
        {{"export", tests, "RANGE 3", "0x1", "--xls", dir.file("x.xls")}, 2, "not '0x1'"},
        {{"list", tests, "--from", "2023-02-30"},
         2,
         "--from is not a date (YYYY-MM-DD): '2023-02-30'"},
        {{"list", tests, "--to", "15.3.2023"}, 2, "--to is not a date (YYYY-MM-DD): '15.3.2023'"},
        {{"list", tests, "--from", "2024-01-01", "--to", "2023-01-01"},
         2,
         "--from 2024-01-01 is after --to 2023-01-01"},
        {{"show", tests, "\u03a9\u03bc\u03ad\u03b3\u03b1", "1"},
         1,
         "cannot be stored in a test name"},
        {{"rename", copyOf("tests.tnx"), "RANGE 3", "Two\nlines", "--option", "2"},
         1,
         "line break"},
    };
    for (const auto& c : cases) {
        CliRun r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(c.args) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos)
            << ::testing::PrintToString(c.args) << r.err;
    }
}

// A deletion killed at any moment may leave a record twice (the copy in a hole and its
// original); the next command that writes the file removes the later one.
TEST_F(CliTest, AKilledDeleteLeavesNoRecordTwiceAfterTheNextWrite) {
    // Sixty records "T" with groups 1 to 60, so record n holds group n; the delete names the odd
    // records 1 to 29.
    std::vector<std::pair<std::string, int>> recs;
    for (int g = 1; g <= 60; ++g) recs.push_back({"T", g});
    appendTests(recs);
    const auto original = fileBytes(testFile);
    std::vector<std::string> args = {"delete", testFile};
    for (int n = 1; n <= 30; n += 2) args.push_back(std::to_string(n));
    // A fixed seed makes the kill delays the same on every run of the test.
    std::minstd_rand random(20261215);
    for (int run = 0; run < 12; ++run) {
        // Each run starts again from the untouched file, since the killed delete may have left it
        // in any state.
        writeBytes(testFile, original);
        const pid_t pid = SpawnCli(args, "/dev/null", "/dev/null");
        ::usleep(static_cast<useconds_t>(random() % 40000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The next writer: a rename of a test that is not there changes no name.
        cli({"rename", testFile, "None", "Other", "--option", "2"});
        std::map<std::pair<std::string, int>, int> times;
        for (const auto& t : activeTests()) ++times[t];
        // Even groups are never named in the delete, so each must be present exactly once. Odd
        // groups up to 29 may or may not be gone, depending on when the kill came.
        for (int g = 2; g <= 60; g += 2) EXPECT_EQ((times[{"T", g}]), 1) << "run " << run;
        // No name and group may appear more than once, whatever point the delete was killed at.
        for (const auto& [t, n] : times) EXPECT_EQ(n, 1) << t.second << " run " << run;
    }
}

}  // namespace
}  // namespace tnx::testing
