/*
 * Holds each parameter's range, default and format entry, and turns setup-page text into stored
 * values and back. A fixed map gives each parameter its settings key, unit kind, check name and
 * text flag; the static queries read only that map, while entries_ are filled by ReadSettings.
 * Conversions go through the UnitSystem pointer given to setUnits and leave values unchanged while
 * none is set. A number goes from text through textToNumber (display units, single precision) and
 * toStored to inRange. CheckParameter and ValidateEntry tidy one entry, and CheckAllParameters
 * walks the thirteen number fields, stopping at the first failure.
 */
#include "core/parameter_table.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "core/cp1252.h"
#include "core/measure_flags.h"
#include "core/prompt.h"
#include "core/test_record.h"
#include "core/text_util.h"
#include "core/unit_system.h"

namespace tnx {

namespace {

// The facts of a parameter that do not come from the settings file: its key, the unit kind its
// value is converted by, the name used in "out of range" messages ("" when none), and whether it
// is a text.
struct Fixed {
    const char* key;
    UnitKind conversion;
    const char* checkName;
    bool text;
};

using P = Parameter;

// Built once on first call. A parameter missing from the map has no key, converts as
// UnitKind::None and is neither text nor number. Target is in the map, so it has a key, but
// isNumber and validatedOnExit exclude it.
const std::map<Parameter, Fixed>& fixedTable() {
    static const std::map<Parameter, Fixed> t = {
        {P::TestName, {"TestName", UnitKind::None, "", true}},
        {P::MuzlToScr1, {"MuzlToScr1", UnitKind::Distance, "Muzl to Scr1", false}},
        {P::Scr1ToScr2, {"Scr1ToScr2", UnitKind::Distance, "Scr1 to Scr2", false}},
        {P::TrgtVel, {"TrgtVel", UnitKind::Distance, "Target Vel", false}},
        {P::MuzlToTrgt, {"MuzlToTrgt", UnitKind::Distance, "Muzl to Trgt", false}},
        {P::TrgtSize, {"TrgtSize", UnitKind::SmallLength, "Target Size", false}},
        {P::Temp, {"Temp", UnitKind::Temperature, "Temperature", false}},
        {P::Humid, {"Humid", UnitKind::None, "Humidity", false}},
        {P::Alt, {"Alt", UnitKind::Distance, "Altitude", false}},
        {P::Baro, {"Baro", UnitKind::Pressure, "Baro Press", false}},
        {P::GunName, {"GunName", UnitKind::None, "", true}},
        {P::RateOfFire, {"RateOfFire", UnitKind::None, "Maximum ROF", false}},
        {P::LoadName, {"LoadName", UnitKind::None, "", true}},
        {P::BullWgt, {"BullWgt", UnitKind::BulletWeight, "Bullet Wgt", false}},
        {P::BC, {"BC", UnitKind::None, "B.C.", false}},
        {P::PowderWgt, {"PowderWgt", UnitKind::Weight, "Powder Wgt", false}},
        {P::Target, {"Target", UnitKind::SmallLength, "", false}},
    };
    return t;
}

const Fixed* fixedOf(Parameter p) {
    auto it = fixedTable().find(p);
    return it == fixedTable().end() ? nullptr : &it->second;
}

// The parameters whose exit handler validates the entry: those with a settings key and a field.
bool validatedOnExit(Parameter p) {
    return fixedOf(p) && p != P::Target;
}

const char* const kCrLf = "\r\n";

}  // namespace

// Entries are indexed by parameter number minus one; a parameter missing from the map gets an
// empty KeyName. ReadSettings later sets the same key again, cut to 10 characters.
ParameterTable::ParameterTable() {
    for (int n = 1; n <= kCount; ++n) entries_[n - 1].KeyName = keyName(ParameterAt(n));
}

std::string ParameterTable::keyName(Parameter p) {
    const Fixed* f = fixedOf(p);
    return f ? f->key : "";
}

bool ParameterTable::isText(Parameter p) {
    const Fixed* f = fixedOf(p);
    return f && f->text;
}

bool ParameterTable::isNumber(Parameter p) {
    const Fixed* f = fixedOf(p);
    // Target is a non-text entry of the map but is still not a number, so no check converts or
    // range-tests it.
    return f && !f->text && p != P::Target;
}

UnitKind ParameterTable::conversion(Parameter p) {
    const Fixed* f = fixedOf(p);
    return f ? f->conversion : UnitKind::None;
}

std::string ParameterTable::checkName(Parameter p) {
    const Fixed* f = fixedOf(p);
    return f ? f->checkName : "";
}

std::string ParameterTable::unitLabel(Parameter p) const {
    // Target converts as SmallLength but never shows a unit label.
    if (!units_ || p == P::Target) return {};
    return units_->label(conversion(p));
}

double ParameterTable::toDisplay(Parameter p, double stored) const {
    return units_ ? units_->toDisplay(conversion(p), stored) : stored;
}

double ParameterTable::toStored(Parameter p, double display) const {
    return units_ ? units_->toStored(conversion(p), display) : display;
}

double ParameterTable::textToNumber(const std::string& text, double fallback) const {
    // Only the text before the first space is read, so "12.5 ft" reads as 12.5. A remainder that
    // does not parse with the run's decimal separator gives `fallback`.
    std::string t = BeforeFirst(Trim(text), " ");
    double v = ParseFloatDef(t, fallback, sep_.decimal);
    // The entry is held in single precision before any further use. A number beyond single
    // precision becomes an infinity, which no range accepts.
    if (std::fabs(v) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<double>::infinity(), v);
    // The round trip through float rounds every entry, e.g. 0.1 becomes 0.100000001490116...,
    // which shownValue later hides again.
    return static_cast<double>(static_cast<float>(v));
}

int ParameterTable::displayDecimals(Parameter p) const {
    const int decimals = entry(p).DPFormat;
    if (!units_) return decimals;
    // The size of one stored unit in display units; below 1 the display unit is the finer one
    // and its step must shrink by the same factor.
    const double scale = std::fabs(toDisplay(p, 1) - toDisplay(p, 0));
    // A scale that is not above zero (zero, or NaN from a broken conversion) or a display unit at
    // least as coarse as the stored one keeps DPFormat. If one stored unit is 0.3048 display
    // units, log10(1/0.3048) is about 0.52, which rounds up to one extra decimal. The -1e-9 keeps
    // a scale of exactly 0.1 at one extra decimal instead of two.
    if (!(scale > 0) || scale >= 1) return decimals;
    return decimals + static_cast<int>(std::ceil(std::log10(1 / scale) - 1e-9));
}

int ParameterTable::displayWidth(Parameter p) const {
    // The width grows by the same extra decimals that displayDecimals added to DPFormat.
    return entry(p).WidthFormat + displayDecimals(p) - entry(p).DPFormat;
}

std::string ParameterTable::formatDisplay(Parameter p, double display) const {
    return FormatFixed(display, displayWidth(p), displayDecimals(p), sep_);
}

std::string ParameterTable::FormatParameter(Parameter p, double stored) const {
    return formatDisplay(p, toDisplay(p, stored));
}

double ParameterTable::shownValue(Parameter p, double stored) const {
    const double display = toDisplay(p, stored);
    if (!std::isfinite(display)) return display;
    // Formatted without sep_, unlike formatDisplay, because from_chars reads a '.' decimal point.
    // Text it cannot read to its end gives back the unrounded display value.
    const std::string text = FormatFixed(display, displayWidth(p), displayDecimals(p));
    double shown = display;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), shown);
    return ec == std::errc() && end == text.data() + text.size() ? shown : display;
}

