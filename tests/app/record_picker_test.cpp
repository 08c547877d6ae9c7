// What the first record picker lists: the templates or the groups of the current test file, the
// gun and load templates, and the texts that say why there is nothing to pick.

#include "app_fixture.h"

namespace tnx::testing {
namespace {

using Picking = AppTest;

TEST_F(Picking, TemplatesAndGroupsAreListedApart) {
    store(testFile(), *record("Lot 9", 0));
    store(testFile(), *record("Lot 9", 1, 4));
    store(testFile(), *record("Lot 9", 2, 6));
    start();
    const PickList templates = TestPickList(*ctx, true);
    ASSERT_TRUE(templates.valid);
    ASSERT_EQ(templates.rows.size(), 1u);
    EXPECT_EQ(templates.rows[0].recordNo, 1);
    EXPECT_EQ(templates.rows[0].cells.at(0), "Lot 9");
    EXPECT_EQ(templates.headings.at(0), "Test Template Name");

    const PickList groups = TestPickList(*ctx, false);
    ASSERT_EQ(groups.rows.size(), 2u);
    EXPECT_EQ(groups.rows[1].recordNo, 3);
    EXPECT_EQ(groups.rows[1].cells.at(0), "Lot 9  |2");
    EXPECT_EQ(groups.rows[1].cells.at(1), "6");
    EXPECT_EQ(groups.headings.at(0), "Test Name  |Group #");
}

TEST_F(Picking, EmptyMissingAndForeignFilesSayWhy) {
    start();
    PickList l = TestPickList(*ctx, true);
    EXPECT_FALSE(l.valid);
    EXPECT_EQ(l.emptyText, "Test file empty or missing:  " + testFile());

    store(testFile(), *record("Only a template", 0));
    l = TestPickList(*ctx, false);
    EXPECT_FALSE(l.valid);
    EXPECT_EQ(l.emptyText, "Test file empty or no tests to view");

    writeForeignTestFile(testFile());
    l = TestPickList(*ctx, true);
    EXPECT_EQ(l.emptyText, "Test file fails ID check:  " + testFile());
    EXPECT_EQ(ctx->Codes.FileErrorState, 7);

    EXPECT_EQ(GunPickList(*ctx).emptyText,
              "Gun file empty or missing:  " + folder.file("GunData.tnx"));
    EXPECT_EQ(LoadPickList(*ctx).emptyText,
              "Load file empty or missing:  " + folder.file("LoadData.tnx"));
}

}  // namespace
}  // namespace tnx::testing
