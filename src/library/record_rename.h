#pragma once
// Renaming tests in place: only the head of a record (its TestName) is rewritten; record numbers
// and group numbers stay.

#include <functional>
#include <string>

#include "library/record_files.h"

namespace tnx {

// Kinds of RenameTestRecords: which active records of the old name take the new name.
enum RenameKind : int {
    RenameOneGroup = 1,    // the first record whose GroupNo equals `group`
    RenameAllGroups = 2,   // every record with GroupNo above 0
    RenameEverything = 3,  // every record with GroupNo 0 or above
};

// Gives the active records of `oldName` that fit `kind` the trimmed `newName` (cut to 30
// characters), one head write each, flushed before it returns. Returns true when at least one
// record took the new name. Codes: 6 missing file or no whole record, 7 not a test file, -1
// abandoned open, 15 a head could not be rewritten (the records renamed so far keep the new
// name), 3 / 4 a failed read or flush.
bool RenameTestRecords(RecordFiles& files, const std::string& path, const std::string& oldName,
                       const std::string& newName, int kind, int group);

// The four options of the rename dialog.
enum class RenameOption : int {
    SelectedGroup = 0,     // "Rename only the selected test and group"
    Template = 1,          // "Rename only the test template for the selected test"
    AllGroups = 2,         // "Rename all groups for the selected test"
    GroupsAndTemplate = 3  // "Rename all groups and test template for the selected test"
};

// The option's text in the dialog and what the "new group" field shows for it ("0", "> 0",
// "=> 0", or the selected group's number).
std::string RenameOptionText(RenameOption option);
std::string RenameNewGroupText(RenameOption option, int selectedGroup);

// Whether a record of the old name with `groupNo` is one the option renames (used to bring the
// current description in line after a rename).
bool RenameOptionFits(RenameOption option, int selectedGroup, int groupNo);

// The "Rename" button: tests the new name for a conflict in the test file, then renames. Shows
// the conflict ("Sorry, the new name ... already exists.") or the failure ("Error trying to
// rename.  Error Code: " and the code) as an error through the prompt and returns false; on
// success returns true and shows nothing (the caller shows kRenameCompletedText). Nothing is
// written when the conflict test finds a conflict or cannot read the file. Names are trimmed.
// With option 0, `recordNo` (when above 0) is the record the operator picked, and only it is
// renamed; when it no longer holds the old name and group, nothing changes and the code is
// FileChanged, without a message (the caller says so and lists again). `stillChosen`, when given,
// runs under the writer's lock before the conflict test; false is FileChanged in the same way.
bool RenameTests(RecordFiles& files, const std::string& testFile, const std::string& oldName,
                 int selectedGroup, const std::string& newName, RenameOption option,
                 int recordNo = 0, const std::function<bool(const LockedFile&)>& stillChosen = {});

inline constexpr const char* kRenameCompletedText = "Renaming completed";
inline constexpr const char* kControlCharInNameText =
    "A test name cannot hold a line break or another control character.";

}  // namespace tnx
