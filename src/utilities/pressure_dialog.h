#pragma once
// The pressure calculator (TFormAbsoPres): the reported barometric pressure from the altitude and
// an absolute (station) pressure, written into the pressure box of the setup page. Entries are in
// display units, formatted as the altitude and pressure parameters.

#include <string>

#include "core/parameter.h"
#include "utilities/calculator_dialog.h"

namespace tnx {

class ParameterTable;
class Prompt;

class PressureDialog : public CalculatorDialog {
  public:
    // `altitudeText` is the setup page's altitude box; the unit labels are the page's.
    PressureDialog(const ParameterTable& table, Prompt& prompt, const QString& altitudeText,
                   const QString& altitudeUnit, const QString& pressureUnit,
                   QWidget* parent = nullptr);

    QLineEdit* EditAltitude() const { return firstEdit(); }
    QLineEdit* EditAbsolute() const { return secondEdit(); }

    // The reported pressure to write into the setup page, set when OK succeeded.
    const QString& pressureText() const { return result_; }

    void bbnOKClick() override;

    // The absolute pressures accepted, in Hg.
    static constexpr double kLowest = 10.0;
    static constexpr double kHighest = 36.0;

  private:
    bool altitudeExit();
    bool absoluteExit();
    double stored(Parameter parameter, QLineEdit* edit) const;

    const ParameterTable& table_;
    Prompt& prompt_;
    QString pressureUnit_;
    QString result_;
};

}  // namespace tnx
