#pragma once
// The firmware of the simulated unit: it reads the PC's bytes one at a time (a command split over
// several writes is kept until it is whole), answers the ready test "E" with "ER", the stop "X"
// with "R", the arm "M" with "M" and the decimal text of each option byte, restarts after a reset
// pulse with "R", and sends its data set block by block: the first block for "D" and 50 "N", each
// further block for 51 "N", every block but the last ending with its 204th comma and the last
// with "Z". A burst fired after arming is held when the stop comes after its shots were recorded.
//
// Time is in microseconds on the caller's clock. The unit's line runs at 115200 baud (10 bits a
// byte, both ways); an answer starts LatencyMs after the last byte of its command has arrived.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/sim/burst_model.h"
#include "device/sim/simulator_settings.h"

namespace tnx {

class UnitModel {
  public:
    static constexpr double kByteMicros = 10.0 * 1e6 / 115200.0;

    explicit UnitModel(SimulatorSettings settings = {});

    SimulatorSettings& settings() { return settings_; }
    const SimulatorSettings& settings() const { return settings_; }
    SimulatorFaults& faults() { return settings_.Faults; }

    // Bytes written by the PC at `startUs`; byte k has arrived at startUs + (k + 1) bytes' time.
    void receive(std::string_view bytes, double startUs);
    // The reset line: asserted holds the unit in reset, released lets it start again.
    void setReset(bool asserted, double nowUs);

    // Bytes on the PC's side of the line at `nowUs` (arrived and not yet taken).
    size_t arrived(double nowUs);
    // Takes up to `max` arrived bytes.
    std::string take(double nowUs, size_t max);
    // Discards the arrived bytes (a purge of the PC's receive buffer).
    void discardArrived(double nowUs);
    // When the next byte will have arrived; empty when the unit is not sending.
    std::optional<double> nextArrival() const;

    // Makes the unit hold this burst as if it had been fired and the unit stopped after it.
    void holdBurst(const SimulatedBurst& burst);
    // The burst the unit holds (empty shots when none) and the data set text it would send.
    const SimulatedBurst& heldBurst() const { return held_; }
    size_t heldShots() const { return heldShots_; }
    std::string dataSetText() const;
    bool armed() const { return armed_; }
    // Option bytes of the last arm command.
    uint8_t option1() const { return option1_; }
    uint8_t option2() const { return option2_; }
    int transfersStarted() const { return transfers_; }

    // Everything the unit has sent and received, for captures and exact checks.
    std::string wireFromUnit;
    std::string wireToUnit;

  private:
    enum class Expect { Command, Option1, Option2 };

    void onByte(char c, double t);
    void send(std::string_view text, double t);
    void sendBlock(double t);
    void chatter(double nowUs);

    SimulatorSettings settings_;
    std::deque<std::pair<char, double>> line_;  // bytes on their way to the PC, with arrival time
    size_t arrivedCount_ = 0;                   // how many of line_ have arrived (cache)
    double lineFreeUs_ = 0;                     // when the unit's transmitter is free again
    double chatterUs_ = -1;

    bool inReset_ = false;
    Expect expect_ = Expect::Command;
    bool armed_ = false;
    double armUs_ = 0;
    uint8_t option1_ = 0, option2_ = 0;
    uint32_t burstCount_ = 0;
    SimulatedBurst pending_;  // the burst being fired while armed
    SimulatedBurst held_;
    size_t heldShots_ = 0;

    bool transferring_ = false;
    int requestBytes_ = 0;
    std::vector<std::string> blocks_;
    size_t nextBlock_ = 0;
    bool stalled_ = false;
    int transfers_ = 0;
};

}  // namespace tnx
