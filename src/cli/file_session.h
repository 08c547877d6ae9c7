#pragma once
// What the record-file commands of tarnx-cli share: the status codes, the console prompt and
// the real clock behind one RecordFiles, the kind of a file told by its first record, and record
// numbers read from the command line.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/console_prompt.h"
#include "core/clock.h"
#include "core/status_codes.h"
#include "library/picked_records.h"
#include "library/record_files.h"

namespace tnx {
struct ProgramSettings;
class ParameterTable;
class UnitSystem;
struct TestRecord;
}  // namespace tnx

namespace tnx::cli {

struct FileSession {
    explicit FileSession(std::ostream& errStream) : err(errStream), prompt(errStream) {}
    std::ostream& err;
    StatusCodes codes;
    ConsolePrompt prompt;
    SystemClock clock;
    RecordFiles files{codes, prompt, clock};
};

// The kind whose identifier the file's first record carries; none for a missing, empty or
// foreign file, and for one whose open the user abandoned (FileErrorState -1; the open question
// has been shown then).
std::optional<RecordKind> KindOfFile(RecordFiles& files, const std::string& path);

// Prints why a file has no kind, unless the user abandoned its open. Returns the exit code 1.
int ReportNoKind(FileSession& session, const std::string& path, std::ostream& err);
// The messages for a file that has no kind: "Test file empty or missing:  <path>" when it holds
// no identifier to go by, else "<<< Not a valid test file >>>" and the path.
std::string NoKindText(const std::string& path);

// True when `path` is a test file; otherwise says why on `err`, as ReportNoKind does, or that the
// file holds another kind of record.
bool IsTestFile(FileSession& session, const std::string& path, std::ostream& err);

// Reads group `group` of test `name` from a test file into `rec`. False, with "tarnx-cli
// <command>: could not read …" or "… no group …" on `err`, when it is not there.
bool ReadStoredGroup(FileSession& session, const std::string& command, const std::string& path,
                     const std::string& name, int group, TestRecord& rec, std::ostream& err);

// The settings and parameter table of the program folder, and the metric units when `metric`
// (English otherwise); the table shows values in those units. Without a settings file the
// program's defaults are used and the session's error stream says which file was looked for.
void ReadProgramSettings(FileSession& session, bool metric, ProgramSettings& settings,
                         ParameterTable& table, UnitSystem& units);

// Reads the settings file of `folder` (ReadSettings) and says on `err` when there is none, so
// that a script knows its output follows the defaults and not the file it meant.
void ReadSettingsOrDefaults(ProgramSettings& settings, ParameterTable& table,
                            const std::string& folder, Prompt& prompt, std::ostream& err);

// Record numbers (1 and up); false with a message on `err` for anything else.
bool ParseRecordNumbers(const std::vector<std::string>& args, std::vector<int>& out,
                        std::ostream& err);

// A group number given on the command line: decimal digits only, 0 or more (blanks around it
// ignored). The program's own number fields also read "$1", "0x1" and "x1" as hexadecimal; a
// script that writes one means something else, so they are refused here.
std::optional<int> ParseGroupNumber(const std::string& text);

// The exit code of a command refused because a record named by number no longer holds what
// --expect said (another station changed the file since it was listed).
inline constexpr int kRecordChangedExit = CodeOf(FileError::FileChanged);

// Removes every "--expect TEXT" from `args` into `texts`, in order; false when one has no value.
bool TakeExpectations(std::vector<std::string>& args, std::vector<std::string>& texts);
// Pairs the --expect texts with the record numbers, in order: none, or one per record ("NAME:GROUP"
// for a test file, "NAME" for a gun or load file). False with a message on `err` otherwise.
bool ParseExpectations(const std::vector<std::string>& texts, const std::vector<int>& recs,
                       RecordKind kind, std::vector<ExpectedRecord>& out, std::ostream& err);
// Says that the records no longer hold what was expected and returns kRecordChangedExit.
int ReportRecordChanged(const std::string& nothingDone, std::ostream& err);

}  // namespace tnx::cli
