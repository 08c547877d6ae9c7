/*
 * Stands in for the driver backend with a script the test fills in. Each call first records its
 * name in `calls` and can be made to fail through fail(). Devices are the `serials` list. Bytes to
 * read come from the `incoming` queue of chunks, which a write extends with the chunks `answers`
 * holds for that exact text, so a reply shows up only after its command.
 */
#include "support/scripted_backend.h"

#include <algorithm>
#include <cstring>

#include "core/clock.h"

namespace tnx {

void ScriptedBackend::fail(const std::string& name, DriverStatus status, int times) {
    failures_[name] = {status, times};
}

// `times` counts the failures left: fail("open", st, 2) fails two opens and the third succeeds.
// Zero means spent, and a negative count never runs down, so it fails every time. The name is
// recorded even when the call fails.
DriverStatus ScriptedBackend::call(const std::string& name) {
    calls.push_back(name);
    auto it = failures_.find(name);
    if (it == failures_.end() || it->second.times == 0) return DrvOk;
    if (it->second.times > 0) --it->second.times;
    return it->second.status;
}

DriverStatus ScriptedBackend::countDevices(uint32_t& count) {
    count = 0;
    // `count` is zeroed first, so a failed call reports no devices.
    if (DriverStatus st = call("count")) return st;
    count = static_cast<uint32_t>(serials.size());
    return DrvOk;
}

DriverStatus ScriptedBackend::serialNumberByIndex(uint32_t index, std::string& serial) {
    if (DriverStatus st = call("serial")) return st;
    if (index >= serials.size()) return DrvDeviceNotFound;
    serial = serials[index];
    return DrvOk;
}

DriverStatus ScriptedBackend::openBySerialNumber(const std::string& serial) {
    if (DriverStatus st = call("open")) return st;
    if (std::find(serials.begin(), serials.end(), serial) == serials.end())
        return DrvDeviceNotFound;
    open_ = true;
    return DrvOk;
}

DriverStatus ScriptedBackend::close() {
    DriverStatus st = call("close");
    // The handle is marked closed even when the scripted close fails.
    open_ = false;
    return st;
}

DriverStatus ScriptedBackend::purge(uint32_t mask) {
    // Any mask with the receive bit is recorded as "purgeRx" alone, even when the transmit bit is
    // set too.
    return call(mask & PurgeRxMask ? "purgeRx" : "purgeTx");
}

DriverStatus ScriptedBackend::setDtr() {
    return call("setDtr");
}
DriverStatus ScriptedBackend::clearDtr() {
    return call("clearDtr");
}

DriverStatus ScriptedBackend::setBaudRate(uint32_t b) {
    if (DriverStatus st = call("baud")) return st;
    baud = b;
    return DrvOk;
}

DriverStatus ScriptedBackend::setDataCharacteristics(uint8_t, uint8_t, uint8_t) {
    return call("data");
}
DriverStatus ScriptedBackend::setFlowControl(uint16_t, uint8_t, uint8_t) {
    return call("flow");
}
DriverStatus ScriptedBackend::setChars(uint8_t, bool, uint8_t, bool) {
    return call("chars");
}

DriverStatus ScriptedBackend::setTimeouts(uint32_t readMs, uint32_t) {
    if (DriverStatus st = call("timeouts")) return st;
    readTimeoutMs = readMs;
    return DrvOk;
}

DriverStatus ScriptedBackend::queueStatus(uint32_t& rxBytes) {
    rxBytes = 0;
    if (DriverStatus st = call("queue")) return st;
    for (const auto& c : incoming) rxBytes += static_cast<uint32_t>(c.size());
    return DrvOk;
}

DriverStatus ScriptedBackend::write(const uint8_t* data, uint32_t n, uint32_t& written) {
    written = 0;
    if (DriverStatus st = call("write")) return st;
    std::string text(reinterpret_cast<const char*>(data), n);
    writes.push_back(text);
    // A scripted write failure returns before any answer is queued. A short write, as
    // shortWrites[text] = 3 with n = 5, gives written = 3 but still queues the answers.
    if (auto f = writeFailures.find(text); f != writeFailures.end()) return f->second;
    auto cut = shortWrites.find(text);
    written = cut != shortWrites.end() ? std::min(n, cut->second) : n;
    auto it = answers.find(text);
    if (it != answers.end())
        for (const auto& chunk : it->second) incoming.push_back(chunk);
    if (onWrite) onWrite(text);
    return DrvOk;
}

DriverStatus ScriptedBackend::read(uint8_t* buffer, uint32_t n, uint32_t& got) {
    got = 0;
    if (DriverStatus st = call("read")) return st;
    // With nothing queued, the read waits out the read timeout on the clock and succeeds with got
    // = 0.
    if (incoming.empty()) {
        clock_.wait(readTimeoutMs);
        return DrvOk;
    }
    std::string& chunk = incoming.front();
    // A read never spans two chunks: with the chunk "abc" and n = 2 it gives "ab", and the next
    // read gives "c".
    got = std::min<uint32_t>(n, static_cast<uint32_t>(chunk.size()));
    std::memcpy(buffer, chunk.data(), got);
    chunk.erase(0, got);
    if (chunk.empty()) incoming.pop_front();
    return DrvOk;
}

DriverStatus ScriptedBackend::cyclePort() {
    DriverStatus st = call("cycle");
    open_ = false;
    return st;
}

}  // namespace tnx
