// The gate for record changes: each change checks the picks under the lock it acts under, and
// says whether it was done, whether another station changed the picked records first (nothing
// changed), or whether it failed.

#include "library/record_gate.h"

#include "library/library_fixture.h"
#include "library/record_delete.h"

namespace tnx::testing {
namespace {

using Tests = std::vector<std::pair<std::string, int>>;

// Four tests, two of them "Beta" and "beta" in group 2, which a name search cannot tell apart, so
// changes have to go by record number.
class RecordGateTest : public LibraryTest {
  protected:
    void SetUp() override { appendTests({{"Alpha", 1}, {"Beta", 2}, {"beta", 2}, {"Gamma", 3}}); }
    // A pick as the listing shows record n.
    PickedRecord pick(int n) {
        TestHead h;
        EXPECT_TRUE(files.IsActiveTestRecord(testFile, n, &h));
        auto rec = makeTest("", 0);
        EXPECT_TRUE(files.ReadTestRecord(testFile, n, *rec));
        return {n, h.TestName.raw(), h.GroupNo, rec->TestDate};
    }
    // A second RecordFiles with its own StatusCodes stands for another station, so the fixture's
    // codes see nothing of its delete.
    void otherStationDeletes(int n) {
        StatusCodes other;
        RecordFiles station(other, prompt, clock);
        ASSERT_TRUE(DeleteTestRecords(station, testFile, {n}));
    }
    RecordGate gate{files};
};

TEST_F(RecordGateTest, EachChangeIsDoneOnThePickedRecords) {
    // Only record 3 is renamed: record 2, the same name but for case and the same group, keeps
    // "Beta".
    GateOutcome o = gate.Rename(testFile, pick(3), "Delta", RenameOption::SelectedGroup);
    EXPECT_EQ(o.result, GateResult::Done);
    EXPECT_EQ(o.change.records, std::vector<int>{3});
    EXPECT_EQ(activeTests(), (Tests{{"Alpha", 1}, {"Beta", 2}, {"Delta", 2}, {"Gamma", 3}}));

    const std::string copy = dir.file("copy.tnx");
    // Copied in the order of the picks, so Gamma lands before Alpha in the copy file.
    o = gate.Copy(testFile, copy, {pick(4), pick(1)});
    EXPECT_EQ(o.result, GateResult::Done);
    EXPECT_EQ(o.count, 2);
    EXPECT_EQ(o.change.path, copy);
    EXPECT_EQ(activeTests(copy), (Tests{{"Gamma", 3}, {"Alpha", 1}}));

    auto rec = makeTest("", 0);
    EXPECT_EQ(gate.ReadTest(testFile, pick(2), *rec).result, GateResult::Done);
    EXPECT_EQ(rec->TestName.str(), "Beta");

    // Gamma, the last record, fills slot 1 and the hole left at slot 3 is cut away.
    o = gate.Delete(RecordKind::Test, testFile, {pick(1), pick(3)});
    EXPECT_EQ(o.result, GateResult::Done);
    EXPECT_EQ(o.count, 2);
    EXPECT_EQ(o.change.path, testFile);
    EXPECT_EQ(activeTests(), (Tests{{"Gamma", 3}, {"Beta", 2}}));
}

TEST_F(RecordGateTest, PicksAnotherStationChangedChangeNothing) {
    // Both picks are taken before the other delete; afterwards record 2 holds Gamma and record 4
    // no longer exists.
    const PickedRecord second = pick(2), fourth = pick(4);
    otherStationDeletes(2);  // "Gamma" moves into record 2
    const auto before = fileBytes(testFile);
    auto rec = makeTest("Kept", 0);
    const std::string copy = dir.file("copy.tnx");
    struct Case {
        const char* what;
        std::function<GateOutcome()> run;
    } cases[] = {
        {"delete", [&] { return gate.Delete(RecordKind::Test, testFile, {second}); }},
        {"rename", [&] { return gate.Rename(testFile, second, "Delta", RenameOption::AllGroups); }},
        {"copy", [&] { return gate.Copy(testFile, copy, {second}); }},
        {"read", [&] { return gate.ReadTest(testFile, fourth, *rec); }},  // past the end now
    };
    // Every change is refused with FileChanged before touching anything: no records listed, the
    // test file's bytes unchanged, the read target kept, no copy file made and no message shown.
    for (const auto& c : cases) {
        GateOutcome o = c.run();
        EXPECT_EQ(o.result, GateResult::FileChanged) << c.what;
        EXPECT_EQ(o.code, FileError::FileChanged) << c.what;
        EXPECT_TRUE(o.change.records.empty()) << c.what;
        EXPECT_EQ(fileBytes(testFile), before) << c.what;
    }
    EXPECT_EQ(rec->TestName.str(), "Kept");
    EXPECT_EQ(RecordFiles::FileSizeOf(copy), 0);
    EXPECT_TRUE(prompt.shown.empty());  // the callers say so
}

TEST_F(RecordGateTest, AFailureCarriesItsCode) {
    // Not a test file, so the gate fails with the file's own code rather than reporting a change
    // by another station.
    writeBytes(testFile, std::vector<unsigned char>(41000, 'x'));
    PickedRecord p{1, "Alpha", 1, 0};
    GateOutcome o = gate.Rename(testFile, p, "Delta", RenameOption::SelectedGroup);
    EXPECT_EQ(o.result, GateResult::Failed);
    EXPECT_EQ(o.code, FileError::WrongIdentifier);
}

}  // namespace
}  // namespace tnx::testing
