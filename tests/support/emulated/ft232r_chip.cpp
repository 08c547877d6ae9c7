#include "support/emulated/ft232r_chip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tnx::testing {

namespace {

constexpr int kPacketData = Ft232rChip::kPacketSize - 2;
constexpr int kUnitResetPulseMs = 20;
// Modem status: bit 0 is always set by the chip, CTS and DSR are asserted by a powered unit.
constexpr uint8_t kModemStatus = 0x01 | 0x10 | 0x20;
constexpr uint8_t kLineStatus = 0x60;  // transmitter holding register and shift register empty

// The FT232R's device descriptor, its one configuration, one interface (vendor class) and the two
// bulk endpoints, as the kernel's "descriptors" attribute holds them.
const uint8_t kDescriptors[] = {
    // device: USB 2.0, EP0 8 bytes, 0403:6001, bcdDevice 0x0600, strings 1 2 3, 1 configuration
    0x12, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x08, 0x03, 0x04, 0x01, 0x60, 0x00, 0x06, 0x01, 0x02,
    0x03, 0x01,
    // configuration: 32 bytes, 1 interface, value 1, bus powered with remote wake-up, 90 mA
    0x09, 0x02, 0x20, 0x00, 0x01, 0x01, 0x00, 0xA0, 0x2D,
    // interface 0: 2 endpoints, vendor specific, string 2
    0x09, 0x04, 0x00, 0x00, 0x02, 0xFF, 0xFF, 0xFF, 0x02,
    // endpoint 0x81 bulk IN, 64 bytes
    0x07, 0x05, 0x81, 0x02, 0x40, 0x00, 0x00,
    // endpoint 0x02 bulk OUT, 64 bytes
    0x07, 0x05, 0x02, 0x02, 0x40, 0x00, 0x00};

// The rate a baud-rate request selects on a chip of this family: 3 MHz over the divisor, whose
// fraction comes in eighths, coded in bits 14-15 of wValue and bit 0 of wIndex.
void DecodeDivisor(uint16_t value, uint16_t index, ChipState& s) {
    static const int kEighths[8] = {0, 4, 2, 1, 3, 5, 6, 7};
    const int code = ((value >> 14) & 3) | ((index & 1) << 2);
    s.baudDivisor = value & 0x3FFF;
    s.baudEighths = kEighths[code];
    if (s.baudDivisor == 0 && s.baudEighths == 0)
        s.baud = 3000000;
    else if (s.baudDivisor == 1 && s.baudEighths == 0)
        s.baud = 2000000;
    else
        s.baud = 3000000.0 / (s.baudDivisor + s.baudEighths / 8.0);
}

std::string Utf16Descriptor(const std::string& text) {
    std::string d;
    d += static_cast<char>(2 + 2 * text.size());
    d += '\x03';
    for (char c : text) {
        d += c;
        d += '\0';
    }
    return d;
}

}  // namespace

Ft232rChip::Ft232rChip(SimulatorSettings unit, double timeScale)
    : unit_(unit), serial_(unit.SerialNo), timeScale_(timeScale) {}

std::string Ft232rChip::DescriptorsHex() {
    std::string hex;
    for (uint8_t b : kDescriptors) {
        char h[3];
        std::snprintf(h, sizeof h, "%02x", b);
        hex += h;
    }
    return hex;
}

double Ft232rChip::unitUs(Steady::time_point t) const {
    return std::chrono::duration<double, std::micro>(t - origin_).count() * timeScale_;
}

// The unit hears (and is heard) only at its own speed and framing.
bool Ft232rChip::lineMatches() const {
    return std::fabs(state_.baud - 115200.0) / 115200.0 < 0.03 && state_.lineProperty == 0x0008;
}

void Ft232rChip::usbReset() {
    ++state_.usbResets;
    unit_.discardArrived(unitNow());
    powerUp();
}

void Ft232rChip::powerUp() {
    state_.baud = 9600;
    state_.baudDivisor = 312;
    state_.baudEighths = 4;
    state_.lineProperty = 0x0008;
    state_.flowControl = 0;
    state_.latencyMs = 16;
    if (state_.dtr) ++state_.dtrChanges;
    state_.dtr = false;
    state_.rts = false;
}

