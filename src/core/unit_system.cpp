/*
 * Builds the run's unit system and converts values between stored English units and display units.
 * Two tables map each units-file key to a member pointer, so LoadUnits reads every label and
 * factor and computeReciprocals refreshes every reciprocal from the same lists. toDisplay
 * multiplies by a factor and toStored by its reciprocal, so computeReciprocals must run after any
 * factor changes, or entered values are stored with stale reciprocals.
 */
#include "core/unit_system.h"

#include <cmath>
#include <vector>

#include "core/ini_file.h"
#include "core/program_folder.h"
#include "core/prompt.h"
#include "core/text_util.h"

namespace tnx {

namespace {

using US = UnitSystem;

// Ties a units-file key to the UnitSystem string it fills, through a pointer to member.
struct LabelKey {
    const char* key;
    std::string US::*label;
};

struct FactorKey {
    const char* key;
    double US::*factor;
    // The temperature offset has a null reciprocal, so computeReciprocals skips it and LoadUnits
    // accepts zero for it.
    double US::*reciprocal;  // none for the temperature offset
};

// Built once on first call and then shared. Each entry writes a different member, so the order of
// entries does not change the result.
const std::vector<LabelKey>& labelKeys() {
    static const std::vector<LabelKey> keys = {
        {"LabelDist1", &US::LabelDist1},         {"LabelDist0", &US::LabelDist0},
        {"LabelDist2", &US::LabelDist2},         {"LabelDist3", &US::LabelDist3},
        {"LabelDist4", &US::LabelDist4},         {"LabelDist5", &US::LabelDist5},
        {"LabelSpeed", &US::LabelSpeed},         {"LabelTemp", &US::LabelTemp},
        {"LabelBulWgt", &US::LabelBulWgt},       {"LabelWgt1", &US::LabelWgt1},
        {"LabelWgt2", &US::LabelWgt2},           {"LabelVel", &US::LabelVel},
        {"LabelBaroPress", &US::LabelBaroPress}, {"LabelPress", &US::LabelPress},
        {"LabelEnergy", &US::LabelEnergy},
    };
    return keys;
}

const std::vector<FactorKey>& factorKeys() {
    static const std::vector<FactorKey> keys = {
        {"CvrtDist1", &US::CvrtDist1, &US::RecDist1},
        {"CvrtDist2", &US::CvrtDist2, &US::RecDist2},
        {"CvrtDist3-5", &US::CvrtDist3_5, &US::RecDist3_5},
        {"CvrtDist4", &US::CvrtDist4, &US::RecDist4},
        {"CvrtSpeed", &US::CvrtSpeed, &US::RecSpeed},
        {"CvrtTempMult", &US::CvrtTempMult, &US::RecTempMult},
        {"CvrtTempOffset", &US::CvrtTempOffset, nullptr},
        {"CvrtBulWgt", &US::CvrtBulWgt, &US::RecBulWgt},
        {"CvrtWgt1", &US::CvrtWgt1, &US::RecWgt1},
        {"CvrtWgt2", &US::CvrtWgt2, &US::RecWgt2},
        {"CvrtVel", &US::CvrtVel, &US::RecVel},
        {"CvrtBaroPress", &US::CvrtBaroPress, &US::RecBaroPress},
        {"CvrtPress", &US::CvrtPress, &US::RecPress},
        {"CvrtEnergy", &US::CvrtEnergy, &US::RecEnergy},
        {"CvrtArea", &US::CvrtArea, &US::RecArea},
    };
    return keys;
}

}  // namespace

UnitSystem UnitSystem::English() {
    return UnitSystem{};
}

// Starts from the English defaults and overwrites every label and factor. The reciprocals must
// then be recomputed, because the defaults still hold 1.
UnitSystem UnitSystem::MetricDefaults() {
    UnitSystem u;
    u.EnglishInEffect = false;
    u.LabelDist1 = "meters";
    u.LabelDist0 = "m";
    u.LabelDist2 = "meters";
    u.LabelDist3 = "cm";
    u.LabelDist4 = "mm";
    u.LabelDist5 = "cm";
    u.LabelSpeed = "MPS";
    u.LabelTemp = "°C";
    u.LabelBulWgt = "grams";
    u.LabelWgt1 = "grams";
    u.LabelWgt2 = "kg";
    u.LabelVel = "mps";
    u.LabelBaroPress = "mm Hg";
    u.LabelPress = "bars";
    u.LabelEnergy = "Joules";
    u.CvrtDist1 = 0.3048;
    u.CvrtDist2 = 0.9144;
    u.CvrtDist3_5 = 2.540;
    u.CvrtDist4 = 25.40;
    u.CvrtSpeed = 0.44704;
    u.CvrtTempMult = 0.555555;
    u.CvrtTempOffset = 32.0;
    u.CvrtBulWgt = 0.06479891;
    u.CvrtWgt1 = 0.06479891;
    u.CvrtWgt2 = 0.45359;
    u.CvrtVel = 0.3048;
    u.CvrtBaroPress = 25.40;
    u.CvrtPress = 0.0689476;
    u.CvrtEnergy = 1.35582;
    u.CvrtArea = 1.0;
    u.computeReciprocals();
    return u;
}

// With CvrtDist1 = 0.3048, RecDist1 becomes about 3.2808, so 100 displayed meters are stored as
// about 328.08 feet.
void UnitSystem::computeReciprocals() {
    for (const auto& f : factorKeys())
        if (f.reciprocal) this->*f.reciprocal = 1.0 / (this->*f.factor);
}

double UnitSystem::toDisplay(UnitKind kind, double stored) const {
    switch (kind) {
        case UnitKind::None:
            return stored;
        case UnitKind::Distance:
        case UnitKind::Velocity:
            return stored * CvrtDist1;
        case UnitKind::SmallLength:
            return stored * CvrtDist3_5;
        case UnitKind::Temperature:
            // With the metric defaults, 77 °F gives (77 - 32) * 0.555555 = 24.999975 °C.
            return (stored - CvrtTempOffset) * CvrtTempMult;
        case UnitKind::Pressure:
            return stored * CvrtDist4;
        case UnitKind::BulletWeight:
            return stored * CvrtBulWgt;
        case UnitKind::Weight:
            return stored * CvrtWgt1;
    }
    // Reached only for a value outside the enum, which then passes through unconverted.
    return stored;
}

double UnitSystem::toStored(UnitKind kind, double display) const {
    switch (kind) {
        case UnitKind::None:
            return display;
        case UnitKind::Distance:
        case UnitKind::Velocity:
            return display * RecDist1;
        case UnitKind::SmallLength:
            return display * RecDist3_5;
        case UnitKind::Temperature:
            // The inverse of toDisplay: 25 °C gives 25 * 1.8000018 + 32, about 77.00005 °F. The
            // offset is added after scaling.
            return display * RecTempMult + CvrtTempOffset;
        case UnitKind::Pressure:
            return display * RecDist4;
        case UnitKind::BulletWeight:
            return display * RecBulWgt;
        case UnitKind::Weight:
            return display * RecWgt1;
    }
    return display;
}

const std::string& UnitSystem::label(UnitKind kind) const {
    // A function-local static, so the returned reference stays valid after the call.
    static const std::string none;
    switch (kind) {
        case UnitKind::None:
            return none;
        case UnitKind::Distance:
            return LabelDist1;
        case UnitKind::SmallLength:
            return LabelDist3;
        case UnitKind::Temperature:
            return LabelTemp;
        case UnitKind::Pressure:
            return LabelBaroPress;
        case UnitKind::BulletWeight:
            return LabelBulWgt;
        case UnitKind::Weight:
            return LabelWgt1;
        case UnitKind::Velocity:
            return LabelVel;
    }
    return none;
}

void LoadUnits(UnitSystem& units, bool& useEnglishUnits, const std::string& programFolder,
               Prompt& prompt, char decimal) {
    const std::string path = programFolder + kUnitsFileName;
    IniFile ini;
    // The file is looked for only when metric units are wanted. A missing or unreadable file
    // switches both this run and the caller's setting to English.
    if (!useEnglishUnits && !(FileExists(path) && ini.load(path))) {
        prompt.error(
            "English units will be used because the Metric units definition file is "
            "missing.\r\n\r\nCan't find: " +
            path);
        useEnglishUnits = true;
    }
    if (useEnglishUnits) {
        units = UnitSystem::English();
        return;
    }
    const UnitSystem metric = UnitSystem::MetricDefaults();
    units = metric;
    for (const auto& l : labelKeys())
        units.*l.label = LeftStr(ini.readString(kUnitsSection, l.key, metric.*l.label), 9);
    for (const auto& f : factorKeys()) {
        double v = ini.readReal(kUnitsSection, f.key, metric.*f.factor, decimal);
        // A factor of zero would turn every entered value into an infinite stored one.
        if (f.reciprocal && v == 0) v = metric.*f.factor;
        units.*f.factor = v;
    }
    // Runs only after every factor is read, so each value from the file also replaces its
    // default's reciprocal.
    units.computeReciprocals();
}

void AnnounceUnitChange(const UnitSystem& units, bool useEnglishUnits, Prompt& prompt) {
    // Says nothing when the saved choice matches the units in effect, for example after switching
    // away and back before a restart.
    if (useEnglishUnits == units.EnglishInEffect) return;
    prompt.information(std::string(useEnglishUnits ? "The change from Metric to English"
                                                   : "The change from English to Metric") +
                       " units occurs only after you close and restart the Tarnex program.");
}

}  // namespace tnx
