// The humidity and pressure calculators: what they write into the setup page, and what they
// refuse, in English and metric units.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "compute/environment.h"
#include "core/parameter_table.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/unit_system.h"
#include "support/scripted_prompt.h"
#include "support/test_paths.h"
#include "utilities/field_exit.h"
#include "utilities/humidity_dialog.h"
#include "utilities/pressure_dialog.h"

namespace tnx {
namespace {

// Built during static initialisation; DataDir's function-local static is created on first call, so
// it is ready even here.
const std::string kTable = tnx::test::DataDir() + "/wdtable.pbl";

class Calculators : public ::testing::Test {
  protected:
    // Every test starts in English units; tests that switch units call useUnits again.
    void SetUp() override { useUnits(UnitSystem::English()); }

    // The shipped ranges and formats of the weather parameters.
    void useUnits(const UnitSystem& u) {
        // The table keeps the address of this member, not of the argument, so switching units
        // later only rewrites this copy and the table sees the change.
        units = u;
        units.computeReciprocals();
        table.setUnits(&units);
        // Sets a parameter's range, default and decimal places in English units. Temp's one
        // decimal place is why "68" comes back as "68.0", and why the range error shows "-40.0 °F"
        // and "140.0 °F".
        auto set = [&](Parameter p, double lo, double hi, double def, int dp) {
            ParameterEntry& e = table.entry(p);
            e.MinRange = lo;
            e.MaxRange = hi;
            e.Default = def;
            e.DPFormat = dp;
        };
        set(Parameter::Temp, -40, 140, 59, 1);
        set(Parameter::Humid, 0, 100, 50, 0);
        set(Parameter::Alt, -1500, 15000, 0, 0);
        set(Parameter::Baro, 15, 32, 29.53, 2);
    }

    // Builds a dialog with the dry bulb and the current temperature label, types the wet bulb, and
    // presses OK. It reports through accepted whether the dialog closed as Accepted, and returns
    // the humidity text, which stays empty when OK is refused.
    std::string humidity(const QString& dry, const QString& wet, bool* accepted = nullptr,
                         const std::string& tablePath = kTable) {
        HumidityDialog dlg(table, prompt, tablePath, dry, QString::fromStdString(units.LabelTemp));
        dlg.EditWetBulb()->setText(wet);
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        if (accepted) *accepted = dlg.result() == QDialog::Accepted;
        return dlg.humidityText().toStdString();
    }

    UnitSystem units;
    ParameterTable table;
    ScriptedPrompt prompt;
};

TEST_F(Calculators, HumidityDialogStartsFromThePageTemperature) {
    // Constructing the dialog is enough to check the title, the dry bulb given in, both unit
    // labels, the fixed size and OK as the default button.
    HumidityDialog dlg(table, prompt, kTable, QStringLiteral("71.5"), QStringLiteral("°F"));
    EXPECT_EQ(dlg.windowTitle(), "Calculate Humidity");
    EXPECT_EQ(dlg.EditDryBulb()->text(), "71.5");
    EXPECT_EQ(dlg.firstUnit()->text(), "°F");
    EXPECT_EQ(dlg.secondUnit()->text(), "°F");
    EXPECT_EQ(dlg.size(), QSize(287, 168));
    EXPECT_TRUE(dlg.okButton()->isDefault());
}

TEST_F(Calculators, EqualBulbsGiveSaturatedAir) {
    bool accepted = false;
    // With wet equal to dry the air is saturated, so the rounded text is "100" and no message
    // appears.
    EXPECT_EQ(humidity("68.0", "68.0", &accepted), "100");
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(Calculators, HumidityIsLookedUpForTheBulbsInFahrenheit) {
    StatusCodes codes;
    // The expected text comes from the lookup called directly with Fahrenheit bulbs and formatted
    // the way the table formats humidity.
    const std::string expected =
        table.FormatParameter(Parameter::Humid, HumidityFromBulbs(77, 68, kTable, codes));
    ASSERT_EQ(codes.FileErrorState, FileError::None);
    EXPECT_EQ(humidity("77.0", "68.0"), expected);
    // The same air entered in Celsius gives the same humidity.
    useUnits(UnitSystem::MetricDefaults());
    // 25 °C is 77 °F and 20 °C is 68 °F, so the metric entry must be turned into the same
    // Fahrenheit bulbs before the lookup to match.
    EXPECT_EQ(humidity("25.0", "20.0"), expected);
}

TEST_F(Calculators, WetBulbAboveDryBulbIsRefused) {
    bool accepted = true;
    // Wet 68.1 against dry 68.0 is a tenth too high; the dialog stays open and writes nothing.
    EXPECT_EQ(humidity("68.0", "68.1", &accepted), "");
    EXPECT_FALSE(accepted);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              "The wet bulb temperature can't be higher\r\nthan the dry bulb temperature.");
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
}

TEST_F(Calculators, AFailedTableLookupSaysWhyAndWritesNothing) {
    QTemporaryDir dir;
    const std::string damaged = dir.filePath("wdtable.pbl").toStdString();
    {
        QFile f(QString::fromStdString(damaged));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(50, '\x20'));  // a table cut short: one row and a bit
    }
    // Never created, so looking it up takes the "not found" path.
    const std::string missing = dir.filePath("none.pbl").toStdString();
    struct Case {
        const char* dry;
        const char* wet;
        std::string table;
        std::string why;
    } cases[] = {
        {"120.0", "100.0", kTable, "The dry bulb temperature lies outside the humidity table"},
        {"77.0", "68.0", missing, "The humidity table was not found:\r\n" + missing},
        {"77.0", "68.0", damaged,
         "The humidity table is damaged or could not be read:\r\n" + damaged},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that exactly one message is counted per case.
        prompt.shown.clear();
        bool accepted = true;
        EXPECT_EQ(humidity(c.dry, c.wet, &accepted, c.table), "") << c.why;
        EXPECT_FALSE(accepted) << c.why;
        ASSERT_EQ(prompt.shown.size(), 1u) << c.why;
        EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
        EXPECT_EQ(
            prompt.shown[0].text.rfind("The humidity could not be calculated.\r\n\r\n" + c.why, 0),
            0u)
            << prompt.shown[0].text;
    }
}

TEST_F(Calculators, TemperatureOutOfRangeIsRefusedOnExitAndAtOk) {
    HumidityDialog dlg(table, prompt, kTable, QStringLiteral("68.0"), QStringLiteral("°F"));
    dlg.EditWetBulb()->setText(QStringLiteral("150"));
    // 150 °F lies above the 140 maximum, so leaving the box fails and shows the range error with
    // the limits in the unit's format.
    EXPECT_FALSE(RunFieldExit(dlg.EditWetBulb()));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              "  <<< Range Error >>>\r\n\r\nMinumum Value:  -40.0 °F\r\nMaximum Value:  140.0 °F"
              "\r\nError No: 0024");
    // OK checks the bad value again, shows a second message and keeps the dialog open.
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST_F(Calculators, LeavingATemperatureBoxFormatsIt) {
    HumidityDialog dlg(table, prompt, kTable, QStringLiteral("68"), QStringLiteral("°F"));
    // Leaving the box with a valid value reformats it to Temp's one decimal place.
    EXPECT_TRUE(RunFieldExit(dlg.EditDryBulb()));
    EXPECT_EQ(dlg.EditDryBulb()->text(), "68.0");
}

TEST_F(Calculators, PressureDialogReportsTheSeaLevelPressure) {
    PressureDialog dlg(table, prompt, QStringLiteral("5000"), QStringLiteral("feet"),
                       QStringLiteral("in Hg"));
    EXPECT_EQ(dlg.windowTitle(), "Calculate Relative Pressure");
    EXPECT_EQ(dlg.EditAltitude()->text(), "5000");
    EXPECT_EQ(dlg.firstUnit()->text(), "feet");
    EXPECT_EQ(dlg.secondUnit()->text(), "in Hg");
    // The pressure is typed into the absolute box after the dialog is built from altitude 5000 ft.
    dlg.EditAbsolute()->setText(QStringLiteral("24.90"));
    EXPECT_TRUE(RunFieldExit(dlg.EditAbsolute()));
    QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.pressureText().toStdString(),
              table.FormatParameter(Parameter::Baro, ReportedBaroFromAbsolute(24.90, 5000)));
    // Pressure read 24.90 in Hg at 5000 ft reduces to more than 29 at sea level.
    EXPECT_GT(dlg.pressureText().toDouble(), 29.0);
    EXPECT_TRUE(prompt.shown.empty());
}

