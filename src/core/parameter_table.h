#pragma once
// The 50 numbered test parameters of the setup page: acceptance range, default and display format
// (from the "Range and Format" section of the settings file) and the unit conversion. Every entry,
// display and check of a parameter goes through this table; stored values and range limits are
// English units.

#include <array>
#include <string>

#include "core/file_error.h"
#include "core/number_format.h"
#include "core/parameter.h"
#include "core/unit_system.h"

namespace tnx {

class Prompt;
struct TestRecord;

struct ParameterEntry {
    std::string KeyName;  // at most 10 characters; empty for parameters without a key
    bool Active = true;
    double MinRange = 0;  // for a text parameter: the minimum length
    double MaxRange = 999999;
    double Default = 0;
    int DPFormat = 2;     // decimals shown
    int WidthFormat = 7;  // significant digits shown
};

class ParameterTable {
  public:
    static constexpr int kCount = kParameterCount;

    ParameterTable();

    ParameterEntry& entry(Parameter p) { return entries_.at(NumberOf(p) - 1); }
    const ParameterEntry& entry(Parameter p) const { return entries_.at(NumberOf(p) - 1); }

    // Every entry checked again (the setup page is initialised or its pictures redrawn).
    void activateAll() {
        for (ParameterEntry& e : entries_) e.Active = true;
    }

    // The fixed facts of a parameter.
    static std::string keyName(Parameter p);
    static bool isText(Parameter p);    // 1, 15, 28
    static bool isNumber(Parameter p);  // the numeric parameters with a key name
    static UnitKind conversion(Parameter p);
    static std::string checkName(Parameter p);  // "Muzl to Scr1", ...; empty when none
    std::string unitLabel(Parameter p) const;   // label of the current units; empty when none

    // Units and separators in effect; the table keeps a pointer to the units.
    void setUnits(const UnitSystem* units) { units_ = units; }
    void setSeparators(NumberSeparators sep) { sep_ = sep; }
    NumberSeparators separators() const { return sep_; }

    double toDisplay(Parameter p, double stored) const;
    double toStored(Parameter p, double display) const;

    // Converts text to a number: trimmed, cut at the first space, read with the decimal
    // separator, rounded to single precision; `fallback` when it does not convert.
    double textToNumber(const std::string& text, double fallback) const;

    // Decimals and significant digits shown in the units of the run: DPFormat and WidthFormat,
    // plus, where a display unit is finer than the stored one (a gram is 15 grains, a metre 3.3
    // feet), the decimals that keep one display step within one stored step. A value shown and
    // taken back then moves by less than half a step of the stored unit's format.
    int displayDecimals(Parameter p) const;
    int displayWidth(Parameter p) const;
    // A value in display units formatted as the parameter is shown.
    std::string formatDisplay(Parameter p, double display) const;

    // The stored value shown in display units with the decimals and digits above.
    std::string FormatParameter(Parameter p, double stored) const;
    // The same as a number: what the operator reads on the setup page, without the noise a
    // single-precision entry or a unit conversion leaves in the stored value (91.44 m, not
    // 91.44000244140625). For outputs that give setup values as numbers.
    double shownValue(Parameter p, double stored) const;

    // A stored value the parameter accepts: finite and within MinRange..MaxRange.
    bool inRange(Parameter p, double stored) const;

    struct Parsed {
        double value;  // stored units
        bool outOfRange;
    };
    // Text in display units to a stored value; Default when out of range.
    Parsed ParseParameter(Parameter p, const std::string& text) const;

    struct Checked {
        std::string text;
        bool outOfRange;
    };
    Checked CheckParameter(Parameter p, const std::string& text) const;
    // As CheckParameter, but keeps the operator's text when out of range and shows the error
    // message (OK button) through the prompt.
    Checked ValidateEntry(Parameter p, const std::string& text, Prompt& prompt) const;

    // The texts of the setup fields by parameter number; returns the error text (empty when all
    // pass) and sets fileErrorState to OutOfRange or None.
    struct FieldTexts {
        virtual ~FieldTexts() = default;
        virtual std::string text(Parameter p) const = 0;
    };
    std::string CheckAllParameters(const TestRecord& rec, const FieldTexts& fields,
                                   FileError& fileErrorState) const;

    // The order in which the number fields are checked and tidied.
    static const std::array<Parameter, 13>& numberFieldOrder();

  private:
    // A number field's text read as the page reads it: formatted in display units, and the stored
    // value that formatted text stands for (not finite when the text is no number at all).
    struct NumberField {
        std::string text;
        double stored;
    };
    NumberField readNumberField(Parameter p, const std::string& trimmed) const;

    std::array<ParameterEntry, kCount> entries_;
    const UnitSystem* units_ = nullptr;
    NumberSeparators sep_{};
};

}  // namespace tnx
