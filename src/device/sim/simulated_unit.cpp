/*
 * Adapts UnitModel to the driver interface: each call checks the handle, turns the clock's
 * milliseconds into the model's microseconds and passes bytes, the reset line and purges to the
 * model. The handle keeps its own line settings, and on a line other than 115200 baud 8N1 every
 * byte written or read becomes 0xFF. Reads poll the model and wait on the clock between arrivals,
 * so a virtual clock moves on only by those waits.
 */
#include "device/sim/simulated_unit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/clock.h"

namespace tnx {

SimulatedUnit::SimulatedUnit(Clock& clock, SimulatorSettings settings)
    : clock_(clock), unit_(std::move(settings)) {}

// The model's time moves in millisecond steps: tick 5 gives 5000 µs.
double SimulatedUnit::nowUs() const {
    return static_cast<double>(clock_.tickMs()) * 1000.0;
}

bool SimulatedUnit::lineMatches() const {
    return baud_ == 115200 && framing8N1_;
}

DriverStatus SimulatedUnit::handleState() const {
    if (!open_) return DrvInvalidHandle;
    if (unit_.settings().Faults.Unplugged) return DrvIoError;
    return DrvOk;
}

DriverStatus SimulatedUnit::countDevices(uint32_t& count) {
    count = faults().Unplugged ? 0 : 1;
    return DrvOk;
}

DriverStatus SimulatedUnit::serialNumberByIndex(uint32_t index, std::string& serial) {
    if (faults().Unplugged || index != 0) return DrvDeviceNotFound;
    serial = unit_.settings().SerialNo;
    return DrvOk;
}

DriverStatus SimulatedUnit::openBySerialNumber(const std::string& serial) {
    if (faults().Unplugged || serial != unit_.settings().SerialNo) return DrvDeviceNotFound;
    if (open_) return DrvDeviceNotOpened;  // opened exclusively
    open_ = true;
    // Each open starts from the driver defaults, so settings made on an earlier handle do not
    // survive a close or cyclePort.
    baud_ = 9600;
    framing8N1_ = true;
    readTimeoutMs_ = 300;
    return DrvOk;
}

DriverStatus SimulatedUnit::close() {
    open_ = false;
    return DrvOk;
}

DriverStatus SimulatedUnit::purge(uint32_t mask) {
    if (DriverStatus st = handleState()) return st;
    // Only bytes that have already arrived are dropped; bytes the model has scheduled for later
    // still arrive after the purge.
    if (mask & PurgeRxMask) unit_.discardArrived(nowUs());
    return DrvOk;  // writes leave at once, so there is never anything to purge on the way out
}

DriverStatus SimulatedUnit::setDtr() {
    if (DriverStatus st = handleState()) return st;
    // Until clearDtr the unit stays silent, and the bytes it had not yet sent are lost; on release
    // it answers "R" ResetMs plus LatencyMs later.
    unit_.setReset(true, nowUs());
    return DrvOk;
}

DriverStatus SimulatedUnit::clearDtr() {
    if (DriverStatus st = handleState()) return st;
    unit_.setReset(false, nowUs());
    return DrvOk;
}

DriverStatus SimulatedUnit::setBaudRate(uint32_t baud) {
    if (DriverStatus st = handleState()) return st;
    if (baud < 300 || baud > 3000000) return DrvInvalidBaudRate;
    baud_ = baud;
    return DrvOk;
}

DriverStatus SimulatedUnit::setDataCharacteristics(uint8_t wordLength, uint8_t stopBits,
                                                   uint8_t parity) {
    if (DriverStatus st = handleState()) return st;
    if ((wordLength != WordLength7 && wordLength != WordLength8) ||
        (stopBits != StopBits1 && stopBits != StopBits2) || parity > ParitySpace)
        return DrvInvalidParameter;
    // 7-bit words, two stop bits or any parity pass the check but leave the line mismatched.
    framing8N1_ = wordLength == WordLength8 && stopBits == StopBits1 && parity == ParityNone;
    return DrvOk;
}

DriverStatus SimulatedUnit::setFlowControl(uint16_t, uint8_t, uint8_t) {
    return handleState();
}

DriverStatus SimulatedUnit::setChars(uint8_t, bool, uint8_t, bool) {
    return handleState();
}

DriverStatus SimulatedUnit::setTimeouts(uint32_t readMs, uint32_t) {
    if (DriverStatus st = handleState()) return st;
    // The write time-out is ignored because writes never wait.
    readTimeoutMs_ = readMs;
    return DrvOk;
}

DriverStatus SimulatedUnit::queueStatus(uint32_t& rxBytes) {
    rxBytes = 0;
    if (DriverStatus st = handleState()) return st;
    rxBytes = static_cast<uint32_t>(unit_.arrived(nowUs()));
    return DrvOk;
}

DriverStatus SimulatedUnit::write(const uint8_t* data, uint32_t n, uint32_t& written) {
    written = 0;
    if (DriverStatus st = handleState()) return st;
    std::string bytes(reinterpret_cast<const char*>(data), n);
    // At another speed or framing the unit hears only noise.
    if (!lineMatches()) std::fill(bytes.begin(), bytes.end(), '\xFF');
    unit_.receive(bytes, nowUs());
    written = n;
    bytesWritten_ += n;
    return DrvOk;
}

DriverStatus SimulatedUnit::read(uint8_t* buffer, uint32_t n, uint32_t& got) {
    got = 0;
    const uint64_t start = clock_.tickMs();
    for (;;) {
        if (DriverStatus st = handleState()) return st;
        // The read returns as soon as one byte has arrived, with up to n of what is there, rather
        // than waiting for n bytes; a zero-length read returns at once.
        if (unit_.arrived(nowUs()) > 0 || n == 0) break;
        const uint64_t elapsed = clock_.tickMs() - start;
        // A time-out is not an error: the call returns DrvOk with got 0.
        if (elapsed >= readTimeoutMs_) return DrvOk;
        // Sleep until the next byte is due, or to the end of the time-out.
        uint64_t step = readTimeoutMs_ - elapsed;
        if (auto next = unit_.nextArrival()) {
            const double due = std::ceil((*next - nowUs()) / 1000.0);
            // Example: 300 ms time-out, 10 ms gone, next byte 5000.5 µs ahead: due is 6, so step
            // is 6 ms; a byte already due, or less than 1 ms away, gives 1 ms. Elapsed is below
            // the time-out here, so step is at least 1, the clamp range is valid and every pass
            // waits.
            step = std::clamp<uint64_t>(due > 1 ? static_cast<uint64_t>(due) : 1, 1, step);
        }
        clock_.wait(step);
    }
    std::string bytes = unit_.take(nowUs(), n);
    if (!lineMatches()) std::fill(bytes.begin(), bytes.end(), '\xFF');
    std::memcpy(buffer, bytes.data(), bytes.size());
    got = static_cast<uint32_t>(bytes.size());
    bytesRead_ += got;
    return DrvOk;
}

DriverStatus SimulatedUnit::cyclePort() {
    // The USB side re-enumerates; the unit behind it keeps its state.
    open_ = false;
    return DrvOk;
}

}  // namespace tnx
