// tarnx-cli rename FILE OLD NEW --option 0..3 [--group N]: renames tests in a test file with the
// four options of the rename dialog: 0 the selected group (--group N), 1 the template, 2 all
// groups, 3 all groups and the template. The new name is refused when it already exists for the
// records the option renames.

#include <charconv>
#include <functional>
#include <ostream>

#include "cli/command.h"
#include "cli/file_session.h"
#include "library/record_rename.h"

namespace tnx::cli {
namespace {

// Takes the whole text as a decimal int with std::from_chars: "12" gives 12, while "", "12x" (the
// end is not reached) or a number too big for int (a range error) give false.
bool readInt(const std::string& text, int& v) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size();
}

int runRename(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    static const char* usage =
        "Usage: tarnx-cli rename FILE OLD NEW --option 0..3 [--group N] [--record REC] "
        "[--expect NAME:GROUP]\n";
    std::vector<std::string> args = argsIn;
    bool okOption = true, okGroup = true, okRecord = true;
    // Each takeOption strips its option and value from args, so only FILE OLD NEW should remain
    // for the size check below.
    std::string optionText = takeOption(args, "--option", okOption);
    std::string groupText = takeOption(args, "--group", okGroup);
    std::string recordText = takeOption(args, "--record", okRecord);
    std::vector<std::string> expectTexts;
    const bool okExpect = TakeExpectations(args, expectTexts);
    // group stays 0 and record stays 0 when their options are absent; a given --record must be 1
    // or more, so 0 means none was given.
    int option = -1, group = 0, record = 0;
    // A usage error for a wrong word count, an option outside 0..3 (for example --option 4),
    // --option 0 without --group, --record 0, or --expect without --record.
    if (args.size() != 3 || !okOption || !okGroup || !okRecord || !okExpect ||
        !readInt(optionText, option) || option < 0 || option > 3 ||
        (!groupText.empty() && !readInt(groupText, group)) ||
        (!recordText.empty() && (!readInt(recordText, record) || record < 1)) ||
        (option == 0 && groupText.empty()) || (!expectTexts.empty() && recordText.empty())) {
        err << usage << "  --group N is needed with --option 0 (the group to rename)\n"
            << "  --record REC renames that record (option 0), the one a listing showed; "
               "--expect needs it\n";
        return 2;
    }
    std::vector<ExpectedRecord> expected;
    // The expectations are parsed against the single record number given, and a parse failure
    // counts as a usage error.
    if (!ParseExpectations(expectTexts, {record}, RecordKind::Test, expected, err)) return 2;
    FileSession s(err);
    // The error state is cleared here so that the FileChanged test below can only be caused by
    // this rename.
    s.codes.FileErrorState = FileError::None;
    // An empty std::function is passed when no --expect was given, so RenameTests runs without a
    // record check.
    const auto check = expected.empty() ? std::function<bool(const LockedFile&)>()
                                        : ExpectationCheck(RecordKind::Test, expected);
    if (!RenameTests(s.files, args[0], args[1], group, args[2], static_cast<RenameOption>(option),
                     record, check)) {
        // FileChanged gets its own "nothing was renamed" message; any other failure just exits
        // with 1.
        if (s.codes.FileErrorState == FileError::FileChanged)
            return ReportRecordChanged("nothing was renamed", err);
        return 1;
    }
    out << kRenameCompletedText << "\n";
    return 0;
}

const CommandRegistration reg({
    "rename",
    "rename FILE OLD NEW --option 0..3 [--group N] [--record REC] [--expect NAME:GROUP]",
    "Renames tests: 0 only group N, 1 only the template, 2 all groups, 3 all groups and the "
    "template; --record REC is the record listed (option 0 renames it alone), --expect as for "
    "delete.",
    runRename,
});

}  // namespace
}  // namespace tnx::cli
