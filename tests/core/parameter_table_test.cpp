#include "core/parameter_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "core/measure_flags.h"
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
              "  <<< Range Error >>>\r\n\r\nMinumum Value:  0.305 meters\r\n"
              "Maximum Value:  30.480 meters\r\nError No: 0024");
    r = table.ValidateEntry(Parameter::MuzlToScr1, "30", prompt);
    EXPECT_FALSE(r.outOfRange);
    EXPECT_EQ(r.text, "30.000");
    EXPECT_NEAR(table.ParseParameter(Parameter::MuzlToScr1, "30").value, 30 / 0.3048, 1e-4);
    // Out of range: the check replaces the text by the default in display units.
    EXPECT_EQ(table.CheckParameter(Parameter::MuzlToScr1, "50").text, "3.048");
}

TEST_F(ParameterTableTest, CelsiusIsComparedWithFahrenheitLimitsAfterConversion) {
    table.setUnits(&metric);
    auto& e = table.entry(Parameter::Temp);
    e.MinRange = -40;
    e.MaxRange = 140;
    e.Default = 59;
    EXPECT_FALSE(table.CheckParameter(Parameter::Temp, "50").outOfRange);   // 122 F
    EXPECT_TRUE(table.CheckParameter(Parameter::Temp, "61").outOfRange);    // 141.8 F
    EXPECT_EQ(table.CheckParameter(Parameter::Temp, "61").text, "15.000");  // 59 F shown in C
    EXPECT_EQ(table.FormatParameter(Parameter::Temp, 32), "0.000");
    EXPECT_NEAR(table.ParseParameter(Parameter::Temp, "20").value, 20 / 0.555555 + 32, 1e-3);
}

TEST_F(ParameterTableTest, MetricDisplayKeepsAStoredValueWithinHalfItsStep) {
    // Stored values on the grid of their English format, shown in metric units and read back,
    // land within half an English step: the metric display carries the decimals for it (a
    // weight shown to 0.1 g would move 150 gr to 149.69 gr).
    table.setUnits(&metric);
    struct Case {
        Parameter p;
        int decimals;       // DPFormat as shipped
        const char* shown;  // 150 steps of the English format, shown in metric
    };
    using P = Parameter;
    const Case cases[] = {
        {P::BullWgt, 1, "0.972"},     {P::PowderWgt, 1, "0.972"}, {P::MuzlToTrgt, 1, "4.57"},
        {P::Scr1ToScr2, 3, "0.0457"}, {P::TrgtVel, 0, "45.7"},    {P::Temp, 1, "-9.44"},
        {P::TrgtSize, 2, "3.81"},     {P::Baro, 2, "38.10"},      {P::Alt, 0, "45.7"}};
    for (const Case& c : cases) {
        ParameterEntry& e = table.entry(c.p);
        e.DPFormat = c.decimals;
        e.MinRange = -1e6;
        const double step = std::pow(10.0, -c.decimals);
        EXPECT_EQ(table.FormatParameter(c.p, 150 * step), c.shown) << NumberOf(c.p);
        for (int i = 0; i <= 4000; i += 7) {
            const double stored = i * step;
            const std::string shown = table.FormatParameter(c.p, stored);
            const double back = table.ParseParameter(c.p, shown).value;
            ASSERT_LE(std::fabs(back - stored), step / 2) << NumberOf(c.p) << " " << shown;
        }
    }
    // English units show the decimals of the settings file as they stand.
    table.setUnits(&english);
    EXPECT_EQ(table.FormatParameter(P::BullWgt, 150), "150.0");
}

TEST_F(ParameterTableTest, TextBeyondSinglePrecisionIsOutOfRange) {
    // 1e39 does not fit a single; it once showed as "INF" and passed every check.
    auto& e = table.entry(Parameter::Temp);
    e.MinRange = -40;
    e.MaxRange = 140;
    e.Default = 59;
    e.DPFormat = 1;
    for (const char* text : {"1e39", "-1e39", "4E38"}) {
        const auto checked = table.CheckParameter(Parameter::Temp, text);
        EXPECT_TRUE(checked.outOfRange) << text;
        EXPECT_EQ(checked.text, "59.0") << text;
        const auto parsed = table.ParseParameter(Parameter::Temp, text);
        EXPECT_TRUE(parsed.outOfRange) << text;
        EXPECT_EQ(parsed.value, 59) << text;
        const auto entered = table.ValidateEntry(Parameter::Temp, text, prompt);
        EXPECT_TRUE(entered.outOfRange) << text;
        EXPECT_EQ(entered.text, text) << text;
    }
    EXPECT_EQ(prompt.shown.size(), 3u);
    // Also where the range is left open.
    EXPECT_TRUE(table.CheckParameter(Parameter::BC, "1e39").outOfRange);
    EXPECT_FALSE(table.CheckParameter(Parameter::BC, "3e5").outOfRange);
}

TEST_F(ParameterTableTest, VelocityUsesTheDistanceFactorAndLabel) {
    table.setUnits(&metric);
    auto& e = table.entry(Parameter::TrgtVel);
    e.MinRange = 1150;
    e.MaxRange = 5000;
    e.DPFormat = 0;
    table.ValidateEntry(Parameter::TrgtVel, "100", prompt);
    EXPECT_EQ(prompt.lastText(),
              "  <<< Range Error >>>\r\n\r\nMinumum Value:  350.5 meters\r\n"
              "Maximum Value:  1524.0 meters\r\nError No: 0024");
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
            // No character refused; a number field reads its text as a number, whatever it holds.
            for (const auto& m : prompt.shown)
                EXPECT_EQ(m.text.find("cannot be stored"), std::string::npos) << c.text;
            if (c.parameter != Parameter::MuzlToScr1) {
                EXPECT_FALSE(r.outOfRange) << c.text;
            }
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
    FileError fes = FileError::OpenAbandoned;
    EXPECT_EQ(table.CheckAllParameters(rec, fields, fes), "No test measurement selected");
    EXPECT_EQ(fes, FileError::OutOfRange);
    MeasureFlag(rec, Measure::Velocity) = 1;
    EXPECT_EQ(table.CheckAllParameters(rec, fields, fes), "");
    EXPECT_EQ(fes, FileError::None);
    fields.texts[Parameter::TrgtVel] = "-5";  // checked after the target size
    fields.texts[Parameter::TrgtSize] = "-5";
    EXPECT_EQ(table.CheckAllParameters(rec, fields, fes), "Target Size out of range");
    EXPECT_EQ(fes, FileError::OutOfRange);
}

}  // namespace
}  // namespace tnx
