/*
 * Implements the driver interface over an FtdiLibrary and turns its results into DriverStatus
 * values. A device is picked by serial number from a fresh listing and opened once. After that,
 * each handle call checks handleState first and passes its result through onHandle. When onHandle
 * sees NoDevice it latches gone_, so later calls fail with DrvIoError until close or cyclePort
 * clears it. serialNumberByIndex indexes the list saved by the last countDevices, so it must come
 * after that call. A read polls the library on the injected clock until bytes arrive or the stored
 * read time-out runs out.
 */
#include "device/ftdi_backend.h"

#include <algorithm>

#include "core/clock.h"

namespace tnx {

FtdiBackend::FtdiBackend(Clock& clock, std::unique_ptr<FtdiLibrary> library)
    : clock_(clock), lib_(std::move(library)) {}

FtdiBackend::~FtdiBackend() {
    // The library handle is closed only if this backend opened it.
    if (open_) lib_->close();
}

DriverStatus FtdiBackend::StatusOf(FtdiResult result) {
    switch (result) {
        case FtdiResult::Ok:
            return DrvOk;
        case FtdiResult::NoDevice:
        case FtdiResult::IoError:
            // A device pulled while open fails as the driver library's I/O error does.
            return DrvIoError;
        case FtdiResult::AccessDenied:
        case FtdiResult::Busy:
            return DrvDeviceNotOpened;
        case FtdiResult::InvalidParameter:
            return DrvInvalidParameter;
    }
    return DrvOtherError;
}

DriverStatus FtdiBackend::handleState() const {
    if (!open_) return DrvInvalidHandle;
    return gone_ ? DrvIoError : DrvOk;
}

DriverStatus FtdiBackend::onHandle(FtdiResult result) {
    if (result == FtdiResult::NoDevice) gone_ = true;
    return StatusOf(result);
}

std::vector<FtdiDevice> FtdiBackend::listDevices() {
    std::vector<FtdiDevice> devices;
    if (lib_->listDevices(devices) != FtdiResult::Ok) devices.clear();
    return devices;
}

DriverStatus FtdiBackend::countDevices(uint32_t& count) {
    count = 0;
    // The saved list is replaced on each call. A failed listing leaves it empty, so
    // serialNumberByIndex then returns DrvDeviceNotFound for every index.
    listed_.clear();
    const FtdiResult r = lib_->listDevices(listed_);
    if (r != FtdiResult::Ok) {
        listed_.clear();
        return StatusOf(r);
    }
    count = static_cast<uint32_t>(listed_.size());
    return DrvOk;
}

DriverStatus FtdiBackend::serialNumberByIndex(uint32_t index, std::string& serial) {
    if (index >= listed_.size()) return DrvDeviceNotFound;
    // A device whose serial number could not be read cannot be opened by it.
    if (listed_[index].serial.empty()) return DrvDeviceNotOpened;
    serial = listed_[index].serial;
    return DrvOk;
}

DriverStatus FtdiBackend::openBySerialNumber(const std::string& serial) {
    if (open_) return DrvDeviceNotOpened;  // one device at a time
    // Cleared before any early return below, so advice left by an earlier failed open is never
    // reported for this one.
    openAdvice_.clear();
    if (serial.empty()) return DrvDeviceNotFound;
    std::vector<FtdiDevice> devices;
    // The device is looked up in a new listing, not in listed_, so an open does not need a
    // countDevices before it.
    if (lib_->listDevices(devices) != FtdiResult::Ok) return DrvDeviceNotFound;
    auto it = std::find_if(devices.begin(), devices.end(),
                           [&](const FtdiDevice& d) { return d.serial == serial; });
    if (it == devices.end()) return DrvDeviceNotFound;
    const FtdiResult r = lib_->open(*it);
    if (r == FtdiResult::AccessDenied) {
        // Writable is forced to false so that UsbAccessAdvice produces text even when the listing
        // found the node writable but the library still refused access.
        FtdiDevice denied = *it;
        denied.writable = false;
        openAdvice_ = UsbAccessAdvice(denied);
    }
    // NoDevice here means the device vanished between listing and opening. It is reported as not
    // found, not as the I/O error StatusOf would give.
    if (r == FtdiResult::NoDevice) return DrvDeviceNotFound;
    if (r != FtdiResult::Ok) return StatusOf(r);
    open_ = true;
    gone_ = false;
    // Each open starts with the 300 ms default until setTimeouts changes it.
    readTimeoutMs_ = 300;
    // A chip that refuses the short latency still works, only slower: not a reason to fail.
    lib_->setLatencyTimer(kLatencyMs);
    return DrvOk;
}

DriverStatus FtdiBackend::close() {
    if (!open_) return DrvInvalidHandle;
    lib_->close();
    open_ = false;
    gone_ = false;
    return DrvOk;
}

DriverStatus FtdiBackend::purge(uint32_t mask) {
    // A non-zero status converts to true, so each guard returns the first failure it meets.
    if (DriverStatus st = handleState()) return st;
    if (mask & PurgeRxMask)
        if (DriverStatus st = onHandle(lib_->purgeRx())) return st;
    if (mask & PurgeTxMask)
        if (DriverStatus st = onHandle(lib_->purgeTx())) return st;
    return DrvOk;
}

DriverStatus FtdiBackend::setDtr() {
    if (DriverStatus st = handleState()) return st;
    return onHandle(lib_->setDtr(true));
}

DriverStatus FtdiBackend::clearDtr() {
    if (DriverStatus st = handleState()) return st;
    return onHandle(lib_->setDtr(false));
}

DriverStatus FtdiBackend::setBaudRate(uint32_t baud) {
    if (DriverStatus st = handleState()) return st;
    const FtdiResult r = lib_->setBaudRate(baud);
    // Tested before onHandle so that a refused rate reports DrvInvalidBaudRate instead of
    // DrvInvalidParameter.
    return r == FtdiResult::InvalidParameter ? DrvInvalidBaudRate : onHandle(r);
}

DriverStatus FtdiBackend::setDataCharacteristics(uint8_t wordLength, uint8_t stopBits,
                                                 uint8_t parity) {
    if (DriverStatus st = handleState()) return st;
    // Only values named by the driver interface's enums pass. For example, stopBits 1 is refused
    // because one stop bit is encoded as 0.
    if ((wordLength != WordLength7 && wordLength != WordLength8) ||
        (stopBits != StopBits1 && stopBits != StopBits2) || parity > ParitySpace)
        return DrvInvalidParameter;
    return onHandle(lib_->setLineProperty(wordLength, stopBits, parity));
}

DriverStatus FtdiBackend::setFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) {
    if (DriverStatus st = handleState()) return st;
    // Modes are single values, not combinable flags: FlowRtsCts | FlowXonXoff (0x0500) is refused.
    if (mode != FlowNone && mode != FlowRtsCts && mode != FlowDtrDsr && mode != FlowXonXoff)
        return DrvInvalidParameter;
    return onHandle(lib_->setFlowControl(mode, xon, xoff));
}

