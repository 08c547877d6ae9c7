// tarnx-cli delete FILE REC...: deletes records of a test, gun or load file by number, as the
// Tools menu's delete commands do: the holes are filled from the end of the file and the file is
// cut after its last active record (a file left without records is deleted).

#include <algorithm>
#include <functional>
#include <ostream>

#include "cli/command.h"
#include "cli/file_session.h"
#include "library/record_delete.h"

namespace tnx::cli {
namespace {

int runDelete(const std::vector<std::string>& argsIn, std::ostream&, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::vector<int> recs;
    std::vector<std::string> expectTexts;
    if (!TakeExpectations(args, expectTexts) || args.size() < 2) {
        err << "Usage: tarnx-cli delete FILE REC... [--expect NAME:GROUP]...\n";
        return 2;
    }
    if (!ParseRecordNumbers({args.begin() + 1, args.end()}, recs, err)) return 2;
    const std::string& path = args[0];
    FileSession s(err);
    auto kind = KindOfFile(s.files, path);
    if (!kind) return ReportNoKind(s, path, err);
    std::vector<ExpectedRecord> expected;
    if (!ParseExpectations(expectTexts, recs, *kind, expected, err)) return 2;
    // The dialog lists only active records, so it never asks this; a script can, and must not
    // be told that records were deleted when none could be.
    s.codes.FileErrorState = FileError::None;
    if (s.files.LastActiveRecord(*kind, path) <= 0) {
        if (s.codes.FileErrorState != FileError::None)
            err << "tarnx-cli: the file could not be read to its end (Error Code: "
                << s.codes.FileErrorState << "); nothing was deleted\n";
        else
            err << "tarnx-cli: the file holds no active record; nothing was deleted\n";
        return 1;
    }
    // The records are checked against --expect under the deletion's own writer lock.
    const auto check = expected.empty() ? std::function<bool(const LockedFile&)>()
                                        : ExpectationCheck(*kind, expected);
    if (!DeleteRecords(s.files, *kind, path, recs, check) ||
        s.codes.FileErrorState != FileError::None) {
        if (s.codes.FileErrorState == FileError::FileChanged)
            return ReportRecordChanged("nothing was deleted", err);
        if (s.codes.FileErrorState == FileError::NoSuchRecord)
            err << "tarnx-cli: the file does not hold record "
                << *std::max_element(recs.begin(), recs.end()) << "; nothing was deleted\n";
        else if (s.codes.FileErrorState == FileError::Fault ||
                 s.codes.FileErrorState == FileError::FaultAndCloseFailed)
            err << "tarnx-cli: Error reported while deleting records.\n\nError Code: "
                << s.codes.FileErrorState << "\n";
        return 1;
    }
    return 0;
}

const CommandRegistration reg({
    "delete",
    "delete FILE REC... [--expect NAME:GROUP]...",
    "Deletes the numbered records of a test, gun or load file and compacts the file; with one "
    "--expect per record (NAME for a gun or load file, as list --json prints it), exits 16 "
    "without deleting when a record no longer holds it.",
    runDelete,
});

}  // namespace
}  // namespace tnx::cli
