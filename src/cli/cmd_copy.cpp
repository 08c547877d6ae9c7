// tarnx-cli copy FILE TOFILE REC...: copies records of a test file into another test file, as
// "Copy test(s)" does: a record whose name and group number TOFILE already holds replaces it,
// any other is appended; TOFILE is created when missing.

#include <ostream>

#include "cli/command.h"
#include "cli/file_session.h"
#include "core/text_util.h"
#include "library/record_copy.h"

namespace tnx::cli {
namespace {

int runCopy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<int> recs;
    if (args.size() < 3) {
        err << "Usage: tarnx-cli copy FILE TOFILE REC...\n";
        return 2;
    }
    if (!ParseRecordNumbers({args.begin() + 2, args.end()}, recs, err)) return 2;
    const std::string& from = args[0];
    const std::string& to = args[1];
    FileSession s(err);
    if (KindOfFile(s.files, from) != RecordKind::Test) return ReportNoKind(s, from, err);
    std::string problem = CopyToFileProblem(s.files, to, from);
    if (!problem.empty()) {
        err << "tarnx-cli: " << CrLfToLf(problem) << "\n";
        return 1;
    }
    CopyReport report = CopyReportOf(CopyTestRecords(s.files, from, to, recs), to);
    if (report.kind == MessageKind::Information) {
        out << CrLfToLf(report.text) << "\n";
        return 0;
    }
    err << "tarnx-cli: " << CrLfToLf(report.text) << "\n";
    return 1;
}

const CommandRegistration reg({
    "copy",
    "copy FILE TOFILE REC...",
    "Copies the numbered records of a test file into another test file (same name and group "
    "replaced, others appended).",
    runCopy,
});

}  // namespace
}  // namespace tnx::cli
