#pragma once
// Writing a finished file so that its name never shows a partial file.

#include <cstdint>
#include <filesystem>
#include <span>

namespace tnx::xls {

// Writes `bytes` to a new temporary file in the folder of `file`, flushes it to disk and renames
// it over `file`. On any failure the temporary file is removed, `file` is left as it was, and
// XlsError WriteFailed is thrown naming the file and the system's reason.
void writeFileReplacing(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace tnx::xls
