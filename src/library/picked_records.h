#pragma once
// Records picked from a listing are named by their numbers, and numbers are not stable: another
// station may compact or append to the same file between the listing and the action. Before a
// tool acts on picked numbers it checks, under the file's lock, that each record still holds what
// the listing showed; when one does not, nothing is changed and the list is shown again.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "library/listing.h"
#include "library/locked_file.h"
#include "library/record_files.h"

namespace tnx {

// What a listing showed of one record.
struct PickedRecord {
    int RecordNo = 0;
    std::string StoredName;  // the stored (Windows-1252) name as listed
    int GroupNo = 0;         // test records only
    DateTime TestDate = 0;   // test records only
};
PickedRecord PickOf(const ListedTest& t);
PickedRecord PickOf(const ListedTemplate& t);

// Shown when a check fails (FileErrorState FileChanged).
inline constexpr const char* kFileChangedText =
    "The file was changed by another program since it was listed.\r\n\r\n"
    "Nothing was changed.  The list is shown again.";

// Whether every pick is, in the open file, an active record with the listed name (and, for a
// test record, group and date). A read failure counts as changed.
bool PicksStillHold(const LockedFile& file, RecordKind kind,
                    const std::vector<PickedRecord>& picks);
// The same check for the tools that take their own locks: a check under the shared lock of its
// own. False with FileErrorState FileChanged, or with the code of a failed open.
bool CheckPicks(RecordFiles& files, RecordKind kind, const std::string& path,
                const std::vector<PickedRecord>& picks);

// The check as DeleteRecords takes it, run under the delete's own writer lock.
std::function<bool(const LockedFile&)> PickCheck(RecordKind kind, std::vector<PickedRecord> picks);

// What a script states a record holds when it names it by number (tarnx-cli's --expect
// NAME:GROUP, as its JSON listing prints it): the name, compared as names are (trimmed, in any
// letter case), and for a test record the group.
struct ExpectedRecord {
    int RecordNo = 0;
    std::string Name;  // UTF-8
    std::optional<int> GroupNo;
};
// Reads "NAME:GROUP" (the group after the last colon; a decimal number) or, without a group,
// "NAME". Nothing when the group is not a number or the name cannot be stored.
std::optional<ExpectedRecord> ParseExpectation(const std::string& text, bool withGroup);
// The text ParseExpectation reads for a listed record.
std::string ExpectationText(const std::string& trimmedName, std::optional<int> groupNo);
// Whether every record stated is, in the open file, active with that name (and group). A read
// failure counts as changed.
bool ExpectationsHold(const LockedFile& file, RecordKind kind,
                      const std::vector<ExpectedRecord>& expected);
std::function<bool(const LockedFile&)> ExpectationCheck(RecordKind kind,
                                                        std::vector<ExpectedRecord> expected);

}  // namespace tnx
