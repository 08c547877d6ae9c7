/*
 * Finds the program folder and gives the path tests and file-name choices used for output files.
 * LocateProgramFolder prefers TARNX_HOME, then the resolved /proc/self/exe, then the working
 * folder. FreeNumberedFileName and UniqueOutputFileName delete an old file before taking its name,
 * and only turn to a numbered name when the deletion left something behind.
 */
#include "core/program_folder.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "core/text_util.h"

namespace tnx {

namespace fs = std::filesystem;

std::string LocateProgramFolder() {
    std::error_code ec;
    if (const char* home = std::getenv("TARNX_HOME"); home && *home) {
        // canonical fails for a folder that does not exist, and the absolute, unresolved path is
        // used instead.
        fs::path p = fs::absolute(fs::path(Trim(home)), ec);
        fs::path real = fs::canonical(p, ec);
        return IncludeTrailingSeparator((ec ? p : real).string());
    }
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    // A made-up file name in the working folder makes parent_path below return the working folder
    // itself.
    if (ec) exe = fs::current_path(ec) / "tarnx";
    return IncludeTrailingSeparator(exe.parent_path().string());
}

std::string IncludeTrailingSeparator(std::string_view folder) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/' && out.back() != '\\') out += '/';
    return out;
}

bool IsAbsolutePath(std::string_view path) {
    if (path.empty()) return false;
    if (path[0] == '/' || path[0] == '\\') return true;
    // A ":\" anywhere counts, while "X:/" is only taken at the start with a letter before the
    // colon.
    if (path.find(":\\") != std::string_view::npos) return true;
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
           path[1] == ':' && path[2] == '/';
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

namespace {
bool existsAtAll(const std::string& path) {
    std::error_code ec;
    // symlink_status lets a dangling link count as existing; an error gives a "not found" status
    // and so false.
    return fs::exists(fs::symlink_status(path, ec));
}

// Deletes a file (never a folder that happens to carry the name).
void removeFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(path, ec))) fs::remove(path, ec);
}
}  // namespace

std::string FreeNumberedFileName(const std::string& name, const std::string& ext) {
    std::string dotExt = ext.empty() || ext[0] == '.' ? ext : "." + ext;
    for (int n = 1; n <= 99; ++n) {
        std::string candidate = name + "_" + std::to_string(n) + dotExt;
        // Deleting first lets a stale name_1 be reused; a candidate that stays (a locked file, a
        // folder) is skipped.
        removeFile(candidate);
        if (!existsAtAll(candidate)) return candidate;
    }
    return {};
}

std::string UniqueOutputFileName(const std::string& path) {
    removeFile(path);
    if (!existsAtAll(path)) return path;
    // "report.pdf" splits into "report" and ".pdf" and falls back to "report_1.pdf". A path
    // shorter than four characters becomes the extension of an empty name: "abc" gives "_1.abc".
    size_t cut = path.size() >= 4 ? path.size() - 4 : 0;
    std::string free = FreeNumberedFileName(path.substr(0, cut), path.substr(cut));
    return free.empty() ? path : free;
}

}  // namespace tnx
