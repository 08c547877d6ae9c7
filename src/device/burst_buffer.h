#pragma once
// The decoded data set of one burst, as the unit delivered it: per shot the raw counts of the two
// muzzle screens, the first microphone and the four target microphones, in ticks of 32/33 µs.

#include <array>
#include <cstdint>

namespace tnx {

struct TestRecord;

struct BurstBuffer {
    static constexpr int kMaxShots = 400;
    using Counts = std::array<uint32_t, kMaxShots + 1>;  // indexed by shot 1..400; [0] unused

    char BurstType = 0;           // "M" when the unit holds measured data
    uint16_t BurstShotCount = 0;  // 0..400
    Counts Scrn1{}, Scrn2{}, FirstMic{}, MicA{}, MicB{}, MicC{}, MicD{};

    void clear() { *this = BurstBuffer{}; }
};

// The shots of measured data the burst holds (a unit without measured data holds none).
inline int ShotsHeld(const BurstBuffer& burst) {
    return burst.BurstType == 'M' ? burst.BurstShotCount : 0;
}

// A raw count in seconds: one count is 32/33 µs.
inline double CountToSeconds(uint32_t count) {
    return static_cast<double>(count) * 0.969696969697 / 1000000.0;
}

// Takes a burst over into the test record: ShotCount := BurstShotCount; for measured data ("M")
// the eight ShotTime channels of slots 1..401 are cleared and channels 1..7 of the burst's shots
// filled in seconds (1 screen 1, 2 screen 2, 3..6 microphones A..D, 7 first microphone).
void TakeOverBurst(const BurstBuffer& burst, TestRecord& rec);

}  // namespace tnx
