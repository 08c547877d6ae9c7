#pragma once
// The unit system of the run: labels and conversion factors for showing and entering values.
// Values are always stored in English units; English labels and factors are built in, the metric
// ones come from "tnxsysunits.ini" in the program folder. The choice is made once at start-up;
// a change in the options menu takes effect at the next start.

#include <string>

namespace tnx {

class Prompt;

inline constexpr const char* kUnitsFileName = "tnxsysunits.ini";
inline constexpr const char* kUnitsSection = "Measurement Units";

// How a quantity is converted between stored (English) and display units.
enum class UnitKind {
    None,          // shown as stored (humidity, rate of fire, B.C.)
    Distance,      // feet: CvrtDist1, LabelDist1 (also a velocity parameter in range messages)
    SmallLength,   // inches: CvrtDist3_5, LabelDist3 (target size, impact positions)
    Temperature,   // °F: (stored - CvrtTempOffset) * CvrtTempMult, LabelTemp
    Pressure,      // in Hg: CvrtDist4, LabelBaroPress (barometric pressure)
    BulletWeight,  // grains: CvrtBulWgt, LabelBulWgt
    Weight,        // grains: CvrtWgt1, LabelWgt1 (powder weight)
    Velocity,      // ft/s: CvrtDist1, LabelVel (velocities in displays and reports)
};

struct UnitSystem {
    // True when English units are in use for this run.
    bool EnglishInEffect = true;

    // Labels, at most 9 characters each. Members are named after the keys of the units file.
    std::string LabelDist1 = "feet";
    std::string LabelDist0 = "ft";
    std::string LabelDist2 = "yards";  // read, not used
    std::string LabelDist3 = "inches";
    std::string LabelDist4 = "inches";  // read, not used
    std::string LabelDist5 = "in";
    std::string LabelSpeed = "MPH";  // read, not used
    std::string LabelTemp = "°F";
    std::string LabelBulWgt = "grains";
    std::string LabelWgt1 = "grains";
    std::string LabelWgt2 = "lb";  // read, not used
    std::string LabelVel = "fps";
    std::string LabelBaroPress = "in Hg";
    std::string LabelPress = "PSI";      // read, not used
    std::string LabelEnergy = "ft-lbs";  // read, not used

    // Factors: display = stored * factor (temperature: (stored - offset) * mult).
    double CvrtDist1 = 1;    // feet -> display distance; ft/s -> display velocity
    double CvrtDist2 = 1;    // read, not used
    double CvrtDist3_5 = 1;  // key "CvrtDist3-5": inches -> display small length
    double CvrtDist4 = 1;    // in Hg -> display pressure
    double CvrtSpeed = 1;    // read, not used
    double CvrtTempMult = 1;
    double CvrtTempOffset = 0;
    double CvrtBulWgt = 1;
    double CvrtWgt1 = 1;
    double CvrtWgt2 = 1;       // read, not used
    double CvrtVel = 1;        // read, not used
    double CvrtBaroPress = 1;  // read, not used
    double CvrtPress = 1;      // read, not used
    double CvrtEnergy = 1;     // read, not used
    double CvrtArea = 1;       // read, not used

    // Reciprocals of every factor but the temperature offset: stored = display * reciprocal.
    double RecDist1 = 1;
    double RecDist2 = 1;
    double RecDist3_5 = 1;
    double RecDist4 = 1;
    double RecSpeed = 1;
    double RecTempMult = 1;
    double RecBulWgt = 1;
    double RecWgt1 = 1;
    double RecWgt2 = 1;
    double RecVel = 1;
    double RecBaroPress = 1;
    double RecPress = 1;
    double RecEnergy = 1;
    double RecArea = 1;

    // The built-in English units (the state of a default-constructed UnitSystem).
    static UnitSystem English();
    // The metric units used for keys the units file lacks.
    static UnitSystem MetricDefaults();

    // Recomputes the reciprocals from the factors.
    void computeReciprocals();

    double toDisplay(UnitKind kind, double stored) const;
    double toStored(UnitKind kind, double display) const;
    // The label of a kind in this unit system; empty for UnitKind::None.
    const std::string& label(UnitKind kind) const;
};

// Sets up the units of the run from the setting UseEnglishUnits. Metric units come from
// programFolder + "tnxsysunits.ini" (keys the file lacks take the metric defaults); when that file
// is missing, an error message explains it and English units are used, with useEnglishUnits set
// to true so the fallback is saved at close. `decimal` is the locale's decimal separator for
// reading the factors.
void LoadUnits(UnitSystem& units, bool& useEnglishUnits, const std::string& programFolder,
               Prompt& prompt, char decimal);

// After the options menu changed UseEnglishUnits: tells the operator that the change takes
// effect at the next start (nothing when the choice equals the units in effect).
void AnnounceUnitChange(const UnitSystem& units, bool useEnglishUnits, Prompt& prompt);

}  // namespace tnx
