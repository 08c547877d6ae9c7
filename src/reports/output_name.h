#pragma once
// Names of the files a report or an export writes: the file-name form of a test name, the report
// file name of a group, and the unique output name that steps around a file still open elsewhere.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tnx {

// The test name made safe for a file name: the characters FileNameForm replaces, and control
// characters (a NUL would cut the name short, a line break confuses every tool) as "_".
std::string OutputNameForm(std::string_view testName);

// folder + name form of the trimmed test name + " Group " + group + suffix, e.g.
// "ADBSC Group 2.pdf" or "X Group 1 Raw.pdf". The folder ends with a separator.
std::string GroupFileName(std::string_view folder, std::string_view testName, int groupNo,
                          std::string_view suffix);

// Removes a file; true when nothing of that name is left. Replaceable so that tests can hold a
// name the way a viewer on a shared folder does.
using RemoveFile = std::function<bool(const std::filesystem::path&)>;
bool RemoveIfPresent(const std::filesystem::path& path);

// The name to write: `wanted` once any file of that name is removed; when it cannot be removed,
// stem_1.ext .. stem_99.ext, each removed first, and the first that is then free. Nothing when all
// 100 names are taken by files that cannot be removed: the output is never written over them.
std::optional<std::filesystem::path> UniqueOutputName(const std::filesystem::path& wanted,
                                                      const RemoveFile& remove = RemoveIfPresent);

}  // namespace tnx