bool ParameterTable::inRange(Parameter p, double stored) const {
    const ParameterEntry& e = entry(p);
    // NaN and infinities fail here, including those textToNumber makes from numbers beyond single
    // precision; the limits are in stored units.
    return std::isfinite(stored) && stored >= e.MinRange && stored <= e.MaxRange;
}

ParameterTable::Parsed ParameterTable::ParseParameter(Parameter p, const std::string& text) const {
    const ParameterEntry& e = entry(p);
    double v = toStored(p, textToNumber(Trim(text), e.MinRange));
    // An out-of-range value is replaced by the Default and flagged, so callers always get a usable
    // stored value.
    if (!inRange(p, v)) return {e.Default, true};
    return {v, false};
}

ParameterTable::NumberField ParameterTable::readNumberField(Parameter p,
                                                            const std::string& trimmed) const {
    const ParameterEntry& e = entry(p);
    // Empty or unreadable text takes the default as shown in display units. The stored value is
    // read back from the formatted text, so it matches the field: "12.3456" with two decimals
    // becomes "12.35", stored from 12.35. A non-finite display value skips formatting and stays
    // non-finite, so inRange rejects it.
    const double display = textToNumber(trimmed, toDisplay(p, e.Default));
    std::string text = formatDisplay(p, display);
    const double stored =
        std::isfinite(display) ? toStored(p, textToNumber(text, e.MinRange)) : display;
    return {std::move(text), stored};
}

