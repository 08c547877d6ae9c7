/*
 * Checks how LoadUnits picks display units and how AnnounceUnitChange reports a changed choice.
 * The fixture writes an optional units file into a scratch folder, then passes the English choice,
 * the folder, a scripted prompt and the decimal separator to LoadUnits, which may turn a metric
 * choice back to English. English units are built in and ignore the file. Metric values come from
 * the file, with metric defaults for missing or unusable keys, and toDisplay and toStored convert
 * between stored English values and the shown units.
 */
#include "core/unit_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/ini_file.h"
#include "core/prompt.h"
#include "core/temp_folder.h"
#include "support/scripted_prompt.h"
#include "support/test_paths.h"

namespace tnx {
namespace {

using testing::TempFolder;

class UnitsTest : public ::testing::Test {
  protected:
    // Passing no text leaves the folder as it is, so a later load still sees a file written
    // earlier.
    void load(bool english, const char* fileText = nullptr, char decimal = '.') {
        if (fileText) dir.write(kUnitsFileName, fileText);
        useEnglish = english;
        LoadUnits(units, useEnglish, dir.path(), prompt, decimal);
    }
    TempFolder dir;
    UnitSystem units;
    bool useEnglish = true;
    ScriptedPrompt prompt;
};

// A metric file is loaded first and then English is chosen: the file's label must not carry over.
// English factors are 1 with offset 0, so 59 shows as 59.
TEST_F(UnitsTest, EnglishUnitsAreBuiltIn) {
    load(false, "[Measurement Units]\nLabelDist1=metres\n");
    load(true);
    EXPECT_TRUE(units.EnglishInEffect);
    EXPECT_EQ(units.LabelDist1, "feet");
    EXPECT_EQ(units.LabelTemp,
              "\xC2\xB0"
              "F");
    EXPECT_EQ(units.CvrtDist1, 1.0);
    EXPECT_EQ(units.CvrtTempOffset, 0.0);
    EXPECT_EQ(units.toDisplay(UnitKind::Temperature, 59), 59);
    EXPECT_TRUE(prompt.shown.empty());
}

// Without the file, a metric choice falls back to English, sets useEnglish back to true and shows
// one error naming the expected path.
TEST_F(UnitsTest, MissingMetricFileFallsBackToEnglishWithAMessage) {
    load(false);
    EXPECT_TRUE(useEnglish);
    EXPECT_TRUE(units.EnglishInEffect);
    EXPECT_EQ(units.LabelDist1, "feet");
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(prompt.lastText(),
              "English units will be used because the Metric units definition file is "
              "missing.\r\n\r\nCan't find: " +
                  dir.file("tnxsysunits.ini"));
}

TEST_F(UnitsTest, MetricFileValuesOverrideAndMissingKeysTakeMetricDefaults) {
    load(false,
         "[Measurement Units]\r\n"
         "LabelTemp=\xB0"
         "C\r\n"                      // Windows-1252 degree sign
         "LabelDist1=kilometres\r\n"  // cut to 9 characters
         "CvrtDist1=0,001\r\n"        // the locale's separator
         "CvrtBulWgt=0\r\n"           // no factor of zero
         "CvrtDist4=mm\r\n",          // no number: the default
         ',');
    EXPECT_FALSE(useEnglish);
    EXPECT_FALSE(units.EnglishInEffect);
    EXPECT_EQ(units.LabelTemp,
              "\xC2\xB0"
              "C");
    EXPECT_EQ(units.LabelDist1, "kilometre");
    EXPECT_EQ(units.CvrtDist1, 0.001);
    // The reverse factor is 1 / 0.001 = 1000.
    EXPECT_EQ(units.RecDist1, 1000);
    // A zero factor is rejected, so the metric default applies.
    EXPECT_EQ(units.CvrtBulWgt, 0.06479891);
    EXPECT_EQ(units.CvrtDist4, 25.40);
    // A key absent from the file takes its metric default.
    EXPECT_EQ(units.LabelBaroPress, "mm Hg");
    EXPECT_EQ(units.CvrtTempOffset, 32.0);
    // Temperature shows as (stored - 32) * 0.555555, and the reverse multiplier is its reciprocal.
    EXPECT_DOUBLE_EQ(units.RecTempMult, 1 / 0.555555);
    EXPECT_TRUE(prompt.shown.empty());
}

// Uses the shipped units file. Its metric values must equal the built-in defaults, and each kind
// converts a stored English value to the shown one: 212 - 32 = 180, and 180 * 0.555555 = 99.9999;
// 10 feet * 0.3048 = 3.048 meters; 150 * 0.06479891 = 9.7198365 grams.
TEST_F(UnitsTest, ShippedMetricFileConvertsTheStoredEnglishValues) {
    ASSERT_TRUE(std::filesystem::copy_file(tnx::test::DataDir() + "/" + kUnitsFileName,
                                           dir.file(kUnitsFileName)));
    IniFile shipped;
    ASSERT_TRUE(shipped.load(dir.file(kUnitsFileName)));
    EXPECT_EQ(shipped.keys(kUnitsSection).size(), 30u);  // every label and factor given

    load(false);
    UnitSystem metric = UnitSystem::MetricDefaults();
    EXPECT_EQ(units.LabelTemp, metric.LabelTemp);
    EXPECT_EQ(units.CvrtBulWgt, metric.CvrtBulWgt);
    EXPECT_EQ(units.CvrtDist3_5, metric.CvrtDist3_5);

    struct Case {
        UnitKind kind;
        double stored, display;
        const char* label;
    };
    for (auto c :
         {Case{UnitKind::Temperature, 32, 0,
               "\xC2\xB0"
               "C"},
          Case{UnitKind::Temperature, 212, 99.9999,
               "\xC2\xB0"
               "C"},
          Case{UnitKind::Distance, 10, 3.048, "meters"},
          Case{UnitKind::Velocity, 1000, 304.8, "mps"},
          Case{UnitKind::SmallLength, 12, 30.48, "cm"},
          Case{UnitKind::Pressure, 29.53, 750.062, "mm Hg"},
          Case{UnitKind::BulletWeight, 150, 9.7198365, "grams"},
          Case{UnitKind::Weight, 50, 3.2399455, "grams"}, Case{UnitKind::None, 55, 55, ""}}) {
        EXPECT_NEAR(units.toDisplay(c.kind, c.stored), c.display, 1e-6) << c.label;
        // Converting back must return the stored value within 1e-9, so toStored undoes toDisplay.
        EXPECT_NEAR(units.toStored(c.kind, units.toDisplay(c.kind, c.stored)), c.stored, 1e-9);
        EXPECT_EQ(units.label(c.kind), c.label);
    }
}

// A message appears only when the chosen system differs from EnglishInEffect, and it is an
// Information message saying a restart is needed.
TEST(UnitChange, AnnouncedOnlyWhenTheChoiceDiffersFromTheUnitsInEffect) {
    struct Case {
        bool inEffect, chosen;
        const char* text;  // null: no message
    };
    for (auto c : {Case{true, true, nullptr}, Case{false, false, nullptr},
                   Case{false, true,
                        "The change from Metric to English units occurs only after you close "
                        "and restart the Tarnex program."},
                   Case{true, false,
                        "The change from English to Metric units occurs only after you close "
                        "and restart the Tarnex program."}}) {
        // A fresh UnitSystem and prompt for each case means shown holds only that case's message.
        UnitSystem units;
        units.EnglishInEffect = c.inEffect;
        ScriptedPrompt prompt;
        AnnounceUnitChange(units, c.chosen, prompt);
        if (!c.text) {
            EXPECT_TRUE(prompt.shown.empty());
            continue;
        }
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, MessageKind::Information);
        EXPECT_EQ(prompt.lastText(), c.text);
    }
}

}  // namespace
}  // namespace tnx
