#include "reports/output_name.h"

#include <system_error>

#include "core/text_util.h"

namespace tnx {

namespace fs = std::filesystem;

std::string OutputNameForm(std::string_view testName) {
    std::string out = FileNameForm(testName);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
    }
    return out;
}

std::string GroupFileName(std::string_view folder, std::string_view testName, int groupNo,
                          std::string_view suffix) {
    std::string name(folder);
    name += OutputNameForm(Trim(testName));
    name += " Group ";
    name += std::to_string(groupNo);
    name += suffix;
    return name;
}

bool RemoveIfPresent(const fs::path& path) {
    std::error_code ec;
    // A folder of that name is "a file that cannot be removed" too: never delete a tree for it.
    if (fs::is_directory(fs::symlink_status(path, ec))) return false;
    fs::remove(path, ec);
    return !fs::exists(fs::symlink_status(path, ec));
}

std::optional<fs::path> UniqueOutputName(const fs::path& wanted, const RemoveFile& remove) {
    if (remove(wanted)) return wanted;
    // The stem is the name less its extension, so "X Group 1.pdf" goes on as "X Group 1_1.pdf".
    const fs::path ext = wanted.extension();
    fs::path stem = wanted;
    stem.replace_extension();
    for (int n = 1; n <= 99; ++n) {
        fs::path candidate = stem;
        candidate += "_" + std::to_string(n);
        candidate += ext;
        if (remove(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace tnx
