#pragma once
// The air model shared by the acoustic solution and the simulated unit: the standard atmosphere
// and the speed of sound for a given temperature, humidity, pressure and altitude. All quantities
// are English units: °F, in Hg, feet, ft/s, percent.

namespace tnx {

// Saturation vapour pressure of water in in Hg at 0, 2, 4 .. 168 °F (index i is 2i °F).
inline constexpr int kVapourPressureEntries = 85;
extern const double VapourPressureTable[kVapourPressureEntries];

// Standard temperature at an altitude in feet: 59 - 0.003573 * altitude (°F).
double StandardTemperatureAtAltitude(double alt);
// Standard pressure at an altitude in feet, in Hg (29.53 at sea level).
double StandardPressureAtAltitude(double alt);

// The speed of sound in ft/s for relative humidity rh (percent), temperature t (°F), reported
// barometric pressure baro (in Hg) and altitude alt (feet). The humidity term applies between 0
// and 166 °F and is left out outside that range. The reference air is 59 °F, 29.53 in Hg and
// 78 % humidity, where the speed of sound is 1120.27 ft/s.
double SpeedOfSoundInAir(double rh, double t, double baro, double alt);

}  // namespace tnx
