#pragma once
// Tests, templates and group numbers. A test is the family of test records that share a name:
// the record with GroupNo 0 is its template (the description without shots), the records with
// GroupNo 1, 2, ... are the groups recorded under it.

#include <array>
#include <string>

#include "core/clock.h"
#include "core/date_time.h"
#include "core/parameter_table.h"
#include "core/test_record.h"
#include "library/record_files.h"

namespace tnx {

// The group number for the next group of `testName` in the test file: the largest GroupNo among
// the active records of that name (compared trimmed, without regard to case), plus 1. A missing
// file, a file without whole records or a test without groups gives 1 (a test with only its
// template gets 1; groups 1, 2 and 5 give 6). Returns 0 when the file could not be read
// (FileErrorState -1 for an abandoned open, 3 or 4 for a failed read) and when the test already
// holds group 32767, since no higher number can be stored. No identifier check.
// The caller refuses to start a group below 1 with kNextGroupErrorText.
int NextGroupNumber(RecordFiles& files, const std::string& testFile, const std::string& testName);

inline constexpr const char* kNextGroupErrorText =
    "Could not calculate next group number\r\nError No: 0026";

// How a group is named in lists: the test name, "  |" and the group number; a template (group 0)
// by its name alone.
std::string GroupLabel(const std::string& testName, int groupNo);

// The values the parameter page starts from when there is no template to show. Every other text
// field of the page is empty and the load note is cleared; every numeric field gets "-1", which
// the parameter table then brings into its range and format (DefaultNumberText).
struct DefaultDescription {
    static constexpr const char* TestName = "Default Test";
    static constexpr const char* TestGroup = "0";
    static constexpr const char* GunName = "Default Gun";
    static constexpr const char* LoadName = "Default Load";
    static constexpr const char* NumericValue = "-1";
    // Equipment selections 0..4 (EquipFlags[0..4]): the muzzle screens and the target.
    static constexpr std::array<unsigned char, 5> Equipment = {0, 0, 1, 0, 1};
    // The measurement selections, in the order of kMeasures: all on.
    static constexpr std::array<unsigned char, 5> Measurement = {1, 1, 1, 1, 1};
};

// The text a numeric field of the default description starts from: "-1", which tidying turns into
// the parameter's default; but where -1 is a value the parameter accepts (a temperature, an
// altitude) it would stay and a new user's first test would run at -1 degrees: then the default
// itself, formatted.
std::string DefaultNumberText(const ParameterTable& table, Parameter p);

// The date-time stamp of a record and its two read-only fields on the parameter page. One
// reading of the clock serves all three, so the fields always agree with the stored stamp.
struct Stamp {
    DateTime value = 0;  // stored into TestDate when the page is copied into the record
    std::string date;    // EditDate: formatted with the DateFormat setting
    std::string time;    // EditTime: hours and minutes, "hh:nn"
};
Stamp StampNow(Clock& clock, const std::string& dateFormat);
// The two fields of a stored stamp (used when a record is shown on the page).
Stamp StampOf(DateTime value, const std::string& dateFormat);

// The data side of choosing what the parameter page shows at start-up: reads the template
// (group 0) named by the DefaultTestTemplate setting from the test file into `rec`. Returns
// false, leaving `rec` as it was and showing nothing, when the name is empty, the template does
// not exist or the file cannot be read; the page then starts from the default description.
// Clears FileErrorState first.
bool ReadStartupTemplate(RecordFiles& files, const std::string& testFile,
                         const std::string& templateName, TestRecord& rec);

}  // namespace tnx
