#include "cli/file_session.h"

#include <charconv>
#include <ostream>

#include "core/text_util.h"

namespace tnx::cli {

std::optional<RecordKind> KindOfFile(RecordFiles& files, const std::string& path) {
    if (RecordFiles::FileSizeOf(path) <= 9) return std::nullopt;
    LockedFile f = files.OpenRecordFile(path, OpenMode::Read);
    if (!f.isOpen()) {
        files.codes().FileErrorState = -1;
        return std::nullopt;
    }
    for (RecordKind k : {RecordKind::Test, RecordKind::Gun, RecordKind::Load})
        if (RecordFiles::IdentifierIn(f, k)) return k;
    return std::nullopt;
}

std::string NoKindText(const std::string& path) {
    if (RecordFiles::FileSizeOf(path) <= 9) return "Test file empty or missing:  " + path;
    return "<<< Not a valid test file >>>\r\n\r\n" + path;
}

int ReportNoKind(FileSession& session, const std::string& path, std::ostream& err) {
    if (session.codes.FileErrorState != -1)
        err << "tarnx-cli: " << CrLfToLf(NoKindText(path)) << "\n";
    return 1;
}

bool ParseRecordNumbers(const std::vector<std::string>& args, std::vector<int>& out,
                        std::ostream& err) {
    for (const auto& a : args) {
        int n = 0;
        auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
        if (ec != std::errc() || end != a.data() + a.size() || n < 1) {
            err << "tarnx-cli: not a record number: '" << a << "'\n";
            return false;
        }
        out.push_back(n);
    }
    return true;
}

}  // namespace tnx::cli
