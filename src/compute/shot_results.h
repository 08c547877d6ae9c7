#pragma once
// The computed values of the group currently loaded. They are never stored with the group: they
// are recomputed from the shot times whenever a group is loaded, tested, replayed or printed.
// The main program owns one ShotResults and hands it down by reference.

#include <array>

#include "core/test_record.h"

namespace tnx {

// The mark of a value that cannot be computed.
inline constexpr double NoValue = -99999.0;

// A position, time or average is present when it is greater than -99998.
inline bool IsPresent(double v) {
    return v > -99998.0;
}
// A velocity or a rate of fire is present when it is greater than 0.
inline bool IsPositive(double v) {
    return v > 0.0;
}

// The values of one shot; NoValue where they cannot be computed.
struct ShotResult {
    double MuzzleTime = NoValue;  // s, screen-1 time counted from shot 1
    double MuzzleROF = NoValue;   // rounds per minute, from this and the previous screen-1 time
    double Velocity = NoValue;    // ft/s between screen 1 and screen 2 ("Vel12")
    double TargetTime = NoValue;  // s, crossing counted from the first shot the target heard
    double TargetROF = NoValue;   // rounds per minute, from this and the previous crossing
    double Horz = NoValue;        // in from the target centre, positive to the right
    double Vert = NoValue;        // in from the target centre, positive upward
};

class ShotResults {
  public:
    static constexpr int kSlots = 420;  // shots 1..420; only 1..401 are ever used

    // Shot n, 1-based.
    ShotResult& operator[](int n) { return shots_.at(n - 1); }
    const ShotResult& operator[](int n) const { return shots_.at(n - 1); }

    // ShotComputed: the shot has been computed and its grid row may be shown.
    bool computed(int n) const { return n >= 1 && n <= kShotSlots && computed_[n - 1] != 0; }
    void setComputed(int n, bool on) { computed_.at(n - 1) = on ? 1 : 0; }
    // The group loader clears all 401 marks before it recomputes a group.
    void clearComputed() { computed_.fill(0); }

  private:
    std::array<ShotResult, kSlots> shots_{};
    std::array<unsigned char, kShotSlots> computed_{};
};

}  // namespace tnx
