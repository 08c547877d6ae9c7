#include "reports/output_name.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <set>

namespace tnx {
namespace {

namespace fs = std::filesystem;

TEST(OutputName, GroupFileNamesAreSafeForAnyTestName) {
    struct Case {
        const char* name;
        const char* suffix;
        const char* expected;
    };
    const Case cases[] = {
        {"A.B/C", ".pdf", "out/ADBSC Group 2.pdf"},
        {"  X  ", ".pdf", "out/X Group 2.pdf"},
        {"../../etc/passwd", ".pdf", "out/DDSDDSetcSpasswd Group 2.pdf"},
        {"a b*c\\d:e?f<g>h|i", " Raw.pdf", "out/a_bAcBdCeQfLgGhPi Group 2 Raw.pdf"},
        {"Тест 試験", ".xls", "out/Тест_試験 Group 2.xls"},
        {"line\nbreak\tand\x7f", ".pdf", "out/line_break_and_ Group 2.pdf"},
    };
    for (const Case& c : cases) {
        const std::string got = GroupFileName("out/", c.name, 2, c.suffix);
        EXPECT_EQ(got, c.expected) << c.name;
        // Whatever the name, the file lands in the folder it was meant for.
        EXPECT_EQ(fs::path(got).parent_path(), fs::path("out")) << c.name;
    }
}

TEST(OutputName, NameIsFreedWhenTheOldFileCanBeRemoved) {
    QTemporaryDir dir;
    const fs::path wanted = fs::path(dir.path().toStdString()) / "X Group 1.pdf";
    std::ofstream(wanted) << "old report";
    EXPECT_EQ(UniqueOutputName(wanted), wanted);
    EXPECT_FALSE(fs::exists(wanted));
}

TEST(OutputName, FileThatCannotBeRemovedGetsTheNextNumberedName) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // A folder of the report's name cannot be removed as a file, as a PDF open on a shared folder
    // cannot; the one after it is an old numbered report that can go.
    fs::create_directory(folder / "X Group 1.pdf");
    std::ofstream(folder / "X Group 1.pdf" / "inside") << "keep";
    std::ofstream(folder / "X Group 1_1.pdf") << "old";
    EXPECT_EQ(UniqueOutputName(folder / "X Group 1.pdf"), folder / "X Group 1_1.pdf");
    EXPECT_TRUE(fs::exists(folder / "X Group 1.pdf" / "inside"));
    EXPECT_FALSE(fs::exists(folder / "X Group 1_1.pdf"));
}

TEST(OutputName, NoNameWhenEveryCandidateIsHeld) {
    std::set<std::string> tried;
    const auto held = [&](const fs::path& p) {
        tried.insert(p.filename().string());
        return p.filename() == "X_100.xls";  // never asked for
    };
    EXPECT_EQ(UniqueOutputName("/f/X.xls", held), std::nullopt);
    EXPECT_EQ(tried.size(), 100u);
    EXPECT_TRUE(tried.count("X.xls") && tried.count("X_1.xls") && tried.count("X_99.xls"));

    const auto heldUpTo7 = [](const fs::path& p) { return p.filename() == "X_8.xls"; };
    EXPECT_EQ(UniqueOutputName("/f/X.xls", heldUpTo7), fs::path("/f/X_8.xls"));
}

}  // namespace
}  // namespace tnx
