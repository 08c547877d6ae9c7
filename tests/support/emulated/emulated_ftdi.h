#pragma once
// An FT232R USB-serial chip (Ft232rChip, the simulated unit behind it) at the kernel's USB
// boundary. A umockdev testbed holds a USB device 0403:6001 with the chip's descriptors and a
// serial number at /dev/bus/usb/BBB/DDD; an ioctl handler answers the usbdevfs requests libusb
// sends (URBs, claims, the kernel driver's detach and attach, USB reset) and hands the chip's own
// requests to the chip. So the program's whole USB stack (our backend, libftdi1, libusb) runs as
// on a real unit, and a test sees the reset line as the chip drives it.
//
// Only processes running under umockdev-wrapper (LD_PRELOAD of umockdev's library) see the
// testbed; RunUnderUmockdev makes a test or benchmark program re-run itself that way.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "device/driver_backend.h"
#include "support/emulated/ft232r_chip.h"

namespace tnx::testing {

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
