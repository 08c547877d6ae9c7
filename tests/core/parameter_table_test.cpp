#include "core/parameter_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "core/prompt.h"
#include "core/test_record.h"
#include "core/unit_system.h"
#include "support/scripted_prompt.h"

namespace tnx {
namespace {

struct Fields : ParameterTable::FieldTexts {
    std::map<int, std::string> texts;
    std::string text(int n) const override {
        auto it = texts.find(n);
        return it == texts.end() ? "1" : it->second;
    }
};

class ParameterTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        english = UnitSystem::English();
        metric = UnitSystem::MetricDefaults();
        metric.EnglishInEffect = false;
        metric.computeReciprocals();
        table.setUnits(&english);
    }
    UnitSystem english, metric;
    ParameterTable table;
    ScriptedPrompt prompt;
};

TEST_F(ParameterTableTest, WithoutRangesEveryNumberTakesZeroTo999999AndMinusOneTidiesToZero) {
    for (int n : ParameterTable::numberFieldOrder()) {
        EXPECT_EQ(table.CheckParameter(n, "-1").text, "0.00") << n;
        EXPECT_TRUE(table.CheckParameter(n, "-1").outOfRange) << n;
        EXPECT_EQ(table.CheckParameter(n, " 12.345 ").text, "12.35") << n;
    }
    EXPECT_EQ(table.FormatParameter(2, 1234567.0), "1234567.00");
    EXPECT_EQ(table.FormatParameter(2, 12345678.0), "1.234568E07");  // beyond 7 digits
}

TEST_F(ParameterTableTest, EntriesAreHeldInSinglePrecision) {
    auto p = table.ParseParameter(32, "0.1");
    EXPECT_FALSE(p.outOfRange);
    EXPECT_EQ(p.value, static_cast<double>(0.1f));
    EXPECT_EQ(table.ParseParameter(32, "junk").value, 0.0);      // falls back to MinRange
    EXPECT_EQ(table.ParseParameter(32, "5 grains").value, 5.0);  // cut at the first space
}

TEST_F(ParameterTableTest, MetricRangesAreShownInDisplayUnitsButComparedInEnglish) {
    table.setUnits(&metric);
    auto& e = table.entry(2);
    e.MinRange = 1;
    e.MaxRange = 100;
    e.Default = 10;
    auto r = table.ValidateEntry(2, " 50 ", prompt);  // 50 m = 164 ft
    EXPECT_TRUE(r.outOfRange);
    EXPECT_EQ(r.text, "50");  // the operator's text stays for correction
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              "  <<< Range Error >>>\r\n\r\nMinumum Value:  0.30 meters\r\n"
              "Maximum Value:  30.48 meters\r\nError No: 0024");
    r = table.ValidateEntry(2, "30", prompt);
    EXPECT_FALSE(r.outOfRange);
    EXPECT_EQ(r.text, "30.00");
    EXPECT_NEAR(table.ParseParameter(2, "30").value, 30 / 0.3048, 1e-4);
    // Out of range: the check replaces the text by the default in display units.
    EXPECT_EQ(table.CheckParameter(2, "50").text, "3.05");
}

TEST_F(ParameterTableTest, CelsiusIsComparedWithFahrenheitLimitsAfterConversion) {
    table.setUnits(&metric);
    auto& e = table.entry(7);
    e.MinRange = -40;
    e.MaxRange = 140;
    e.Default = 59;
    EXPECT_FALSE(table.CheckParameter(7, "50").outOfRange);  // 122 F
    EXPECT_TRUE(table.CheckParameter(7, "61").outOfRange);   // 141.8 F
    EXPECT_EQ(table.CheckParameter(7, "61").text, "15.00");  // 59 F shown in C
    EXPECT_EQ(table.FormatParameter(7, 32), "0.00");
    EXPECT_NEAR(table.ParseParameter(7, "20").value, 20 / 0.555555 + 32, 1e-3);
}

TEST_F(ParameterTableTest, VelocityUsesTheDistanceFactorAndLabel) {
    table.setUnits(&metric);
    auto& e = table.entry(4);
    e.MinRange = 1150;
    e.MaxRange = 5000;
    e.DPFormat = 0;
    table.ValidateEntry(4, "100", prompt);
    EXPECT_EQ(prompt.lastText(),
              "  <<< Range Error >>>\r\n\r\nMinumum Value:  351 meters\r\n"
              "Maximum Value:  1524 meters\r\nError No: 0024");
}

TEST_F(ParameterTableTest, MessagesOfTextAndUnitlessParameters) {
    table.entry(1).MinRange = 2;
    EXPECT_TRUE(table.ValidateEntry(1, " A ", prompt).outOfRange);
    EXPECT_EQ(prompt.lastText(),
              "  <<< Length Error >>>\r\n\r\nThe minimum length for this\r\nparameter is 2 "
              "characters.\r\nError No: 0024");
    table.entry(19).MaxRange = 3000;
    EXPECT_TRUE(table.ValidateEntry(19, "4000", prompt).outOfRange);
    EXPECT_EQ(prompt.lastText(),
              "  <<< Range Error >>>\r\n\r\nMinumum Value:  0.00\r\nMaximum Value:  "
              "3000.00\r\nError No: 0024");
    // Fields without a checked parameter number pass through trimmed, silently.
    auto r = table.ValidateEntry(41, "  Operator X ", prompt);
    EXPECT_EQ(r.text, "Operator X");
    EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST_F(ParameterTableTest, InactiveEntriesAreNotChecked) {
    table.entry(5).Active = false;
    auto r = table.CheckParameter(5, " -7 ");
    EXPECT_FALSE(r.outOfRange);
    EXPECT_EQ(r.text, "-7");
}

TEST_F(ParameterTableTest, CheckAllReportsTheFirstFailureInFieldOrder) {
    TestRecord rec;
    std::memset(&rec, 0, sizeof rec);
    Fields fields;
    int fes = -1;
    EXPECT_EQ(table.CheckAllParameters(rec, fields, fes), "No test measurement selected");
    EXPECT_EQ(fes, 1);
    rec.MeasureFlags[18] = 1;
    EXPECT_EQ(table.CheckAllParameters(rec, fields, fes), "");
    EXPECT_EQ(fes, 0);
    fields.texts[4] = "-5";  // checked after 6 in the field order
    fields.texts[6] = "-5";
    EXPECT_EQ(table.CheckAllParameters(rec, fields, fes), "Target Size out of range");
    EXPECT_EQ(fes, 1);
}

}  // namespace
}  // namespace tnx
