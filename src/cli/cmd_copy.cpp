// tarnx-cli copy FILE TOFILE REC...: copies records of a test file into another test file, as
// "Copy test(s)" does: a record whose name and group number TOFILE already holds replaces it,
// any other is appended; TOFILE is created when missing.

#include <algorithm>
#include <functional>
#include <ostream>

#include "cli/command.h"
#include "cli/file_session.h"
#include "core/text_util.h"
#include "library/record_copy.h"

namespace tnx::cli {
namespace {

int runCopy(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::vector<int> recs;
    std::vector<std::string> expectTexts;
    // TakeExpectations removes the --expect options first, so what remains must be FILE, TOFILE
    // and at least one record number.
    if (!TakeExpectations(args, expectTexts) || args.size() < 3) {
        err << "Usage: tarnx-cli copy FILE TOFILE REC... [--expect NAME:GROUP]...\n";
        return 2;
    }
    if (!ParseRecordNumbers({args.begin() + 2, args.end()}, recs, err)) return 2;
    std::vector<ExpectedRecord> expected;
    // ParseExpectations is given recs, so the --expect texts are tied to the record numbers, as
    // test records.
    if (!ParseExpectations(expectTexts, recs, RecordKind::Test, expected, err)) return 2;
    const std::string& from = args[0];
    const std::string& to = args[1];
    FileSession s(err);
    if (KindOfFile(s.files, from) != RecordKind::Test) return ReportNoKind(s, from, err);
    // A non-empty text from CopyToFileProblem stops the command before any copy, with its CR LF
    // line ends turned into LF for the terminal.
    std::string problem = CopyToFileProblem(s.files, to, from);
    if (!problem.empty()) {
        err << "tarnx-cli: " << CrLfToLf(problem) << "\n";
        return 1;
    }
    // Without --expect, an empty std::function is passed as the check.
    const auto check = expected.empty() ? std::function<bool(const LockedFile&)>()
                                        : ExpectationCheck(RecordKind::Test, expected);
    const CopyOutcome outcome = CopyTestRecords(s.files, from, to, recs, check);
    if (outcome.code == FileError::FileChanged)
        return ReportRecordChanged("nothing was copied", err);
    if (outcome.code == FileError::NoSuchRecord) {
        // The message names the highest record number asked for, which need not be the missing
        // one; for records 2 7 5 it says 7.
        err << "tarnx-cli: the file does not hold record "
            << *std::max_element(recs.begin(), recs.end()) << "; nothing was copied\n";
        return 1;
    }
    CopyReport report = CopyReportOf(outcome, to);
    // Only an Information report counts as success: its text goes to out with exit code 0, and any
    // other kind goes to err with exit code 1.
    if (report.kind == MessageKind::Information) {
        out << CrLfToLf(report.text) << "\n";
        return 0;
    }
    err << "tarnx-cli: " << CrLfToLf(report.text) << "\n";
    return 1;
}

const CommandRegistration reg({
    "copy",
    "copy FILE TOFILE REC... [--expect NAME:GROUP]...",
    "Copies the numbered records of a test file into another test file (same name and group "
    "replaced, others appended); --expect as for delete.",
    runCopy,
});

}  // namespace
}  // namespace tnx::cli
