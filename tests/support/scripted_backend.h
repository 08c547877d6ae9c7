#pragma once
// A test double of the driver: lists the devices it is given, answers each write from a script,
// hands out one queued chunk per read (an empty read waits out the read time-out on the clock),
// fails chosen calls with chosen statuses, and records every call and every byte written.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "device/driver_backend.h"

namespace tnx {

class Clock;

class ScriptedBackend : public DriverBackend {
  public:
    explicit ScriptedBackend(Clock& clock) : clock_(clock) {}

    std::vector<std::string> serials = {"SCRIPT01"};
    // Chunks the reads hand out, one per read.
    std::deque<std::string> incoming;
    // When a write carries exactly this text, these chunks are queued for reading.
    std::map<std::string, std::vector<std::string>> answers;
    // Called with every write (after the scripted answers are queued).
    std::function<void(const std::string&)> onWrite;
    // A write of exactly this text fails with this status / is cut to this many bytes.
    std::map<std::string, DriverStatus> writeFailures;
    std::map<std::string, uint32_t> shortWrites;

    // Every write in order, and every call by name ("count", "serial", "open", "close",
    // "purgeRx", "purgeTx", "setDtr", "clearDtr", "baud", "data", "flow", "chars", "timeouts",
    // "queue", "write", "read", "cycle").
    std::vector<std::string> writes;
    std::vector<std::string> calls;
    uint32_t readTimeoutMs = 300;
    uint32_t baud = 0;

    // Makes the next `times` calls of `call` return `status` (times < 0: every call).
    void fail(const std::string& call, DriverStatus status, int times = 1);

    DriverStatus countDevices(uint32_t& count) override;
    DriverStatus serialNumberByIndex(uint32_t index, std::string& serial) override;
    DriverStatus openBySerialNumber(const std::string& serial) override;
    bool isOpen() const override { return open_; }
    DriverStatus close() override;
    DriverStatus purge(uint32_t mask) override;
    DriverStatus setDtr() override;
    DriverStatus clearDtr() override;
    DriverStatus setBaudRate(uint32_t baud) override;
    DriverStatus setDataCharacteristics(uint8_t wordLength, uint8_t stopBits,
                                        uint8_t parity) override;
    DriverStatus setFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) override;
    DriverStatus setChars(uint8_t eventChar, bool eventEnabled, uint8_t errorChar,
                          bool errorEnabled) override;
    DriverStatus setTimeouts(uint32_t readMs, uint32_t writeMs) override;
    DriverStatus queueStatus(uint32_t& rxBytes) override;
    DriverStatus write(const uint8_t* data, uint32_t n, uint32_t& written) override;
    DriverStatus read(uint8_t* buffer, uint32_t n, uint32_t& got) override;
    DriverStatus cyclePort() override;

  private:
    DriverStatus call(const std::string& name);

    struct Failure {
        DriverStatus status;
        int times;
    };
    Clock& clock_;
    std::map<std::string, Failure> failures_;
    bool open_ = false;
};

}  // namespace tnx
