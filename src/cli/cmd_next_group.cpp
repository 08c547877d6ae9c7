// tarnx-cli next-group FILE NAME: the group number the next group of a test takes in a test file.

#include <filesystem>
#include <ostream>
#include <system_error>

#include "cli/command.h"
#include "cli/file_session.h"
#include "core/text_util.h"
#include "library/test_templates.h"

namespace tnx::cli {
namespace {

int runNextGroup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << "Usage: tarnx-cli next-group FILE NAME\n";
        return 2;
    }
    FileSession s(err);
    // A test file yet to be made starts at group 1, as the program's first store creates it; a
    // file that holds something must be a test file, or the number would be made up.
    std::error_code ec;
    const bool holdsSomething = std::filesystem::file_size(args[0], ec) > 0 && !ec;
    if (holdsSomething && !IsTestFile(s, args[0], err)) return 1;
    int next = NextGroupNumber(s.files, args[0], args[1]);
    if (next < 1) {
        err << "tarnx-cli: " << CrLfToLf(kNextGroupErrorText) << "\n";
        return 1;
    }
    out << next << "\n";
    return 0;
}

const CommandRegistration reg({
    "next-group",
    "next-group FILE NAME",
    "Prints the group number the next group of test NAME takes in the test file.",
    runNextGroup,
});

}  // namespace
}  // namespace tnx::cli
