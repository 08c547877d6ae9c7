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
    std::map<Parameter, std::string> texts;
    std::string text(Parameter p) const override {
        auto it = texts.find(p);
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
    for (Parameter p : ParameterTable::numberFieldOrder()) {
        EXPECT_EQ(table.CheckParameter(p, "-1").text, "0.00") << NumberOf(p);
        EXPECT_TRUE(table.CheckParameter(p, "-1").outOfRange) << NumberOf(p);
        EXPECT_EQ(table.CheckParameter(p, " 12.345 ").text, "12.35") << NumberOf(p);
    }
    EXPECT_EQ(table.FormatParameter(Parameter::MuzlToScr1, 1234567.0), "1234567.00");
    EXPECT_EQ(table.FormatParameter(Parameter::MuzlToScr1, 12345678.0),
              "1.234568E07");  // beyond 7 digits
}

TEST_F(ParameterTableTest, EntriesAreHeldInSinglePrecision) {
    auto p = table.ParseParameter(Parameter::BC, "0.1");
    EXPECT_FALSE(p.outOfRange);
    EXPECT_EQ(p.value, static_cast<double>(0.1f));
    EXPECT_EQ(table.ParseParameter(Parameter::BC, "junk").value, 0.0);  // falls back to MinRange
    EXPECT_EQ(table.ParseParameter(Parameter::BC, "5 grains").value,
              5.0);  // cut at the first space
}

TEST_F(ParameterTableTest, MetricRangesAreShownInDisplayUnitsButComparedInEnglish) {
    table.setUnits(&metric);
    auto& e = table.entry(Parameter::MuzlToScr1);
    e.MinRange = 1;
    e.MaxRange = 100;
    e.Default = 10;
    auto r = table.ValidateEntry(Parameter::MuzlToScr1, " 50 ", prompt);  // 50 m = 164 ft
    EXPECT_TRUE(r.outOfRange);
    EXPECT_EQ(r.text, "50");  // the operator's text stays for correction
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              "  <<< Range Error >>>\r\n\r\nMinumum Value:  0.30 meters\r\n"
              "Maximum Value:  30.48 meters\r\nError No: 0024");
    r = table.ValidateEntry(Parameter::MuzlToScr1, "30", prompt);
    EXPECT_FALSE(r.outOfRange);
    EXPECT_EQ(r.text, "30.00");
    EXPECT_NEAR(table.ParseParameter(Parameter::MuzlToScr1, "30").value, 30 / 0.3048, 1e-4);
    // Out of range: the check replaces the text by the default in display units.
    EXPECT_EQ(table.CheckParameter(Parameter::MuzlToScr1, "50").text, "3.05");
}

TEST_F(ParameterTableTest, CelsiusIsComparedWithFahrenheitLimitsAfterConversion) {
    table.setUnits(&metric);
    auto& e = table.entry(Parameter::Temp);
    e.MinRange = -40;
    e.MaxRange = 140;
    e.Default = 59;
    EXPECT_FALSE(table.CheckParameter(Parameter::Temp, "50").outOfRange);  // 122 F
    EXPECT_TRUE(table.CheckParameter(Parameter::Temp, "61").outOfRange);   // 141.8 F
    EXPECT_EQ(table.CheckParameter(Parameter::Temp, "61").text, "15.00");  // 59 F shown in C
    EXPECT_EQ(table.FormatParameter(Parameter::Temp, 32), "0.00");
    EXPECT_NEAR(table.ParseParameter(Parameter::Temp, "20").value, 20 / 0.555555 + 32, 1e-3);
}

TEST_F(ParameterTableTest, VelocityUsesTheDistanceFactorAndLabel) {
    table.setUnits(&metric);
    auto& e = table.entry(Parameter::TrgtVel);
    e.MinRange = 1150;
    e.MaxRange = 5000;
    e.DPFormat = 0;
    table.ValidateEntry(Parameter::TrgtVel, "100", prompt);
    EXPECT_EQ(prompt.lastText(),
              "  <<< Range Error >>>\r\n\r\nMinumum Value:  351 meters\r\n"
              "Maximum Value:  1524 meters\r\nError No: 0024");
}

TEST_F(ParameterTableTest, MessagesOfTextAndUnitlessParameters) {
    table.entry(Parameter::TestName).MinRange = 2;
    EXPECT_TRUE(table.ValidateEntry(Parameter::TestName, " A ", prompt).outOfRange);
    EXPECT_EQ(prompt.lastText(),
              "  <<< Length Error >>>\r\n\r\nThe minimum length for this\r\nparameter is 2 "
              "characters.\r\nError No: 0024");
    table.entry(Parameter::RateOfFire).MaxRange = 3000;
    EXPECT_TRUE(table.ValidateEntry(Parameter::RateOfFire, "4000", prompt).outOfRange);
    EXPECT_EQ(prompt.lastText(),
              "  <<< Range Error >>>\r\n\r\nMinumum Value:  0.00\r\nMaximum Value:  "
              "3000.00\r\nError No: 0024");
    // Fields without a checked parameter number pass through trimmed, silently.
    auto r = table.ValidateEntry(Parameter::Operator, "  Operator X ", prompt);
    EXPECT_EQ(r.text, "Operator X");
    EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST_F(ParameterTableTest, TextFieldsRefuseCharactersTheRecordCannotHold) {
    struct Case {
        Parameter parameter;
        const char* text;
        const char* refused;  // the character named, or nullptr when the text is taken
    } cases[] = {
        {Parameter::TestName, "\u0442\u0435\u0441\u04421",
         "\u0442"},  // "тест1" would be stored as "????1"
        {Parameter::GunName, "M60 \u2116 5", "\u2116"},
        {Parameter::LoadName, "Ball \u20ac5 \u00e9t\u00e9", nullptr},  // euro sign and accents fit
        {Parameter::Operator, "\u674e", "\u674e"},                     // operator
        {Parameter::TestBay, "Bay \U0001F600", "\U0001F600"},          // test bay
        {Parameter::MfgModel, "Mfg \u0394", "\u0394"},                 // a gun text
        {Parameter::Powder, "IMR \u2013 4895", nullptr},               // en dash fits
        {Parameter::MuzlToScr1, "\u0442", nullptr},  // numbers are read as numbers
    };
    for (const auto& c : cases) {
        prompt.shown.clear();
        auto r = table.ValidateEntry(c.parameter, c.text, prompt);
        if (!c.refused) {
            EXPECT_TRUE(c.parameter == Parameter::MuzlToScr1 || !r.outOfRange) << c.text;
            continue;
        }
        EXPECT_TRUE(r.outOfRange) << c.text;
        EXPECT_EQ(r.text, c.text);  // the operator's text stays for correcting
        ASSERT_EQ(prompt.shown.size(), 1u) << c.text;
        EXPECT_NE(prompt.lastText().find(std::string("\"") + c.refused + "\""), std::string::npos)
            << prompt.lastText();
    }
}

TEST_F(ParameterTableTest, InactiveEntriesAreNotChecked) {
    table.entry(Parameter::MuzlToTrgt).Active = false;
    auto r = table.CheckParameter(Parameter::MuzlToTrgt, " -7 ");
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
    fields.texts[Parameter::TrgtVel] = "-5";  // checked after the target size
    fields.texts[Parameter::TrgtSize] = "-5";
    EXPECT_EQ(table.CheckAllParameters(rec, fields, fes), "Target Size out of range");
    EXPECT_EQ(fes, 1);
}

}  // namespace
}  // namespace tnx
