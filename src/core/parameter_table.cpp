#include "core/parameter_table.h"

#include <map>

#include "core/prompt.h"
#include "core/test_record.h"
#include "core/text_util.h"
#include "core/unit_system.h"

namespace tnx {

namespace {

struct Fixed {
    const char* key;
    UnitKind conversion;
    const char* checkName;
    bool text;
};

const std::map<int, Fixed>& fixedTable() {
    static const std::map<int, Fixed> t = {
        {1, {"TestName", UnitKind::None, "", true}},
        {2, {"MuzlToScr1", UnitKind::Distance, "Muzl to Scr1", false}},
        {3, {"Scr1ToScr2", UnitKind::Distance, "Scr1 to Scr2", false}},
        {4, {"TrgtVel", UnitKind::Distance, "Target Vel", false}},
        {5, {"MuzlToTrgt", UnitKind::Distance, "Muzl to Trgt", false}},
        {6, {"TrgtSize", UnitKind::SmallLength, "Target Size", false}},
        {7, {"Temp", UnitKind::Temperature, "Temperature", false}},
        {8, {"Humid", UnitKind::None, "Humidity", false}},
        {9, {"Alt", UnitKind::Distance, "Altitude", false}},
        {10, {"Baro", UnitKind::Pressure, "Baro Press", false}},
        {15, {"GunName", UnitKind::None, "", true}},
        {19, {"RateOfFire", UnitKind::None, "Maximum ROF", false}},
        {28, {"LoadName", UnitKind::None, "", true}},
        {30, {"BullWgt", UnitKind::BulletWeight, "Bullet Wgt", false}},
        {32, {"BC", UnitKind::None, "B.C.", false}},
        {34, {"PowderWgt", UnitKind::Weight, "Powder Wgt", false}},
        {50, {"Target", UnitKind::SmallLength, "", false}},
    };
    return t;
}

const Fixed* fixedOf(int n) {
    auto it = fixedTable().find(n);
    return it == fixedTable().end() ? nullptr : &it->second;
}

// The parameters whose exit handler validates the entry.
bool validatedOnExit(int n) {
    return (n >= 1 && n <= 10) || n == 15 || n == 19 || n == 28 || n == 30 || n == 32 || n == 34;
}

const char* const kCrLf = "\r\n";

}  // namespace

ParameterTable::ParameterTable() {
    for (int n = 1; n <= kCount; ++n) entries_[n - 1].KeyName = keyName(n);
}

std::string ParameterTable::keyName(int n) {
    const Fixed* f = fixedOf(n);
    return f ? f->key : "";
}

bool ParameterTable::isText(int n) {
    const Fixed* f = fixedOf(n);
    return f && f->text;
}

bool ParameterTable::isNumber(int n) {
    const Fixed* f = fixedOf(n);
    return f && !f->text && n != 50;
}

UnitKind ParameterTable::conversion(int n) {
    const Fixed* f = fixedOf(n);
    return f ? f->conversion : UnitKind::None;
}

std::string ParameterTable::checkName(int n) {
    const Fixed* f = fixedOf(n);
    return f ? f->checkName : "";
}

std::string ParameterTable::unitLabel(int n) const {
    if (!units_ || n == 50) return {};
    return units_->label(conversion(n));
}

double ParameterTable::toDisplay(int n, double stored) const {
    return units_ ? units_->toDisplay(conversion(n), stored) : stored;
}

double ParameterTable::toStored(int n, double display) const {
    return units_ ? units_->toStored(conversion(n), display) : display;
}

double ParameterTable::textToNumber(const std::string& text, double fallback) const {
    std::string t = BeforeFirst(Trim(text), " ");
    double v = ParseFloatDef(t, fallback, sep_.decimal);
    // The entry is held in single precision before any further use.
    return static_cast<double>(static_cast<float>(v));
}

std::string ParameterTable::FormatParameter(int n, double stored) const {
    const ParameterEntry& e = entry(n);
    return FormatFixed(toDisplay(n, stored), e.WidthFormat, e.DPFormat, sep_);
}

ParameterTable::Parsed ParameterTable::ParseParameter(int n, const std::string& text) const {
    const ParameterEntry& e = entry(n);
    double v = toStored(n, textToNumber(Trim(text), e.MinRange));
    if (v < e.MinRange || v > e.MaxRange) return {e.Default, true};
    return {v, false};
}

ParameterTable::Checked ParameterTable::CheckParameter(int n, const std::string& text) const {
    Checked r{Trim(text), false};
    const ParameterEntry& e = entry(n);
    if (!e.Active) return r;
    if (isText(n)) {
        r.outOfRange = CharCount(r.text) < e.MinRange;
        return r;
    }
    if (!isNumber(n)) return r;
    double display = textToNumber(r.text, toDisplay(n, e.Default));
    r.text = FormatFixed(display, e.WidthFormat, e.DPFormat, sep_);
    double stored = toStored(n, textToNumber(r.text, e.MinRange));
    if (stored < e.MinRange || stored > e.MaxRange) {
        r.outOfRange = true;
        r.text = FormatParameter(n, e.Default);
    }
    return r;
}

ParameterTable::Checked ParameterTable::ValidateEntry(int n, const std::string& text,
                                                      Prompt& prompt) const {
    if (!validatedOnExit(n)) return {Trim(text), false};
    const ParameterEntry& e = entry(n);
    std::string msg;
    Checked r{Trim(text), false};
    if (isText(n)) {
        if (CharCount(r.text) < e.MinRange) {
            r.outOfRange = true;
            msg = std::string("  <<< Length Error >>>") + kCrLf + kCrLf +
                  "The minimum length for this" + kCrLf + "parameter is " +
                  std::to_string(Truncate(e.MinRange)) + " characters." + kCrLf + "Error No: 0024";
        }
    } else {
        double display = textToNumber(r.text, toDisplay(n, e.Default));
        std::string formatted = FormatFixed(display, e.WidthFormat, e.DPFormat, sep_);
        double stored = toStored(n, textToNumber(formatted, e.MinRange));
        if (stored < e.MinRange || stored > e.MaxRange) {
            r.outOfRange = true;
            std::string label = unitLabel(n);
            std::string suffix = label.empty() ? "" : " " + label;
            msg = std::string("  <<< Range Error >>>") + kCrLf + kCrLf +
                  "Minumum Value:  " + FormatParameter(n, e.MinRange) + suffix + kCrLf +
                  "Maximum Value:  " + FormatParameter(n, e.MaxRange) + suffix + kCrLf +
                  "Error No: 0024";
        } else {
            r.text = formatted;
        }
    }
    if (r.outOfRange) prompt.error(msg);
    return r;
}

const std::array<int, 13>& ParameterTable::numberFieldOrder() {
    static const std::array<int, 13> order = {2, 3, 5, 6, 4, 7, 8, 9, 10, 19, 30, 32, 34};
    return order;
}

std::string ParameterTable::CheckAllParameters(const TestRecord& rec, const FieldTexts& fields,
                                               int& fileErrorState) const {
    if (!rec.MeasureFlags[14] && !rec.MeasureFlags[18]) {
        fileErrorState = 1;
        return "No test measurement selected";
    }
    for (int n : numberFieldOrder()) {
        if (CheckParameter(n, fields.text(n)).outOfRange) {
            fileErrorState = 1;
            return checkName(n) + " out of range";
        }
    }
    fileErrorState = 0;
    return {};
}

}  // namespace tnx
