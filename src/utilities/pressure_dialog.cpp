/*
 * Works out the reported barometric pressure from an altitude and an absolute pressure in a
 * two-field calculator dialog. Each field is checked and reformatted when it is left, through the
 * OnFieldExit hooks set in the constructor. OK converts both entries from display units to stored
 * units, passes them to ReportedBaroFromAbsolute, and keeps the formatted result in result_ before
 * accepting. table_ does every parse, unit conversion and format, and prompt_ shows the range
 * errors.
 */
#include "utilities/pressure_dialog.h"

#include <QLineEdit>

#include "compute/environment.h"
#include "core/number_format.h"
#include "core/parameter_table.h"
#include "core/prompt.h"
#include "core/text_util.h"
#include "utilities/field_exit.h"

namespace tnx {

namespace {
constexpr Parameter kAltitude = Parameter::Alt;
constexpr Parameter kBaro = Parameter::Baro;
}  // namespace

PressureDialog::PressureDialog(const ParameterTable& table, Prompt& prompt,
                               const QString& altitudeText, const QString& altitudeUnit,
                               const QString& pressureUnit, QWidget* parent)
    : CalculatorDialog(
          QStringLiteral("Calculate Relative Pressure"),
          QStringLiteral("Calculate reported barometric pressure from altitude and "
                         "absolute barometric pressure."),
          {QStringLiteral("Altitude:"), QStringLiteral("EditAltitude"), altitudeUnit},
          {QStringLiteral("Absolute Baro Press:"), QStringLiteral("EditAbsolute"), pressureUnit},
          parent),
      table_(table),
      prompt_(prompt),
      pressureUnit_(pressureUnit) {
    EditAltitude()->setText(altitudeText);
    OnFieldExit(EditAltitude(), [this] { return altitudeExit(); });
    OnFieldExit(EditAbsolute(), [this] { return absoluteExit(); });
    EditAbsolute()->setFocus();
}

// Parses the box as a display-unit number; text that is not a number falls back to the parameter's
// default converted to display units. The result is then converted to stored units.
double PressureDialog::stored(Parameter parameter, QLineEdit* edit) const {
    const double fallback = table_.toDisplay(parameter, table_.entry(parameter).Default);
    return table_.toStored(parameter, table_.textToNumber(edit->text().toStdString(), fallback));
}

bool PressureDialog::altitudeExit() {
    // ValidateEntry checks and reformats the entry; its text goes back into the box even when it
    // is out of range, and only an out-of-range result makes the exit fail.
    const auto r = table_.ValidateEntry(kAltitude, EditAltitude()->text().toStdString(), prompt_);
    EditAltitude()->setText(QString::fromStdString(r.text));
    return !r.outOfRange;
}

bool PressureDialog::absoluteExit() {
    const ParameterEntry& e = table_.entry(kBaro);
    const double display = table_.textToNumber(Trim(EditAbsolute()->text().toStdString()),
                                               table_.toDisplay(kBaro, e.Default));
    // The range check uses the value read back from the formatted text, so a value that formatting
    // rounds is judged as it will be shown.
    const std::string formatted = table_.formatDisplay(kBaro, display);
    const double inHg = table_.toStored(kBaro, table_.textToNumber(formatted, display));
    // The limits are in stored units (in Hg); the box is reformatted only when the value is in
    // range, otherwise it keeps what was typed.
    if (inHg >= kLowest && inHg <= kHighest) {
        EditAbsolute()->setText(QString::fromStdString(formatted));
        return true;
    }
    const std::string unit = pressureUnit_.toStdString();
    prompt_.error("  <<< Range Error >>>\r\n\r\nMinumum Value:  " +
                  table_.FormatParameter(kBaro, kLowest) + " " + unit + "\r\n" +
                  "Maximum Value:  " + table_.FormatParameter(kBaro, kHighest) + " " + unit);
    return false;
}

void PressureDialog::bbnOKClick() {
    // The exit checks are not run again here: an entry that is not a number becomes the
    // parameter's default.
    const double alt = stored(kAltitude, EditAltitude());
    const double absolute = stored(kBaro, EditAbsolute());
    const double reported = ReportedBaroFromAbsolute(absolute, alt);
    result_ = QString::fromStdString(table_.FormatParameter(kBaro, reported));
    accept();
}

}  // namespace tnx
