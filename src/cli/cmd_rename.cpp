// tarnx-cli rename FILE OLD NEW --option 0..3 [--group N]: renames tests in a test file with the
// four options of the rename dialog: 0 the selected group (--group N), 1 the template, 2 all
// groups, 3 all groups and the template. The new name is refused when it already exists for the
// records the option renames.

#include <charconv>
#include <ostream>

#include "cli/command.h"
#include "cli/file_session.h"
#include "library/record_rename.h"

namespace tnx::cli {
namespace {

bool readInt(const std::string& text, int& v) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size();
}

int runRename(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    static const char* usage = "Usage: tarnx-cli rename FILE OLD NEW --option 0..3 [--group N]\n";
    std::vector<std::string> args = argsIn;
    bool okOption = true, okGroup = true;
    std::string optionText = takeOption(args, "--option", okOption);
    std::string groupText = takeOption(args, "--group", okGroup);
    int option = -1, group = 0;
    if (args.size() != 3 || !okOption || !okGroup || !readInt(optionText, option) || option < 0 ||
        option > 3 || (!groupText.empty() && !readInt(groupText, group)) ||
        (option == 0 && groupText.empty())) {
        err << usage << "  --group N is needed with --option 0 (the group to rename)\n";
        return 2;
    }
    FileSession s(err);
    if (!RenameTests(s.files, args[0], args[1], group, args[2], static_cast<RenameOption>(option)))
        return 1;
    out << kRenameCompletedText << "\n";
    return 0;
}

const CommandRegistration reg({
    "rename",
    "rename FILE OLD NEW --option 0..3 [--group N]",
    "Renames tests: 0 only group N, 1 only the template, 2 all groups, 3 all groups and the "
    "template.",
    runRename,
});

}  // namespace
}  // namespace tnx::cli
