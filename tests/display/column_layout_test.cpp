// The column layout of the shot grid, with text widths of 10 pixels a character so that every
// position can be worked out by hand, and with the grid's real font.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "core/measure_flags.h"
#include "display/colors.h"
#include "display/column_painting.h"

namespace tnx {
namespace {

int TenPerChar(std::string_view s) {
    return 10 * static_cast<int>(s.size());
}

TEST(LayOutColumns, AllSelectionsAtTenPixelsACharacter) {
    ColumnLayout layout;
    ASSERT_TRUE(LayOutColumns(TenPerChar, MeasureSelection{}, layout));
    // Samples are the wider concatenation: 44 characters plus two spaces = 460 pixels; the gap
    // (760 - 460) / 8 = 37 is held to 25; 460 + 8 * 25 = 660 leaves a margin of 48.
    EXPECT_EQ(layout.gap, 25);
    EXPECT_EQ(layout.margin, 48);
    const std::vector<std::pair<int, int>> expected = {
        {2, 32}, {57, 157}, {182, 232}, {257, 307}, {332, 432}, {457, 507}, {532, 592}, {617, 682}};
    ASSERT_EQ(layout.count(), 8);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(layout.columns[c].left, expected[c].first) << c;
        EXPECT_EQ(layout.columns[c].right, expected[c].second) << c;
    }
    EXPECT_EQ(layout.gridWidth(0), 55);
    EXPECT_EQ(layout.gridWidth(7), 65);
    EXPECT_EQ(layout.totalWidth(), 680);
    EXPECT_EQ(layout.gridColumnOf(ColVelocity), 3);
    EXPECT_EQ(layout.columns[4].heading, "Epoch Time");

    // "Muzzle" spans 57..307 and is padded to at least 250 - 20 pixels, "Target" 332..682.
    ASSERT_EQ(layout.upper.size(), 2u);
    EXPECT_EQ(layout.upper[0].text, "---------Muzzle---------");
    EXPECT_EQ(layout.upper[0].left, 57);
    EXPECT_EQ(layout.upper[1].text, std::string(14, '-') + "Target" + std::string(14, '-'));
    EXPECT_EQ(layout.upper[1].left, 332);
}

TEST(LayOutColumns, SelectionsChooseColumnsAndHeadings) {
    MeasureSelection noMuzzleRate;
    noMuzzleRate.MuzzleRof = false;
    ColumnLayout layout;
    ASSERT_TRUE(LayOutColumns(TenPerChar, noMuzzleRate, layout));
    EXPECT_EQ(layout.count(), 7);
    EXPECT_EQ(layout.gridColumnOf(ColMuzzleROF), -1);
    ASSERT_EQ(layout.upper.size(), 1u);  // "Muzzle" belongs to the muzzle rate of fire
    EXPECT_NE(layout.upper[0].text.find("Target"), std::string::npos);

    MeasureSelection roundOnly{true, false, false, false, false};
    ASSERT_TRUE(LayOutColumns(TenPerChar, roundOnly, layout));
    ASSERT_EQ(layout.count(), 1);
    EXPECT_EQ(layout.gap, 15);  // no gap for one column, raised to the least gap
    EXPECT_EQ(layout.columns[0].right, 2 + 30 + 5);
    EXPECT_TRUE(layout.upper.empty());
}

TEST(LayOutColumns, ColumnsThatDoNotFitKeepThePreviousLayout) {
    ColumnLayout layout;
    ASSERT_TRUE(LayOutColumns(TenPerChar, MeasureSelection{}, layout));
    const int before = layout.totalWidth();
    auto wide = [](std::string_view s) { return 17 * static_cast<int>(s.size()); };
    EXPECT_FALSE(LayOutColumns(wide, MeasureSelection{}, layout));
    EXPECT_EQ(layout.totalWidth(), before);
    EXPECT_EQ(layout.count(), 8);
}

TEST(LayOutColumns, GridFontFitsAllColumns) {
    ColumnLayout layout;
    const QFontMetrics fm(ArialPx(17));
    ASSERT_TRUE(LayOutColumns(WidthsOf(fm), MeasureSelection{}, layout));
    EXPECT_LE(layout.totalWidth(), 760);
    // Every column holds its heading and its widest sample.
    for (int c = 0; c < layout.count(); ++c) {
        const int slot = layout.columns[c].slot;
        const int need = std::max(fm.horizontalAdvance(QString::fromUtf8(SlotHeading(slot).data())),
                                  fm.horizontalAdvance(QString::fromUtf8(SlotSample(slot).data())));
        EXPECT_GE(layout.gridWidth(c), need) << c;
    }
}

TEST(PaintSampleHeading, HeadingColourWithBothRowsOfHeadingsAtTheMargin) {
    ColumnLayout layout;
    const QFont font = ArialPx(17);
    ASSERT_TRUE(LayOutColumns(WidthsOf(QFontMetrics(font)), MeasureSelection{}, layout));
    QImage image(760, 45, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        PaintSampleHeading(p, layout, PaletteQColor(11), font);
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 0));
    auto inkBetween = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (image.pixelColor(x, y).lightness() < 80) return true;
        return false;
    };
    const int rnd = layout.margin + layout.columns[0].left;
    EXPECT_FALSE(inkBetween(0, rnd, 0, 45));         // nothing left of the first column
    EXPECT_TRUE(inkBetween(rnd, rnd + 30, 22, 42));  // "Rnd" on the lower row
    EXPECT_FALSE(inkBetween(rnd, rnd + 30, 0, 20));  // no upper heading over it
    const int muzzle = layout.margin + layout.upper[0].left;
    EXPECT_TRUE(inkBetween(muzzle, muzzle + 30, 0, 20));  // the dashes of "Muzzle"
}

TEST(MeasureSelection, ReadFromTheRecordFlags) {
    TestRecord rec{};
    MeasureFlag(rec, Measure::ShotNumber) = 1;
    MeasureFlag(rec, Measure::Velocity) = 1;
    const MeasureSelection s = MeasureSelection::FromRecord(rec);
    EXPECT_TRUE(s.ShotNumber);
    EXPECT_TRUE(s.Velocity);
    EXPECT_FALSE(s.Target);
    EXPECT_FALSE(s.MuzzleTime);
    EXPECT_FALSE(s.MuzzleRof);
}

}  // namespace
}  // namespace tnx
