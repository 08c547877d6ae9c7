/*
 * Holds the state the connect and transfer steps share and bounds the driver's reads in time. The
 * timeout setters only store values. useReadTimeout sends the time-out in force to the driver, and
 * readWithin overrides it for a single read. All waits go through the clock and stop as soon as
 * userAbort_ is set.
 */
#include "device/link_io.h"

#include <algorithm>

#include "core/clock.h"
#include "core/status_codes.h"
#include "device/driver.h"

namespace tnx {

namespace {

// An answer is a few characters; more is noise and need not be kept.
constexpr size_t kMaxAnswerBytes = 4096;

}  // namespace

// Applies max and then min, so 5000 in 200..2000 gives 2000 and 30 in 60..600 gives 60.
int ClampMs(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}

LinkIo::LinkIo(Driver& driver, Clock& clock, StatusCodes& status)
    : driver_(driver), clock_(clock), status_(status) {}

DeviceStatusCode LinkIo::DeviceStatus() const {
    return status_.DeviceStatus;
}

void LinkIo::setStatus(DeviceStatusCode code) {
    status_.DeviceStatus = code;
}

void LinkIo::setReadTimeouts(int longMs, int shortMs) {
    readTimeoutLong_ = longMs;
    readTimeoutShort_ = shortMs;
}

void LinkIo::prepareConnectTimeouts() {
    readTimeoutLong_ = ClampMs(readTimeoutLong_, 200, 2000);
    readTimeoutShort_ = ClampMs(readTimeoutShort_, 60, 600);
    readTimeout_ = readTimeoutShort_;
}

void LinkIo::useReadTimeout(int ms) {
    readTimeout_ = ClampMs(ms, 50, 2000);
    driver_.SetTimeouts(static_cast<uint32_t>(readTimeout_), kWriteTimeoutMs);
}

bool LinkIo::WaitMs(uint64_t ms) {
    // If an abort is already set, this returns false without entering the clock's wait.
    if (userAbort_) return false;
    return clock_.wait(ms, [this] { return userAbort_; });
}

std::string LinkIo::readWhatIsThere() {
    const uint64_t before = clock_.tickMs();
    std::string text = driver_.Read();
    // Ticks are in ms, so only an empty read that took less than one tick waits the extra
    // millisecond.
    if (text.empty() && clock_.tickMs() == before) clock_.wait(1, [this] { return userAbort_; });
    return text;
}

std::string LinkIo::readWithin(uint64_t ms) {
    // A bound at or above the time-out in force needs no change, as with 500 against 300. A bound
    // of 20 against 300 cuts the driver to 20 ms and then restores 300.
    if (ms >= static_cast<uint64_t>(readTimeout_)) return readWhatIsThere();
    driver_.SetTimeouts(static_cast<uint32_t>(ms), kWriteTimeoutMs);
    std::string text = readWhatIsThere();
    driver_.SetTimeouts(static_cast<uint32_t>(readTimeout_), kWriteTimeoutMs);
    return text;
}

LinkIo::Collected LinkIo::CollectAnswer(uint64_t ms, const std::string& expected) {
    Collected got;
    const uint64_t start = clock_.tickMs();
    while (clock_.tickMs() - start < ms && !userAbort_) {
        std::string chunk = readWhatIsThere();
        // On failure the text is emptied, so callers never get a partial answer alongside
        // readFailed.
        if (driver_.LastIoStatus() != DrvOk) {
            setStatus(DeviceStatusCode::ReadError);
            got.readFailed = true;
            got.text.clear();
            break;  // the link is gone; waiting out the time would only delay the report
        }
        // The size is checked before appending, so one chunk can carry the text past the limit.
        // The whole text must equal expected, so a stray byte keeps the loop going until the time
        // runs out.
        if (got.text.size() < kMaxAnswerBytes) got.text += chunk;
        if (got.text == expected) break;
    }
    return got;
}

}  // namespace tnx
