#pragma once
// The FT232R as its USB requests reach it, with the simulated unit on its serial side: the
// vendor control requests (reset and purges, modem control, baud rate with its divisor decoded,
// line properties, latency timer, modem status), bulk OUT bytes to the unit at the line's pace, and
// bulk IN packets that each start with the two modem-status bytes and come, empty if need be,
// after the latency timer. It keeps count of what it was told, the reset line above all.
//
// Time: the chip's own timing (latency timer, the length of a DTR pulse) is real time; the unit
// behind it runs on real time multiplied by `timeScale`, so tests can have a 400-shot burst fired
// and sent faster than the wire, while the benchmark (scale 1) gets the line's pace: 86.8 us a
// byte at 115200 baud 8N1.

#include <chrono>
#include <cstdint>
#include <string>

#include "device/sim/simulator_settings.h"
#include "device/sim/unit_model.h"

namespace tnx::testing {

// What the program did to the chip, as the chip saw it.
struct ChipState {
    bool dtr = false;
    bool rts = false;
    int dtrChanges = 0;   // every change of DTR, either way
    int unitResets = 0;   // DTR pulses long enough (>= 20 ms) to reset the unit
    int baudDivisor = 0;  // the integer part of the divisor of 3 MHz
    int baudEighths = 0;  // its fraction, in eighths
    double baud = 9600;   // the rate the divisor gives
    uint16_t lineProperty = 0x0008;
    uint16_t flowControl = 0;
    int latencyMs = 16;
    int sioResets = 0;     // reset request with wValue 0
    int purgesToHost = 0;  // what the chip holds for the host, discarded
    int purgesFromHost = 0;
    int usbResets = 0;  // USBDEVFS_RESET: what a port cycle does
    bool claimed = false;
    bool kernelDriverBound = true;  // ftdi_sio on the interface
    int kernelDriverDetaches = 0;
    int kernelDriverAttaches = 0;
    uint64_t bytesFromHost = 0;
    uint64_t bytesToHost = 0;    // data bytes, without the status bytes
    uint64_t packetsToHost = 0;  // 64-byte packets (or shorter last ones), each with 2 status bytes
    uint64_t emptyPackets = 0;   // packets of status bytes alone
    int plugs = 0;
    bool plugged = false;
    bool gone = false;  // pulled: every request fails as on a vanished device
};

// The setup packet at the head of a control transfer (little-endian, as this host is).
struct Setup {
    uint8_t bRequestType;
    uint8_t bRequest;
    uint16_t wValue;
    uint16_t wIndex;
    uint16_t wLength;
} __attribute__((packed));

class Ft232rChip {
  public:
    using Steady = std::chrono::steady_clock;
    static constexpr int kPacketSize = 64;  // full-speed bulk packets
    static constexpr const char* kManufacturer = "FTDI";
    static constexpr const char* kProduct = "FT232R USB UART";

    // An IN transfer the host is waiting on: the packets given so far, status bytes included.
    struct InTransfer {
        int length = 0;
        std::string data;
        int packets = 0;
        Steady::time_point lastPacket = Steady::now();
    };

    Ft232rChip(SimulatorSettings unit, double timeScale);

    UnitModel& unit() { return unit_; }
    ChipState& state() { return state_; }
    const std::string& serial() const { return serial_; }
    // The device, configuration, interface and endpoint descriptors in hex, as sysfs has them.
    static std::string DescriptorsHex();

    // Plugged in, or reset over USB: the chip starts from its defaults (the unit keeps its state).
    void powerUp();
    void usbReset();
    // A vendor or standard control request; false stalls it. `data` receives the IN data.
    bool control(const Setup& setup, std::string& data);
    void bulkOut(const uint8_t* bytes, int n);
    // Fills a waiting IN transfer as the chip does: a full packet as soon as 62 bytes are there;
    // when the latency timer runs out, a short packet with what there is (perhaps nothing), which
    // ends the transfer. True when the transfer is complete; it is also cut short once
    // `cutAtBytesToHost` (if not 0) data bytes have gone to the host.
    bool serveIn(InTransfer& t, Steady::time_point now, uint64_t cutAtBytesToHost = 0);

  private:
    double unitUs(Steady::time_point t) const;
    double unitNow() const { return unitUs(Steady::now()); }
    bool lineMatches() const;
    void setDtr(bool on);
    void appendPacket(InTransfer& t, const std::string& data);
    std::string takeFromUnit(size_t max);

    UnitModel unit_;
    std::string serial_;
    double timeScale_;
    Steady::time_point origin_ = Steady::now();
    ChipState state_;
    Steady::time_point dtrSetAt_;
    double txFreeUs_ = 0;  // when the chip's transmitter to the unit is free again
};

}  // namespace tnx::testing
