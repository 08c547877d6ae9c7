#pragma once
// Writing a finished file so that its name never shows a partial one. The bytes go to a temporary
// file of the program's own in the same folder, every write, the flush to disk and the close are
// checked, and only then is it renamed over the final name: a run that is killed or meets a full
// disk leaves the old file (or none) under the name, never a truncated new one.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tnx {

// Writes `bytes` as `file`, replacing whatever has that name once the new file is complete. The
// temporary file is named ".tarnx-<kind>-<8 hex digits>.tmp" (kind: "pdf", "xls", ...) and is held
// under a lock while it exists. Returns empty on success, else the system's reason ("No space left
// on device"); the temporary file is removed then and `file` is left as it was.
std::string ReplaceFileWith(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                            std::string_view kind);

// Whether `name` has the form of one of those temporary files.
bool IsOwnTemporaryName(std::string_view name);

// Removes the temporary files that a killed run left in `folder`: regular files of the form above
// that no writer holds any more (a live writer keeps its lock, so a second station writing into a
// shared folder at the same moment keeps its file). Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace tnx