void Ft232rChip::setDtr(bool on) {
    if (on == state_.dtr) return;
    ++state_.dtrChanges;
    state_.dtr = on;
    const Steady::time_point now = Steady::now();
    if (on) {
        dtrSetAt_ = now;
        return;
    }
    // The unit restarts after DTR was held long enough, and forgets its burst.
    if (now - dtrSetAt_ >= std::chrono::milliseconds(kUnitResetPulseMs)) {
        unit_.setReset(true, unitUs(dtrSetAt_));
        unit_.setReset(false, unitUs(now));
        ++state_.unitResets;
    }
}

bool Ft232rChip::control(const Setup& setup, std::string& data) {
    const uint16_t value = setup.wValue, index = setup.wIndex;
    if (setup.bRequestType == 0x80 && setup.bRequest == 6 && (value >> 8) == 3) {
        const int i = value & 0xFF;
        if (i == 0)
            data = std::string("\x04\x03\x09\x04", 4);
        else if (i == 1)
            data = Utf16Descriptor(kManufacturer);
        else if (i == 2)
            data = Utf16Descriptor(kProduct);
        else if (i == 3)
            data = Utf16Descriptor(serial_);
        else
            return false;
        return true;
    }
    if (setup.bRequestType == 0x40) {
        switch (setup.bRequest) {
            case 0:  // reset: 0 the chip's FIFOs, 1 what came from the host, 2 what waits for
                     // it
                if (value == 0) ++state_.sioResets;
                if (value == 0 || value == 2) {
                    unit_.discardArrived(unitNow());
                    if (value == 2) ++state_.purgesToHost;
                }
                if (value == 1) ++state_.purgesFromHost;
                return value <= 2;
            case 1:  // modem control: low byte the lines, high byte which of them to change
                if (value & 0x0100) setDtr(value & 0x01);
                if (value & 0x0200) state_.rts = value & 0x02;
                return true;
            case 2:
                state_.flowControl = index & 0xFF00;
                return true;
            case 3:
                DecodeDivisor(value, index, state_);
                return true;
            case 4:
                state_.lineProperty = value;
                return true;
            case 6:  // event character
            case 7:  // error character
                return true;
            case 9:
                if ((value & 0xFF) == 0) return false;
                state_.latencyMs = value & 0xFF;
                return true;
            default:
                return false;
        }
    }
    if (setup.bRequestType == 0xC0) {
        if (setup.bRequest == 5) {
            data = std::string{static_cast<char>(kModemStatus), static_cast<char>(kLineStatus)};
            return true;
        }
        if (setup.bRequest == 10) {
            data = std::string(1, static_cast<char>(state_.latencyMs));
            return true;
        }
    }
    return false;
}

void Ft232rChip::bulkOut(const uint8_t* bytes, int n) {
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
    if (!lineMatches()) std::fill(text.begin(), text.end(), '\xFF');
    const double start = std::max(unitNow(), txFreeUs_);
    unit_.receive(text, start);
    txFreeUs_ = start + n * UnitModel::kByteMicros;
    state_.bytesFromHost += static_cast<uint64_t>(n);
}

void Ft232rChip::appendPacket(InTransfer& u, const std::string& data) {
    u.data += static_cast<char>(kModemStatus);
    u.data += static_cast<char>(kLineStatus);
    u.data += data;
    ++u.packets;
    ++state_.packetsToHost;
    if (data.empty()) ++state_.emptyPackets;
    state_.bytesToHost += data.size();
}

std::string Ft232rChip::takeFromUnit(size_t max) {
    std::string bytes = unit_.take(unitNow(), max);
    if (!lineMatches()) std::fill(bytes.begin(), bytes.end(), '\xFF');
    return bytes;
}

bool Ft232rChip::serveIn(InTransfer& u, Steady::time_point now, uint64_t cutAtBytesToHost) {
    const int maxPackets = std::max(1, u.length / kPacketSize);
    while (u.packets < maxPackets && unit_.arrived(unitNow()) >= kPacketData) {
        appendPacket(u, takeFromUnit(kPacketData));
        u.lastPacket = now;
        if (cutAtBytesToHost && state_.bytesToHost >= cutAtBytesToHost) return true;
    }
    if (u.packets == maxPackets) return true;
    if (now - u.lastPacket < std::chrono::milliseconds(state_.latencyMs)) return false;
    appendPacket(
        u, takeFromUnit(std::min<size_t>(
               kPacketData, static_cast<size_t>(u.length - static_cast<int>(u.data.size()) - 2))));
    return true;
}

}  // namespace tnx::testing
