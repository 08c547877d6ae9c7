// Generates data/wdtable.pbl, the psychrometric table the humidity calculator looks up:
//
//   gen_wdtable <output file>
//
// 51 records of 42 bytes, no header. Record r (1..51) is the dry-bulb temperature (r - 11) °C,
// -10 °C to 40 °C; byte k (1..42) of a record is the relative humidity in whole percent at a
// wet-bulb depression of k x 0.5 °C. (The program reads bytes 1..41; byte 42 is filled the same
// way.)
//
// The humidity is that of a ventilated (aspirated) psychrometer at sea-level pressure:
//   saturation vapour pressure over water, Buck (1981):
//     es(T) = 0.61121 exp((18.678 - T / 234.5) (T / (257.14 + T)))            kPa, T in °C
//   psychrometer equation:
//     e = es(Tw) - A P (T - Tw),   A = 6.62e-4 /°C,  P = 101.325 kPa
//   RH = 100 e / es(T), rounded to whole percent and limited to 0..100.
// Saturation over water is used below 0 °C as well (a wet bulb that stays liquid), which is how
// the usual psychrometric tables are drawn up.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kRecords = 51;
constexpr int kRecordSize = 42;
constexpr double kPressureKPa = 101.325;
constexpr double kPsychrometerA = 6.62e-4;

double saturationVapourPressure(double t) {
    return 0.61121 * std::exp((18.678 - t / 234.5) * (t / (257.14 + t)));
}

int relativeHumidity(double dry, double depression) {
    double wet = dry - depression;
    double e = saturationVapourPressure(wet) - kPsychrometerA * kPressureKPa * depression;
    double rh = 100.0 * e / saturationVapourPressure(dry);
    long r = std::lround(rh);
    return r < 0 ? 0 : (r > 100 ? 100 : static_cast<int>(r));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_wdtable <output file>\n");
        return 2;
    }
    std::vector<unsigned char> table;
    for (int r = 1; r <= kRecords; ++r)
        for (int k = 1; k <= kRecordSize; ++k)
            table.push_back(static_cast<unsigned char>(relativeHumidity(r - 11, k * 0.5)));
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(table.data()),
              static_cast<std::streamsize>(table.size()));
    if (!out) {
        std::fprintf(stderr, "gen_wdtable: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