// The absolute box has its own 10 to 36 in Hg limits, apart from Baro's 15 to 32 range set in
// useUnits. In metric they show converted: 10 × 25.4 = 254.00 and 36 × 25.4 = 914.40 mm Hg, so 250
// falls below.
TEST_F(Calculators, AbsolutePressureOutsideTenToThirtySixIsRefused) {
    struct Case {
        bool metric;
        const char* entry;
        const char* message;
    };
    const Case cases[] = {
        {false, "9.9",
         "  <<< Range Error >>>\r\n\r\nMinumum Value:  10.00 in Hg\r\nMaximum Value:  36.00 in Hg"},
        {false, "36.01",
         "  <<< Range Error >>>\r\n\r\nMinumum Value:  10.00 in Hg\r\nMaximum Value:  36.00 in Hg"},
        {true, "250",
         "  <<< Range Error >>>\r\n\r\nMinumum Value:  254.00 mm Hg\r\nMaximum Value:  914.40 mm "
         "Hg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The units must be switched before the dialog is built, since its unit label and limits
        // come from them.
        useUnits(c.metric ? UnitSystem::MetricDefaults() : UnitSystem::English());
        prompt.shown.clear();
        PressureDialog dlg(table, prompt, QStringLiteral("0"), QStringLiteral("feet"),
                           QString::fromStdString(units.LabelBaroPress));
        dlg.EditAbsolute()->setText(QString::fromLatin1(c.entry));
        EXPECT_FALSE(RunFieldExit(dlg.EditAbsolute()));
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].text, c.message);
        // A refused entry is left in the box exactly as typed, not reformatted.
        EXPECT_EQ(dlg.EditAbsolute()->text(), QString::fromLatin1(c.entry));
    }
    // The limits themselves are accepted, and shown formatted.
    useUnits(UnitSystem::English());
    PressureDialog dlg(table, prompt, QStringLiteral("0"), QStringLiteral("feet"),
                       QStringLiteral("in Hg"));
    dlg.EditAbsolute()->setText(QStringLiteral("10"));
    EXPECT_TRUE(RunFieldExit(dlg.EditAbsolute()));
    // The lower limit itself passes and is shown with Baro's two decimal places.
    EXPECT_EQ(dlg.EditAbsolute()->text(), "10.00");
}

TEST_F(Calculators, CancelChangesNothing) {
    HumidityDialog dlg(table, prompt, kTable, QStringLiteral("68.0"), QStringLiteral("°F"));
    dlg.EditWetBulb()->setText(QStringLiteral("60.0"));
    // Cancel rejects even with a wet bulb typed in, and no humidity is produced.
    QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.humidityText().isEmpty());
}

}  // namespace
}  // namespace tnx
