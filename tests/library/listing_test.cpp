// The data browser's listings: which records a search shows, the orders of the sorts, the texts
// of files that list nothing, and the check that picked records are still those listed.

#include "library/listing.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <locale>

#include "core/date_time.h"
#include "core/temp_folder.h"
#include "library/library_fixture.h"
#include "library/picked_records.h"
#include "library/record_delete.h"

namespace tnx::testing {
namespace {

struct Rec {
    std::string name;
    int group;
    DateTime date = 45000.5;
    std::string gun = "M2";
    std::string load = "Ball";
};

class ListingTest : public LibraryTest {
  protected:
    void write(const std::vector<Rec>& recs, const std::string& path = {}) {
        for (const Rec& r : recs) {
            auto t = makeTest(r.name, r.group);
            t->TestDate = r.date;
            t->Gun.GunName = r.gun;
            t->Load.LoadName = r.load;
            ASSERT_TRUE(files.WriteTestRecord(path.empty() ? testFile : path, 0, *t));
        }
    }
    std::vector<int> numbers(const TestListingQuery& q) {
        TestListing l = ListTests(files, testFile, q);
        std::vector<int> out;
        for (const ListedTest& t : l.rows) out.push_back(t.RecordNo);
        return out;
    }
    static TestListingQuery sorted(ListSort s) {
        TestListingQuery q;
        q.sort = s;
        return q;
    }
};

using V = std::vector<int>;

TEST_F(ListingTest, SortByNameRightJustifiesGroupsIgnoresCaseAndReversesTies) {
    write({{"beta", 10},
           {"Beta", 2},
           {"ALPHA", 1},
           {"alpha", 1},
           {"Alpha", 0},
           // Names are cut to 20 characters for the key: these two differ only after that.
           {"Twenty characters!!!X", 3},
           {"Twenty characters!!!A", 3},
           {"Twenty characters!!!", 4}});
    EXPECT_EQ(numbers(sorted(ListSort::Name)), (V{5, 4, 3, 2, 1, 7, 6, 8}));
    EXPECT_EQ(numbers(sorted(ListSort::Off)), (V{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Collations such as en_US pass over blanks, which would read the group of a padded name key as
// part of the name ("Lot 9   10" as "Lot910", before "Lot92"). The locale is built from the
// system's locale sources into a scratch folder, so the test needs no installed locale.
TEST(NameSortKey, GroupsKeepTheirOrderInALocaleThatPassesOverBlanks) {
    TempFolder dir;
    const std::string command =
        "localedef -i en_US -f UTF-8 '" + dir.file("en_US.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "needs localedef and the en_US locale source (Debian package locales)";
    ::setenv("LOCPATH", dir.path().c_str(), 1);
    std::locale en;
    try {
        en = std::locale("en_US.UTF-8");
    } catch (const std::exception&) {
        ::unsetenv("LOCPATH");
        GTEST_SKIP() << "the en_US.UTF-8 locale built here could not be loaded";
    }
    ::unsetenv("LOCPATH");
    auto key = [&](const char* name, int group) {
        ShortString<30> stored;
        stored = name;
        return NameSortKey(stored, group, en);
    };
    EXPECT_LT(key("Lot 9", 2), key("Lot 9", 10));
    EXPECT_LT(key("Lot 9", 10), key("Lot 9x", 1));
    EXPECT_LT(key("alpha", 7), key("Beta", 1));  // letter case and the locale's order still rule
}

TEST_F(ListingTest, SortByDateGoesBySecondsAndReversesTies) {
    const DateTime day = EncodeDate(2024, 3, 5);
    write({{"a", 1, day + EncodeTime(10, 0, 1)},
           {"b", 1, day + EncodeTime(10, 0, 0, 400)},
           {"c", 1, day + EncodeTime(10, 0, 0, 900)},  // same second as b
           {"d", 1, day - 1 + EncodeTime(23, 59, 59)}});
    EXPECT_EQ(numbers(sorted(ListSort::Date)), (V{4, 3, 2, 1}));
    EXPECT_EQ(DateSortKey(day + EncodeTime(7, 8, 9)), "20240305070809");
    EXPECT_EQ(DateSortKey(std::nan("")), "");
}

TEST_F(ListingTest, SearchesAndSelection) {
    const DateTime d5 = EncodeDate(2024, 3, 5), d6 = EncodeDate(2024, 3, 6);
    write({{"T", 0, d5, "M2", "Ball"},
           {"T", 1, d5 + 0.0001, "  m2 ", "BALL"},
           {"T", 2, d5 + 0.9999, "M2 HB", "Ball"},
           {"T", 3, d6, "Gun \xC3\x89t\xC3\xA9", "Tracer"},  // "Gun Été"
           {"T", 4, d6 + 0.5, "M2", "ball "}});
    setDeleted(testFile, 5, 7, 40534);
    TestListingQuery q;
    EXPECT_EQ(numbers(q), (V{1, 2, 3, 4}));
    q.which = TestSelection::Templates;
    EXPECT_EQ(numbers(q), (V{1}));
    q.which = TestSelection::Groups;
    EXPECT_EQ(numbers(q), (V{2, 3, 4}));

    auto from = [](DateTime d) {
        return [d](TestListingQuery& q) { q.fromActive = true, q.fromDay = d; };
    };
    auto to = [](DateTime d) {
        return [d](TestListingQuery& q) { q.toActive = true, q.toDay = d; };
    };
    auto gun = [](const char* n) {
        return [n](TestListingQuery& q) { q.gunActive = true, q.gunName = n; };
    };
    auto load = [](const char* n) {
        return [n](TestListingQuery& q) { q.loadActive = true, q.loadName = n; };
    };
    auto groups = [](TestListingQuery& q) { q.which = TestSelection::Groups; };
    using Set = std::function<void(TestListingQuery&)>;
    struct Case {
        const char* what;
        std::vector<Set> set;
        V expected;
    } cases[] = {
        // Begin and end on the same day: that day's groups, whatever their time.
        {"one day", {groups, from(d5), to(d5)}, {2, 3}},
        {"from", {from(d6)}, {4}},
        {"to", {to(d5)}, {1, 2, 3}},
        // Whole names, trimmed, any letter case; a name that only begins with the text is not one.
        {"gun", {gun(" M2")}, {1, 2}},
        {"gun accents", {gun("gun \xC3\xA9T\xC3\x89")}, {4}},
        {"load", {groups, load("ball")}, {2, 3}},
        {"both", {gun("m2"), load("Ball")}, {1, 2}},
        {"none", {gun("M")}, {}},
    };
    auto query = [](const Case& c) {
        TestListingQuery q;
        for (const Set& s : c.set) s(q);
        return q;
    };
    for (const Case& c : cases) EXPECT_EQ(numbers(query(c)), c.expected) << c.what;
    EXPECT_EQ(ListTests(files, testFile, query(cases[7])).state, ListingState::NoRows);
}

TEST_F(ListingTest, AnyCharactersListSortAndSearch) {
    write({{"Quote \"x\" |1", 1, 45000, "G|un \"q\""},
           {"\xC5\x92uvre", 1},
           {"\xC3\xA9t\xC3\xA9", 2}});
    TestListingQuery q = sorted(ListSort::Name);
    TestListing l = ListTests(files, testFile, q);
    ASSERT_EQ(l.rows.size(), 3u);
    // Folded to lower case and, in the C locale the tests run in (as the sort above), compared by
    // code point: "quote", "été", "œuvre". By the stored bytes "œuvre" (0x9C) would come second.
    EXPECT_EQ(numbers(q), (V{1, 3, 2}));
    for (const ListedTest& t : l.rows)
        if (t.RecordNo == 1) {
            EXPECT_EQ(TestNameCell(t, false), "Quote \"x\" |1  |1");
        }
    q.gunActive = true;
    q.gunName = "g|UN \"Q\"";
    EXPECT_EQ(numbers(q), (V{1}));
    // Characters the code page cannot hold become "?" when stored, and still list.
    write({{"\xE4\xB8\xAD", 1}});
    EXPECT_EQ(ListTests(files, testFile, {}).rows.back().TestName.str(), "?");
}

TEST_F(ListingTest, FilesThatListNothingSayWhy) {
    const std::string foreign = dir.file("foreign.tnx");
    write({{"x", 1}}, foreign);
    auto b = fileBytes(foreign);
    b[1] = 'X';
    writeBytes(foreign, b);
    const std::string allDeleted = dir.file("deleted.tnx");
    write({{"x", 1}}, allDeleted);
    setDeleted(allDeleted, 1, 7, 40534);
    const std::string onlyTemplate = dir.file("template.tnx");
    write({{"x", 0}}, onlyTemplate);

    struct Case {
        std::string path;
        ListingState state;
        std::string text;
    } cases[] = {
        {dir.file("none.tnx"), ListingState::EmptyOrMissing,
         "Test file empty or missing:  " + dir.file("none.tnx")},
        {allDeleted, ListingState::EmptyOrMissing, "Test file empty or missing:  " + allDeleted},
        {foreign, ListingState::FailsId, "Test file fails ID check:  " + foreign},
        {onlyTemplate, ListingState::NoRows, "Test file empty or no tests to view"},
    };
    TestListingQuery groups;
    groups.which = TestSelection::Groups;
    for (const Case& c : cases) {
        TestListing l = ListTests(files, c.path, groups);
        EXPECT_EQ(l.state, c.state) << c.path;
        EXPECT_TRUE(l.rows.empty());
        EXPECT_EQ(ListingMessage(RecordKind::Test, l.state, c.path),
                  std::vector<std::string>{c.text});
    }
    EXPECT_EQ(ListingMessage(RecordKind::Gun, ListingState::CannotOpen, "/g"),
              (std::vector<std::string>{"Could not open the gun file for read", "File:  /g"}));
    EXPECT_EQ(ListTemplates(files, RecordKind::Gun, foreign, false).state, ListingState::FailsId);
}

TEST_F(ListingTest, TemplatesListInFileOrderOrByNameSkippingDeleted) {
    for (const char* name : {"m60", "Browning", "M60", "gone", "apex"})
        ASSERT_TRUE(files.WriteGunRecord(gunFile, 0, makeGun(name)));
    setDeleted(gunFile, 4, 7, 205);
    auto order = [&](bool sort) {
        V out;
        for (const auto& t : ListTemplates(files, RecordKind::Gun, gunFile, sort).rows)
            out.push_back(t.RecordNo);
        return out;
    };
    EXPECT_EQ(order(false), (V{1, 2, 3, 5}));
    EXPECT_EQ(order(true), (V{5, 2, 3, 1}));
    ASSERT_TRUE(files.WriteLoadRecord(loadFile, 0, makeLoad("Ball")));
    auto loads = ListTemplates(files, RecordKind::Load, loadFile, false);
    ASSERT_EQ(loads.rows.size(), 1u);
    EXPECT_EQ(loads.rows[0].Name, "Ball");
}

// Another station compacts the file between the listing and the delete: the delete finds the
// listed records changed under its lock and removes nothing.
TEST_F(ListingTest, ADeleteOfRecordsAnotherProgramMovedChangesNothing) {
    write({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}});
    TestListing l = ListTests(files, testFile, {});
    std::vector<PickedRecord> picks = {PickOf(l.rows[2])};  // "C", record 3
    EXPECT_TRUE(CheckPicks(files, RecordKind::Test, testFile, picks));

    pid_t pid = ::fork();
    if (pid == 0) {
        StatusCodes c2;
        ScriptedPrompt p2;
        VirtualClock k2;
        RecordFiles other(c2, p2, k2);
        ::_exit(DeleteTestRecords(other, testFile, {1}) ? 0 : 1);  // "D" moves into record 1
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Record 3 is still "C", but record 1 now holds "D": a pick of record 1 ("A") is stale.
    EXPECT_TRUE(CheckPicks(files, RecordKind::Test, testFile, picks));
    picks.push_back(PickOf(l.rows[0]));
    EXPECT_FALSE(CheckPicks(files, RecordKind::Test, testFile, picks));
    EXPECT_EQ(codes.FileErrorState, FileError::FileChanged);

    codes.FileErrorState = FileError::None;
    EXPECT_FALSE(DeleteRecords(files, RecordKind::Test, testFile, {3, 1},
                               PickCheck(RecordKind::Test, picks)));
    EXPECT_EQ(codes.FileErrorState, FileError::FileChanged);
    EXPECT_EQ(activeTests(),
              (std::vector<std::pair<std::string, int>>{{"D", 1}, {"B", 1}, {"C", 1}}));

    // A record cut off the end counts as changed too, and a fresh listing deletes as chosen.
    picks = {PickOf(l.rows[3])};
    EXPECT_FALSE(CheckPicks(files, RecordKind::Test, testFile, picks));
    l = ListTests(files, testFile, {});
    EXPECT_TRUE(DeleteRecords(files, RecordKind::Test, testFile, {3},
                              PickCheck(RecordKind::Test, {PickOf(l.rows[2])})));
    EXPECT_EQ(activeTests(), (std::vector<std::pair<std::string, int>>{{"D", 1}, {"B", 1}}));
}

}  // namespace
}  // namespace tnx::testing
