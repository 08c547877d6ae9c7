#pragma once
// The humidity calculator (TFormWetBulb): relative humidity from the dry-bulb and wet-bulb
// temperatures, written into the humidity box of the setup page. Entries are in the display
// temperature unit and formatted as the temperature parameter; the result as the humidity
// parameter.

#include <string>

#include "core/file_error.h"
#include "utilities/calculator_dialog.h"

namespace tnx {

class ParameterTable;
class Prompt;

class HumidityDialog : public CalculatorDialog {
  public:
    // `temperatureText` is the setup page's temperature box, `temperatureUnit` its unit label;
    // `wetBulbTable` the path of the psychrometric table.
    HumidityDialog(const ParameterTable& table, Prompt& prompt, std::string wetBulbTable,
                   const QString& temperatureText, const QString& temperatureUnit,
                   QWidget* parent = nullptr);

    QLineEdit* EditDryBulb() const { return firstEdit(); }
    QLineEdit* EditWetBulb() const { return secondEdit(); }

    // The humidity to write into the setup page, set when OK succeeded.
    const QString& humidityText() const { return result_; }

    void bbnOKClick() override;

  private:
    bool validate(QLineEdit* edit);
    double toFahrenheit(QLineEdit* edit) const;

    const ParameterTable& table_;
    Prompt& prompt_;
    std::string wetBulbTable_;
    QString result_;
};

// Why the lookup of the humidity table failed (its status code), as the calculator says it.
std::string HumidityFailureText(FileError code, const std::string& tablePath);

inline constexpr const char* kWetAboveDryText =
    "The wet bulb temperature can't be higher\r\nthan the dry bulb temperature.";

}  // namespace tnx
