#pragma once
// What the connection to the unit and the transfer of a data set share: the driver they talk
// through, the clock every wait goes through, the device status code, the operator's abort and
// the read time-outs.
//
// Plain blocking code: every wait goes through the Clock, which keeps the window responsive in
// the GUI and only moves virtual time in tests. UserAbort (set by the connection dialog's Cancel)
// ends every wait and every step at once.

#include <cstdint>
#include <string>

#include "core/device_status_code.h"

namespace tnx {

class Clock;
class Driver;
struct StatusCodes;

class LinkIo {
  public:
    static constexpr int kWriteTimeoutMs = 50;

    LinkIo(Driver& driver, Clock& clock, StatusCodes& status);

    Driver& driver() { return driver_; }
    Clock& clock() { return clock_; }

    DeviceStatusCode DeviceStatus() const;
    void setStatus(DeviceStatusCode code);

    // Set by the connection dialog's Cancel (and an interrupted CLI), cleared when the dialog
    // opens.
    bool UserAbort() const { return userAbort_; }
    void requestAbort() { userAbort_ = true; }
    void clearAbort() { userAbort_ = false; }

    // The settings ReadTimeoutLong (a transfer) and ReadTimeoutShort (everything else), in ms.
    int ReadTimeoutLong() const { return readTimeoutLong_; }
    int ReadTimeoutShort() const { return readTimeoutShort_; }
    void setReadTimeouts(int longMs, int shortMs);
    // A connect brings the settings into its ranges and starts from the short time-out; the
    // driver is told when the link is configured.
    void prepareConnectTimeouts();
    // The read time-out in force, clamped to 50..2000 ms, and the driver told of it.
    int currentReadTimeout() const { return readTimeout_; }
    void useReadTimeout(int ms);

    // Waits n ms through the clock; false when UserAbort ended it.
    bool WaitMs(uint64_t ms);
    // One read of what is there; when it returned nothing without any time passing, waits a
    // millisecond so that no loop spins on a driver that answers at once.
    std::string readWhatIsThere();
    // The same read, given up after at most `ms` ms: the read time-out in force is cut to what a
    // time bound leaves (and restored after), so that no read outlasts the bound.
    std::string readWithin(uint64_t ms);
    // What the unit sent within a time, and whether a read failed (code ReadError set, text
    // empty).
    struct Collected {
        std::string text;
        bool readFailed = false;
    };
    // Collects what the unit sends for up to `ms` ms, stopping as soon as it equals `expected`.
    Collected CollectAnswer(uint64_t ms, const std::string& expected);

  private:
    Driver& driver_;
    Clock& clock_;
    StatusCodes& status_;
    bool userAbort_ = false;
    int readTimeoutLong_ = 200;
    int readTimeoutShort_ = 60;
    int readTimeout_ = 60;
};

// v brought into lo..hi.
int ClampMs(int v, int lo, int hi);

}  // namespace tnx
