/*
 * Checks the IniFile reader and writer. It parses text into sections and keys, answers
 * case-insensitive lookups, and offers typed reads of booleans, reals and integers. On writing it
 * changes only the lines it touches, and it saves back in the encoding and line ending it loaded.
 * Malformed input reads as empty, and a save replaces the file completely or not at all.
 */
#include "core/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <limits>

#include "core/temp_folder.h"

namespace tnx {
namespace {

using testing::TempFolder;

TEST(IniFile, LooksUpLikeTheProfileFunctions) {
    IniFile ini;
    // This traces the lookup rules. Key and value are trimmed, the first of two duplicate keys
    // wins, and a value is split at its first '='. Matching quotes are stripped while a lone quote
    // is kept. Comment lines and lines without '=' give no key. Text after ']' in a header is
    // ignored, and a repeated section is not read.
    ini.parse(
        "; comment=not a key\n"
        "[Program Settings]\n"
        "  TestFile  =  Data.tnx  \n"
        "testfile=second wins never\n"
        "Quoted=\"C:\\Tarnx\\\"\n"
        "Single='x'\n"
        "Half=\"x\n"
        "a line without equals sign\n"
        "Empty=\n"
        "Eq=a=b\n"
        "  [ other section ]  trailing\n"
        "Key=1\n"
        "[PROGRAM SETTINGS]\n"
        "Late=duplicate section is not read\n");
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"program settings", "TESTFILE", "Data.tnx"},
        {"Program Settings", "Quoted", "C:\\Tarnx\\"},
        {"Program Settings", "Single", "x"},
        {"Program Settings", "Half", "\"x"},
        {"Program Settings", "Empty", ""},
        {"Program Settings", "Eq", "a=b"},
        {"Program Settings", "a line without equals sign", std::nullopt},
        {"Program Settings", "; comment", std::nullopt},
        {"Program Settings", "Late", std::nullopt},
        {"Other Section", "key", "1"},
        {"Missing", "Key", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ini.value(c.section, c.key), c.value) << c.key;
    EXPECT_EQ(ini.readString("Missing", "Key", "fallback"), "fallback");
    // Sections keep the spelling of their first header. Keys are listed in file order, each only
    // once.
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Program Settings", "other section"}));
    EXPECT_EQ(ini.keys("program settings"),
              (std::vector<std::string>{"TestFile", "Quoted", "Single", "Half", "Empty", "Eq"}));
}

TEST(IniFile, TypedReadsFollowTheSettingsRules) {
    IniFile ini;
    ini.parse(
        "[S]\nYes=YES\nTrue=True\nlow=true\nOne=1\nNo=no\nBlank=\n"
        "Point=1.5\nComma=1,5\nCut= 2.5 ft\nWord=abc\nHuge=1e999\n"
        "Int=12\nHex=$1A\nIntReal=1.0\n");
    struct BoolCase {
        const char* key;
        bool fallback;
        bool expected;
    };
    // Only "yes" and "true" in any case read as true, so "1" and a blank value read false. Only a
    // missing key returns the fallback.
    for (auto c :
         {BoolCase{"Yes", false, true}, BoolCase{"True", false, true}, BoolCase{"low", false, true},
          BoolCase{"One", true, false}, BoolCase{"No", true, false}, BoolCase{"Blank", true, false},
          BoolCase{"Missing", true, true}, BoolCase{"Missing", false, false}})
        EXPECT_EQ(ini.readBool("S", c.key, c.fallback), c.expected) << c.key;

    struct RealCase {
        const char* key;
        char decimal;
        double expected;  // 9 = the fallback
    };
    // '.' is accepted whatever decimal mark is given, and ',' only when given. Trailing text after
    // the number is dropped. An overflowing value returns the fallback, shown here as 9.
    for (auto c :
         {RealCase{"Point", '.', 1.5}, RealCase{"Point", ',', 1.5}, RealCase{"Comma", '.', 9},
          RealCase{"Comma", ',', 1.5}, RealCase{"Cut", '.', 2.5}, RealCase{"Word", '.', 9},
          RealCase{"Huge", '.', 9}, RealCase{"Missing", ',', 9}})
        EXPECT_EQ(ini.readReal("S", c.key, 9, c.decimal), c.expected)
            << c.key << " with '" << c.decimal << "'";

    EXPECT_EQ(ini.readInt("S", "Int", -1), 12);
    // A '$' prefix reads hexadecimal, so 1A becomes 26. "1.0" is not an integer and returns the
    // fallback.
    EXPECT_EQ(ini.readInt("S", "Hex", -1), 26);
    EXPECT_EQ(ini.readInt("S", "IntReal", -1), -1);
    EXPECT_EQ(ini.readInt("S", "Missing", -1), -1);
}

TEST(IniFile, WritingKeepsEverythingItDoesNotTouch) {
    IniFile ini;
    ini.parse(
        "; settings made by hand\n"
        "[A]\n"
        "Keep=1\n"
        "Change=old\n"
        "loose line\n"
        "\n"
        "; about section B\n"
        "[Unknown]\n"
        "Whatever=x\n");
    // Section and key are matched regardless of case, and a replaced key takes the spelling of the
    // write. New keys go after the section's last key line, and a new section is appended after a
    // blank line.
    ini.writeString("a", "CHANGE", "new");
    ini.writeString("A", "Added", "2");
    // A CR LF inside a value is written as two spaces, so the value cannot split the line.
    ini.writeString("New Section", "K", "line\r\nbreak");
    ini.writeBool("A", "Flag", true);
    ini.writeReal("A", "Real", 2000);
    EXPECT_EQ(ini.serialize(),
              "; settings made by hand\n"
              "[A]\n"
              "Keep=1\n"
              "CHANGE=new\n"
              "Added=2\n"
              "Flag=True\n"
              "Real=2000.0000\n"
              "loose line\n"
              "\n"
              "; about section B\n"
              "[Unknown]\n"
              "Whatever=x\n"
              "\n"
              "[New Section]\n"
              "K=line  break\n");
    EXPECT_EQ(ini.value("New Section", "K"), "line  break");
}

// A file is written back in the encoding and line ending it was read with.
TEST(IniFile, WritesBackInTheFormItRead) {
    struct Case {
        const char* name;
        std::string bytes;    // as read
        std::string written;  // after setting Key2
        IniFile::Encoding encoding;
        bool crlf;
    };
    // Bytes that read as UTF-8 stay UTF-8, and other bytes are read as Windows-1252. A byte order
    // mark is kept. A file without a final line ending gets one, in the file's style, before the
    // appended key.
    const Case cases[] = {
        {"Windows-1252 with CR LF",
         "[U]\r\nLabelTemp=\xB0"
         "C\r\nKey2=x\r\n",
         "[U]\r\nLabelTemp=\xB0"
         "C\r\nKey2=\xB5s \xE9t\xE9\r\n",
         IniFile::Encoding::Cp1252, true},
        {"UTF-8 with LF",
         "[U]\nLabelTemp=\xC2\xB0"
         "C\nKey2=x\n",
         "[U]\nLabelTemp=\xC2\xB0"
         "C\nKey2=\xC2\xB5s \xC3\xA9t\xC3\xA9\n",
         IniFile::Encoding::Utf8, false},
        {"UTF-8 with a byte order mark and CR LF",
         "\xEF\xBB\xBF[U]\r\nLabelTemp=\xC2\xB0"
         "C",
         "\xEF\xBB\xBF[U]\r\nLabelTemp=\xC2\xB0"
         "C\r\nKey2=\xC2\xB5s \xC3\xA9t\xC3\xA9\r\n",
         IniFile::Encoding::Utf8, true},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("t.ini", c.bytes);
        IniFile ini;
        ASSERT_TRUE(ini.load(dir.file("t.ini")));
        EXPECT_EQ(ini.encoding(), c.encoding);
        EXPECT_EQ(ini.crlf(), c.crlf);
        EXPECT_EQ(ini.value("U", "LabelTemp"),
                  "\xC2\xB0"
                  "C");                                               // UTF-8 in memory
        ini.writeString("U", "Key2", "\xC2\xB5s \xC3\xA9t\xC3\xA9");  // "µs été"
        ASSERT_TRUE(ini.save(dir.file("t.ini")));
        EXPECT_EQ(dir.read("t.ini"), c.written);
    }
}

TEST(IniFile, MalformedFilesReadAsEmptyAndNeverBreak) {
    std::string binary;
    // The bytes come from a fixed formula, so the input is the same on every run.
    for (int i = 0; i < 512; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
    // These are truncated headers and keys, a key with an embedded NUL, bare CRs and empty names.
    // None of them may yield a TestFile value.
    const std::string inputs[] = {
        "",
        "[Program Settings",
        "[Program Settings]\nTestFi",
        "[Program Settings]\nTestFile",
        std::string("[Program Settings]\nTest\0File=x\n", 31),
        "\r\r\n\n\r",
        "=\n[]\n=\n[",
        binary,
    };
    for (const auto& in : inputs) {
        IniFile ini;
        ini.parse(in);
        EXPECT_EQ(ini.readString("Program Settings", "TestFile", "default"), "default");
        EXPECT_EQ(ini.readReal("Program Settings", "TestFile", 7, '.'), 7);
        // A write into any of them reads back, and a second round trip changes nothing.
        ini.writeString("Program Settings", "TestFile", "x.tnx");
        IniFile again;
        again.parse(ini.serialize());
        EXPECT_EQ(again.value("Program Settings", "TestFile"), "x.tnx");
        IniFile third;
        third.parse(again.serialize());
        // After one pass through serialize and parse, the text must be stable.
        EXPECT_EQ(third.serialize(), again.serialize());
    }
}

TEST(IniFile, SaveReplacesTheFileWholeOrNotAtAll) {
    TempFolder dir;
    dir.write("s.ini", "[A]\nK=1\n");
    ::chmod(dir.file("s.ini").c_str(), 0640);
    // The file is loaded and saved through this symbolic link.
    std::filesystem::create_symlink(dir.file("s.ini"), dir.file("link.ini"));

    IniFile ini;
    ASSERT_TRUE(ini.load(dir.file("link.ini")));
    ini.writeString("A", "K", "2");
    ASSERT_TRUE(ini.save(dir.file("link.ini")));
    // Written where the link points, the link kept, the mode kept, no temporary file left.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.ini")));
    EXPECT_EQ(dir.read("s.ini"), "[A]\nK=2\n");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("s.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Exactly two directory entries, the file and the link, means no temporary file was left
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

    // Saving into a missing folder fails without creating the folder.
    EXPECT_FALSE(ini.save(dir.file("no such folder/s.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("no such folder")));

    IniFile missing;
    // A failed load leaves the object empty, and it serializes to an empty string.
    EXPECT_FALSE(missing.load(dir.file("absent.ini")));
    EXPECT_EQ(missing.serialize(), "");
}

}  // namespace
}  // namespace tnx
