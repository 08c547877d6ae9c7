#pragma once
// The measurement selections of a test record (MeasureFlags), by one typed index: the numbers
// are the flags' positions in the stored record, so files keep their layout.

#include <array>

#include "core/test_record.h"

namespace tnx {

enum class Measure : int {
    ShotNumber = 12,
    Target = 14,
    Velocity = 18,
    MuzzleTime = 19,
    MuzzleRof = 20,
};

// The five selections in the order the setup keeps them.
inline constexpr std::array<Measure, 5> kMeasures = {Measure::ShotNumber, Measure::Target,
                                                     Measure::Velocity, Measure::MuzzleTime,
                                                     Measure::MuzzleRof};

inline unsigned char& MeasureFlag(TestRecord& rec, Measure m) {
    return rec.MeasureFlags[static_cast<int>(m)];
}
inline unsigned char MeasureFlag(const TestRecord& rec, Measure m) {
    return rec.MeasureFlags[static_cast<int>(m)];
}
inline bool Measures(const TestRecord& rec, Measure m) {
    return rec.MeasureFlags[static_cast<int>(m)] != 0;
}

}  // namespace tnx
