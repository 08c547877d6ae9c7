/*
 * Builds output file names from test names and decides where an output may be written.
 * ProtectedFiles records files by device and inode, and ProgramFiles fills it with the run's
 * input, settings, units, record and temporary files. ChooseOutputName checks each candidate name
 * against reasonToKeep and a MayReplace test, trying numbered names when the wanted one is taken.
 * WriteOutputFile clears stale temporaries in the target folder, picks the name and hands the
 * bytes to ReplaceFileWith. Nothing on disk changes until that last step.
 */
#include "reports/output_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/program_settings.h"
#include "core/replace_file.h"
#include "core/text_util.h"
#include "core/unit_system.h"
#include "library/record_kind.h"

namespace tnx {

namespace fs = std::filesystem;

std::string OutputNameForm(std::string_view testName) {
    std::string out = FileNameForm(testName);
    for (char& c : out) {
        // Only bytes below 0x20 and DEL become "_"; bytes of 0x80 and above pass untouched, so
        // UTF-8 characters of more than one byte stay whole.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
    }
    return out;
}

std::string GroupFileName(std::string_view folder, std::string_view testName, int groupNo,
                          std::string_view suffix) {
    std::string name(folder);
    // Only the test name is trimmed and made safe; folder and suffix are appended as given, e.g.
    // "out/" + "X" + " Group 3" + " Raw.pdf".
    name += OutputNameForm(Trim(testName));
    name += " Group ";
    name += std::to_string(groupNo);
    name += suffix;
    return name;
}

namespace {

// Whether the file begins with the identifier of a test, gun or load record: a record file under
// any name, whose records an output would destroy.
bool HoldsRecords(const fs::path& path) {
    unsigned char head[11] = {};
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened or is shorter than the 11-byte header counts as holding no
    // records.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    for (RecordKind k : {RecordKind::Test, RecordKind::Gun, RecordKind::Load})
        if (IdentifierMatches(head, KindInfo(k).id)) return true;
    return false;
}

}  // namespace

void ProtectedFiles::add(const fs::path& path, std::string what) {
    struct stat st {};
    // stat follows links, so a protected file added through a symbolic link is stored as the file
    // the link points to.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return;
    entries_.push_back({st.st_dev, st.st_ino, std::move(what)});
}

std::string ProtectedFiles::reasonToKeep(const fs::path& path) const {
    // The file itself and, for a link, the file it points to: neither may be replaced.
    struct stat ids[2] = {};
    // lstat gives the path's own identity and stat gives what it resolves to; a dangling link
    // yields only the first.
    const bool haveLink = ::lstat(path.c_str(), &ids[0]) == 0;
    const bool haveTarget = ::stat(path.c_str(), &ids[1]) == 0;
    for (const Entry& e : entries_) {
        if (haveLink && ids[0].st_dev == e.dev && ids[0].st_ino == e.ino) return e.what;
        if (haveTarget && ids[1].st_dev == e.dev && ids[1].st_ino == e.ino) return e.what;
    }
    // Only a regular target is opened to read its header, so a FIFO or device is never read here.
    if (haveTarget && S_ISREG(ids[1].st_mode) && HoldsRecords(path)) return "a record file";
    return {};
}

ProtectedFiles ProgramFiles(const ProgramSettings& s, const std::string& programFolder,
                            const std::string& inputFile) {
    ProtectedFiles keep;
    keep.add(inputFile, "the test file being reported");
    keep.add(programFolder + kSettingsFileName, "the settings file");
    keep.add(programFolder + kUnitsFileName, "the units file");
    // add skips an empty path, so record files the settings leave unnamed add nothing.
    for (const std::string* file : {&s.TestFile, &s.GunFile, &s.LoadFile, &s.CopyFile})
        keep.add(*file, "a record file");
    keep.add(s.TempFilePath, "the temporary group file");
    return keep;
}

bool RegularFileWeMayWrite(const fs::path& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link is never replaceable, even when its target
    // is writable.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), W_OK) == 0;
}

OutputName ChooseOutputName(const fs::path& wanted, NameRule rule, const ProtectedFiles& keep,
                            const MayReplace& mayReplace) {
    if (!wanted.has_filename()) return {{}, "no file name was given"};
    // The stem is the name less its extension, so "X Group 1.pdf" goes on as "X Group 1_1.pdf".
    const fs::path ext = wanted.extension();
    fs::path stem = wanted;
    stem.replace_extension();
    // At most 100 names are tried: the wanted one, then _1 to _99. The first that is absent, or
    // present but replaceable, is used.
    for (int n = 0; n <= 99; ++n) {
        fs::path candidate = wanted;
        if (n > 0) {
            candidate = stem;
            candidate += "_" + std::to_string(n);
            candidate += ext;
        }
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0) {
            // Any lstat failure other than a missing file, such as a denied folder, ends the
            // search with the system's message.
            if (errno == ENOENT) return {candidate, {}};
            return {{}, std::string(std::strerror(errno))};
        }
        if (const std::string what = keep.reasonToKeep(candidate); !what.empty()) {
            // A protected file at the wanted name is refused under either rule, while a protected
            // numbered name is only skipped.
            if (n == 0) return {{}, "it is " + what + ", which is never replaced by an output"};
            continue;
        }
        if (mayReplace(candidate)) return {candidate, {}};
        const bool special = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode);
        // Under Exact every outcome at n 0 returns, so Exact never tries a numbered name. Under
        // Numbered, a file that may not be replaced moves on to _1, unless it is a special file.
        if (n == 0 && (rule == NameRule::Exact || special)) {
            if (S_ISDIR(st.st_mode)) return {{}, "it is a folder"};
            if (!S_ISREG(st.st_mode)) return {{}, "it is not a regular file"};
            return {{}, "the file may not be replaced (it is read-only)"};
        }
    }
    return {{}, "the file and the names numbered _1 to _99 after it are in use"};
}

WrittenFile WriteOutputFile(const fs::path& wanted, const OutputRules& rules,
                            std::span<const std::uint8_t> bytes, const std::string& kind) {
    const auto failed = [&](const std::string& reason) {
        return WrittenFile{
            {},
            "The " + kind + " could not be saved as " + wanted.string() + ":\r\n" + reason + "."};
    };
    // A bare file name is written in the working folder.
    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    RemoveStaleTemporaries(folder);
    static const ProtectedFiles none;
    // Without a protected set, only the record-header check in reasonToKeep protects a file.
    const OutputName name = ChooseOutputName(wanted, rules.rule, rules.keep ? *rules.keep : none);
    if (name.path.empty()) return failed(name.reason);
    // The temporary file is named for the extension ("pdf", "xls"), lower-case letters only.
    std::string tag;
    for (char c : wanted.extension().string())
        if (std::isalpha(static_cast<unsigned char>(c)))
            tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // For example, ".PDF" gives "pdf" and ".7z" gives "z", while a name with no extension gives
    // "out".
    if (tag.empty()) tag = "out";
    const std::string reason = ReplaceFileWith(name.path, bytes, tag);
    // The message names the path that was asked for, not any numbered name that was chosen.
    if (!reason.empty()) return failed(reason);
    return {name.path, {}};
}

}  // namespace tnx