DriverStatus FtdiBackend::setChars(uint8_t eventChar, bool eventEnabled, uint8_t errorChar,
                                   bool errorEnabled) {
    if (DriverStatus st = handleState()) return st;
    return onHandle(lib_->setChars(eventChar, eventEnabled, errorChar, errorEnabled));
}

DriverStatus FtdiBackend::setTimeouts(uint32_t readMs, uint32_t) {
    if (DriverStatus st = handleState()) return st;
    // Writes go out in one bulk transfer that the library bounds itself.
    readTimeoutMs_ = readMs;
    return DrvOk;
}

DriverStatus FtdiBackend::queueStatus(uint32_t& rxBytes) {
    rxBytes = 0;
    if (DriverStatus st = handleState()) return st;
    // The chip has no queue count; a request it must answer is the sign of life the loop wants.
    if (DriverStatus st = onHandle(lib_->poll())) return st;
    // Only bytes the library has already taken from the chip are counted. Bytes still on the chip
    // stay unseen until a read fetches them.
    rxBytes = lib_->buffered();
    return DrvOk;
}

DriverStatus FtdiBackend::write(const uint8_t* data, uint32_t n, uint32_t& written) {
    written = 0;
    if (DriverStatus st = handleState()) return st;
    const DriverStatus st = onHandle(lib_->write(data, n, written));
    // Clamped so that a library reporting more than was asked never gives the caller a count above
    // n.
    written = std::min(written, n);
    return st;
}

DriverStatus FtdiBackend::read(uint8_t* buffer, uint32_t n, uint32_t& got) {
    got = 0;
    if (DriverStatus st = handleState()) return st;
    // A zero-length read succeeds at once, without touching the device or the clock.
    if (n == 0) return DrvOk;
    const uint64_t start = clock_.tickMs();
    for (;;) {
        const uint64_t before = clock_.tickMs();
        if (DriverStatus st = onHandle(lib_->read(buffer, n, got))) {
            // got is reset so that partial data is never returned together with a failure.
            got = 0;
            return st;
        }
        if (got > 0) {
            got = std::min(got, n);
            return DrvOk;
        }
        // With the default 300 ms, a device that sends nothing makes read return DrvOk with got 0
        // after about 300 ms.
        if (clock_.tickMs() - start >= readTimeoutMs_) return DrvOk;
        // The chip answers within its latency period; a read that took no time on the clock
        // waits a millisecond so the loop never spins.
        if (clock_.tickMs() == before)
            clock_.wait(1);
        else
            clock_.processEvents();
    }
}

DriverStatus FtdiBackend::cyclePort() {
    if (!open_) return DrvInvalidHandle;
    // When the device is already gone, no reset is sent. The handle is closed in every case, so
    // the caller must reopen after any cycle.
    const FtdiResult r = gone_ ? FtdiResult::NoDevice : lib_->resetDevice();
    lib_->close();
    open_ = false;
    gone_ = false;
    // A device that is gone already needs no re-enumeration.
    return r == FtdiResult::NoDevice ? DrvOk : StatusOf(r);
}

}  // namespace tnx
