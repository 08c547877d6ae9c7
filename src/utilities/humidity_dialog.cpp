/*
 * Runs the humidity calculator. Both entries are checked as temperatures when the operator leaves
 * them, and again on OK. They are then turned into stored units, compared, and passed with the
 * table path to HumidityFromBulbs. Only a lookup without a file error sets humidityText and
 * accepts; every refusal puts the focus back on a box to correct.
 */
#include "utilities/humidity_dialog.h"

#include <QLineEdit>

#include "compute/environment.h"
#include "core/parameter_table.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "utilities/field_exit.h"

namespace tnx {

namespace {
constexpr Parameter kTemperature = Parameter::Temp;
constexpr Parameter kHumidity = Parameter::Humid;
}  // namespace

HumidityDialog::HumidityDialog(const ParameterTable& table, Prompt& prompt,
                               std::string wetBulbTable, const QString& temperatureText,
                               const QString& temperatureUnit, QWidget* parent)
    : CalculatorDialog(
          QStringLiteral("Calculate Humidity"),
          QStringLiteral("Calculate humidity from the dry bulb and wet bulb temperatures."),
          {QStringLiteral("Dry Bulb Temperature:"), QStringLiteral("EditDryBulb"), temperatureUnit},
          {QStringLiteral("Wet Bulb Temperature:"), QStringLiteral("EditWetBulb"), temperatureUnit},
          parent),
      table_(table),
      prompt_(prompt),
      wetBulbTable_(std::move(wetBulbTable)) {
    // The dry bulb starts from the setup page's temperature, so the focus goes to the wet bulb
    // box, the one still to fill.
    EditDryBulb()->setText(temperatureText);
    OnFieldExit(EditDryBulb(), [this] { return validate(EditDryBulb()); });
    OnFieldExit(EditWetBulb(), [this] { return validate(EditWetBulb()); });
    EditWetBulb()->setFocus();
}

// ValidateEntry returns the entry rewritten as the temperature parameter formats it, and whether
// it lies outside the parameter's range. The box takes the rewritten text either way.
bool HumidityDialog::validate(QLineEdit* edit) {
    const auto r = table_.ValidateEntry(kTemperature, edit->text().toStdString(), prompt_);
    edit->setText(QString::fromStdString(r.text));
    return !r.outOfRange;
}

double HumidityDialog::toFahrenheit(QLineEdit* edit) const {
    // Text that does not read as a number falls back to the parameter's default, shown in the
    // display unit like the entry. Either value is then converted to the stored unit.
    const double fallback = table_.toDisplay(kTemperature, table_.entry(kTemperature).Default);
    return table_.toStored(kTemperature, table_.textToNumber(edit->text().toStdString(), fallback));
}

std::string HumidityFailureText(FileError code, const std::string& tablePath) {
    std::string why;
    switch (code) {
        case FileError::OutOfRange:
            why =
                "The dry bulb temperature lies outside the humidity table\r\n(-10 to 40 \u00b0C, "
                "14 to 104 \u00b0F).";
            break;
        case FileError::FileMissing:
            why = "The humidity table was not found:\r\n" + tablePath;
            break;
        case FileError::OpenAbandoned:
            why = "The humidity table could not be opened:\r\n" + tablePath;
            break;
        // Any status not listed above gets the general damaged-or-unreadable text, with the table
        // path.
        default:
            why = "The humidity table is damaged or could not be read:\r\n" + tablePath;
            break;
    }
    return "The humidity could not be calculated.\r\n\r\n" + why;
}

void HumidityDialog::bbnOKClick() {
    for (QLineEdit* edit : {EditDryBulb(), EditWetBulb()}) {
        if (!validate(edit)) {
            edit->setFocus();
            return;
        }
    }
    const double dry = toFahrenheit(EditDryBulb());
    const double wet = toFahrenheit(EditWetBulb());
    // Both values are in the same unit here, so the comparison holds whichever unit is displayed;
    // equal temperatures pass.
    if (wet > dry) {
        prompt_.error(kWetAboveDryText);
        EditWetBulb()->setFocus();
        return;
    }
    StatusCodes codes;
    const double rh = HumidityFromBulbs(dry, wet, wetBulbTable_, codes);
    if (codes.FileErrorState != FileError::None) {
        // A failed lookup returns 0 %, which is no humidity of this air: the page keeps its own.
        prompt_.error(HumidityFailureText(codes.FileErrorState, wetBulbTable_));
        EditDryBulb()->setFocus();
        return;
    }
    // The humidity is formatted as the humidity parameter, so the setup page receives text in its
    // own format.
    result_ = QString::fromStdString(table_.FormatParameter(kHumidity, rh));
    accept();
}

}  // namespace tnx
