#pragma once
// The listings of the data browser, shared by the browser, `tarnx-cli list` and the tests: the
// records of a test file filtered by kind (templates or groups), date range and gun or load
// name, in file order or sorted by name or date; and the gun and load templates of their files.
//
// A listing reads only the fields it shows: one positioned read per record of its first
// kTestSummaryBytes (head, description, gun and load names), under one shared lock, and keeps
// the stored bytes of the shown fields. Texts become UTF-8 only when they are shown.

#include <cstdint>
#include <locale>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/packed_field.h"
#include "library/record_files.h"

namespace tnx {

enum class ListSort { Off, Name, Date };
enum class TestSelection { Groups, Templates, All };

struct TestListingQuery {
    TestSelection which = TestSelection::All;
    // Whole days (date-time values without a fraction); a limit counts only when active.
    bool fromActive = false;
    DateTime fromDay = 0;
    bool toActive = false;
    DateTime toDay = 0;
    // Whole-name searches (UTF-8); trimmed and compared without regard to letter case.
    bool gunActive = false;
    std::string gunName;
    bool loadActive = false;
    std::string loadName;
    ListSort sort = ListSort::Off;
};

// One shown record: the stored bytes of its shown fields.
struct ListedTest {
    int RecordNo = 0;
    int GroupNo = 0;
    int ShotCount = 0;
    DateTime TestDate = 0;
    bool Edited = false;
    ShortString<30> TestName{};
    ShortString<20> Operator{};
    ShortString<20> TestBay{};
    ShortString<20> GunName{};
    ShortString<20> LoadName{};
};

// Why a listing shows no rows, or that it shows them.
enum class ListingState {
    Listed,          // rows (possibly after a search that left none: NoRows)
    NoRows,          // the file is fine but nothing passes ("... no tests to view")
    EmptyOrMissing,  // no active (test) or no whole (gun, load) record, or no file
    FailsId,         // the first record is not of the file's kind (code 7)
    CannotOpen,      // the open was abandoned (code -1)
    ReadFailed,      // a read failed while listing (code 3 / 4)
};

struct TestListing {
    ListingState state = ListingState::EmptyOrMissing;
    std::vector<ListedTest> rows;
};

// Lists the test file. The number of records listed is the file's last active record, looked at
// under the lock. Sets FileErrorState as the states above say.
TestListing ListTests(RecordFiles& files, const std::string& path, const TestListingQuery& query);

// A gun or load template as its page shows it: name and two more fields, as stored (UTF-8).
struct ListedTemplate {
    int RecordNo = 0;
    std::string Name;
    std::string Second;      // gun: MfgModel; load: BullStyle
    std::string Third;       // gun: Caliber; load: Powder
    std::string StoredName;  // the name's stored bytes (Windows-1252)
};
struct TemplateListing {
    ListingState state = ListingState::EmptyOrMissing;
    std::vector<ListedTemplate> rows;
};
// Lists a gun or load file in file order, or sorted by the stored name.
TemplateListing ListTemplates(RecordFiles& files, RecordKind kind, const std::string& path,
                              bool sortByName);

// The lines the browser shows in place of rows for a state other than Listed: e.g. "Test file
// empty or missing:  " + path; "Could not open the test file for read" and "File:  " + path.
std::vector<std::string> ListingMessage(RecordKind kind, ListingState state,
                                        const std::string& path);

// The user's locale (the environment's), read once; the classic one when that setting is broken.
const std::locale& UserLocale();

// Sort keys as the browser orders rows. Name key: the stored name padded or cut to 20
// characters, by the user's locale without regard to letter case (CollationKey), then the group
// right-justified in 5, so that groups keep their number order even in a locale whose collation
// passes over blanks; date key: yyyymmddhhnnss. Equal keys list in reverse file order.
std::string NameSortKey(const ShortString<30>& storedName, int groupNo,
                        const std::locale& locale = UserLocale());
std::string DateSortKey(DateTime date);
// The bytes that order `cp1252Text` by the locale's collation, letter case folded first.
std::string CollationKey(std::string_view cp1252Text, const std::locale& locale = UserLocale());
// Windows-1252 text folded to lower case (ASCII and the Latin letters of the code page), trimmed:
// the form whole-name searches compare.
std::string SearchForm(std::string_view cp1252Text);

// The calendar day of a date-time as a whole day number; false when the value is no date.
bool CalendarDay(DateTime value, DateTime& day);

// The texts of a listed test as the grid shows them (UTF-8, as stored).
std::string TestNameCell(const ListedTest& t, bool templates);

}  // namespace tnx
