#pragma once
// Names of the files a report or an export writes, and the rules that keep those files from
// harming anything around them: the file-name form of a test name, the report file name of a
// group, the files no output may replace, the name actually written (a file that may not be
// replaced gives way to a numbered name), and the write itself, complete or not at all.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tnx {

struct ProgramSettings;

// The test name made safe for a file name: the characters FileNameForm replaces, and control
// characters (a NUL would cut the name short, a line break confuses every tool) as "_".
std::string OutputNameForm(std::string_view testName);

// The file of a multi-report summary page written on its own (it has no group to be named for).
inline constexpr const char* kSummaryFileName = "Multi-report Summary.pdf";

// folder + name form of the trimmed test name + " Group " + group + suffix, e.g.
// "ADBSC Group 2.pdf" or "X Group 1 Raw.pdf". The folder ends with a separator.
std::string GroupFileName(std::string_view folder, std::string_view testName, int groupNo,
                          std::string_view suffix);

// Files that an output never replaces: the record files and the settings file of the run. They are
// told by device and inode, so another spelling, a symbolic or a hard link of one is caught too;
// any other file that holds records is told by its first record.
class ProtectedFiles {
  public:
    // Adds a file under the words a message uses for it ("the settings file"); a file that does
    // not exist is left out.
    void add(const std::filesystem::path& path, std::string what);
    // What `path` is when an output must not replace it ("the test file being reported", "a
    // record file"), else empty.
    std::string reasonToKeep(const std::filesystem::path& path) const;

  private:
    struct Entry {
        dev_t dev;
        ino_t ino;
        std::string what;
    };
    std::vector<Entry> entries_;
};

// The files of a run: the settings file of the program folder, its units file, the record files
// the settings name, the temporary group file, and `inputFile` (the test file being reported).
ProtectedFiles ProgramFiles(const ProgramSettings& settings, const std::string& programFolder,
                            const std::string& inputFile);

enum class NameRule {
    // The report's own name: when the file of that name may not be replaced (read-only, a
    // folder, a link) name_1.ext .. name_99.ext are tried, and the first free or replaceable one
    // is used.
    Numbered,
    // A name the operator chose: written under that name or not at all.
    Exact,
};

// Whether an existing file may be replaced by a complete new one: a regular file (not a link, a
// folder, a FIFO or a device) that the run may write. Replaceable so that tests can hold a name
// the way a viewer on a shared folder does.
using MayReplace = std::function<bool(const std::filesystem::path&)>;
bool RegularFileWeMayWrite(const std::filesystem::path& path);

struct OutputName {
    std::filesystem::path path;  // the name to write; empty when there is none
    std::string reason;          // why there is none
};

// The name to write for `wanted` under `rule`. Nothing is removed or changed on disk. A protected
// file, or a special file (FIFO, device, socket) at `wanted`, is refused under either rule.
OutputName ChooseOutputName(const std::filesystem::path& wanted, NameRule rule,
                            const ProtectedFiles& keep,
                            const MayReplace& mayReplace = RegularFileWeMayWrite);

struct OutputRules {
    NameRule rule = NameRule::Numbered;
    const ProtectedFiles* keep = nullptr;  // none: only files that hold records are kept
};

struct WrittenFile {
    std::filesystem::path path;  // the file written; empty when nothing was
    std::string error;           // why nothing was: names the file asked for and the reason
};

// Writes `bytes` under the name chosen for `wanted`, replacing an older file only once the new one
// is complete (see ReplaceFileWith). The program's temporary files that a killed run left in that
// folder are removed first. `kind` names the output in messages ("report", "workbook") and its
// temporary files ("pdf", "xls" from the extension).
WrittenFile WriteOutputFile(const std::filesystem::path& wanted, const OutputRules& rules,
                            std::span<const std::uint8_t> bytes, const std::string& kind);

}  // namespace tnx