ParameterTable::Checked ParameterTable::CheckParameter(Parameter p, const std::string& text) const {
    Checked r{Trim(text), false};
    const ParameterEntry& e = entry(p);
    // An inactive entry passes unchanged until activateAll sets it active again.
    if (!e.Active) return r;
    if (isText(p)) {
        // For a text parameter MinRange is a minimum length in characters, not a value.
        r.outOfRange = CharCount(r.text) < e.MinRange;
        return r;
    }
    // Target and parameters missing from the map pass unchanged.
    if (!isNumber(p)) return r;
    const NumberField field = readNumberField(p, r.text);
    r.text = field.text;
    if (!inRange(p, field.stored)) {
        r.outOfRange = true;
        // A failed number field is replaced by the default as it is shown, not left as typed.
        r.text = FormatParameter(p, e.Default);
    }
    return r;
}

ParameterTable::Checked ParameterTable::ValidateEntry(Parameter p, const std::string& text,
                                                      Prompt& prompt) const {
    // Every non-number (texts, Target, parameters missing from the map) is checked for unstorable
    // characters before anything else. When one is found, that single error is shown and the
    // trimmed text returns flagged.
    if (!isNumber(p)) {
        // A character the record cannot hold would be stored as "?", and two names that differ
        // only there would then be one test, gun or load.
        std::string bad = UnstorableCharText(Trim(text), "this field");
        if (!bad.empty()) {
            prompt.error(bad);
            return {Trim(text), true};
        }
    }
    // Target and parameters missing from the map pass without a range or length check.
    if (!validatedOnExit(p)) return {Trim(text), false};
    const ParameterEntry& e = entry(p);
    std::string msg;
    Checked r{Trim(text), false};
    if (isText(p)) {
        if (CharCount(r.text) < e.MinRange) {
            r.outOfRange = true;
            msg = std::string("  <<< Length Error >>>") + kCrLf + kCrLf +
                  "The minimum length for this" + kCrLf + "parameter is " +
                  std::to_string(Truncate(e.MinRange)) + " characters." + kCrLf + "Error No: 0024";
        }
    } else {
        NumberField field = readNumberField(p, r.text);
        // On failure the operator's text is kept for correction; only a value in range replaces it
        // with the tidied, formatted text.
        if (!inRange(p, field.stored)) {
            r.outOfRange = true;
            std::string label = unitLabel(p);
            std::string suffix = label.empty() ? "" : " " + label;
            msg = std::string("  <<< Range Error >>>") + kCrLf + kCrLf +
                  "Minumum Value:  " + FormatParameter(p, e.MinRange) + suffix + kCrLf +
                  "Maximum Value:  " + FormatParameter(p, e.MaxRange) + suffix + kCrLf +
                  "Error No: 0024";
        } else {
            r.text = std::move(field.text);
        }
    }
    // At most one message is shown per call, and only when the entry fails.
    if (r.outOfRange) prompt.error(msg);
    return r;
}

const std::array<Parameter, 13>& ParameterTable::numberFieldOrder() {
    // These are the thirteen parameters that isNumber accepts, in field order rather than map
    // order: MuzlToTrgt and TrgtSize come before TrgtVel.
    static const std::array<Parameter, 13> order = {
        P::MuzlToScr1, P::Scr1ToScr2, P::MuzlToTrgt, P::TrgtSize, P::TrgtVel, P::Temp,     P::Humid,
        P::Alt,        P::Baro,       P::RateOfFire, P::BullWgt,  P::BC,      P::PowderWgt};
    return order;
}

std::string ParameterTable::CheckAllParameters(const TestRecord& rec, const FieldTexts& fields,
                                               FileError& fileErrorState) const {
    // A test that measures neither target nor velocity fails before any field is looked at.
    if (!Measures(rec, Measure::Target) && !Measures(rec, Measure::Velocity)) {
        fileErrorState = FileError::OutOfRange;
        return "No test measurement selected";
    }
    // The first failing field in this order names the message, e.g. "Baro Press out of range";
    // later fields are not checked. Inactive entries always pass here.
    for (Parameter p : numberFieldOrder()) {
        if (CheckParameter(p, fields.text(p)).outOfRange) {
            fileErrorState = FileError::OutOfRange;
            return checkName(p) + " out of range";
        }
    }
    fileErrorState = FileError::None;
    return {};
}

}  // namespace tnx
