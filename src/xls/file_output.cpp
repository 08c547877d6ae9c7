/*
 * Wraps ReplaceFileWith for both workbook writers, turning its non-empty failure reason into an
 * XlsError WriteFailed that names the file.
 */
#include "xls/file_output.h"

#include "core/replace_file.h"
#include "xls/xls_error.h"

namespace tnx::xls {

void writeFileReplacing(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    const std::string reason = ReplaceFileWith(file, bytes, "xls");
    if (!reason.empty())
        throw XlsError(XlsErrorKind::WriteFailed, "The workbook \"" + file.string() +
                                                      "\" could not be written: " + reason + ".");
}

}  // namespace tnx::xls
