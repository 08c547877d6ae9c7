#pragma once
// An FT232R USB-serial chip at the kernel's USB boundary, with the simulated unit on its serial
// side. A umockdev testbed holds a USB device 0403:6001 with the chip's descriptors and a serial
// number at /dev/bus/usb/BBB/DDD; an ioctl handler answers the usbdevfs requests libusb sends as
// the chip does: its vendor control requests (reset and purges, modem control, baud rate with the
// divisor decoded, line properties, latency timer, modem status), bulk OUT bytes to the unit at
// the line's pace, and bulk IN packets that each start with the two modem-status bytes and come
// back, empty if need be, after the latency timer. So the program's whole USB stack (our backend,
// libftdi1, libusb) runs as on a real unit, and a test sees the reset line as the chip drives it.
//
// Only processes running under umockdev-wrapper (LD_PRELOAD of umockdev's library) see the
// testbed; RunUnderUmockdev makes a test or benchmark program re-run itself that way.
//
// Time: the chip's own timing (latency timer, the length of a DTR pulse) is real time; the unit
// behind it runs on real time multiplied by `timeScale`, so tests can have a 400-shot burst fired
// and sent faster than the wire, while the benchmark (scale 1) gets the line's pace: 86.8 us a
// byte at 115200 baud 8N1.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "device/driver_backend.h"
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

// libusb learns of a plug or an unplug from a uevent on its own thread, for each of its contexts
// in turn: waits until the program's backend lists `count` devices (false after `timeoutMs`).
bool WaitForDeviceCount(DriverBackend& backend, uint32_t count, int timeoutMs = 3000);

// Re-runs the program under umockdev-wrapper unless it already runs there; returns only when it
// does (or when the wrapper cannot be started, with a message on stderr).
void RunUnderUmockdev(int argc, char** argv);
bool InUmockdev();

class EmulatedFtdi {
  public:
    static constexpr uint16_t kProductId = 0x6001;
    static constexpr int kBus = 1;

    explicit EmulatedFtdi(SimulatorSettings unit = {}, double timeScale = 1.0);
    ~EmulatedFtdi();
    EmulatedFtdi(const EmulatedFtdi&) = delete;
    EmulatedFtdi& operator=(const EmulatedFtdi&) = delete;

    // Plugs the chip in (at a new device address each time, as the bus numbers a device that
    // comes back) and waits until libusb lists it; false if it never did.
    bool plug();
    // Pulls it: pending transfers fail as the kernel fails them, the device node and its sysfs
    // entry vanish, and libusb is told by a uevent.
    void unplug();
    // Pulls it from inside the chip as soon as this many data bytes have gone to the host, so that
    // a transfer is cut in its middle; unplug() then removes what is left of it.
    void vanishAfterBytesToHost(uint64_t bytes);

    std::string node() const;  // /dev/bus/usb/BBB/DDD
    std::string serial() const { return serial_; }
    int address() const;
    ChipState state() const;
    // The unit behind the chip, with the chip's lock held.
    void withUnit(const std::function<void(UnitModel&)>& f);
    std::string sysfsPath() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
    std::string serial_;
};

}  // namespace tnx::testing
