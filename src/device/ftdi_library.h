#pragma once
// The few calls of libftdi1 (and libusb under it) that the USB backend needs, behind a narrow
// interface, so that the backend's own logic (choosing a device by its serial number, read
// time-outs, mapping failures to the driver statuses, reset and cycle) is tested with a fake.
//
// The real implementation opens a device with libftdi's defaults: the kernel's ftdi_sio is
// detached from the interface, the chip's buffers are reset and no modem-control request is sent,
// so DTR (the unit's reset line) stays as it was. ftdi_sio stays off the chip until the program
// ends: a tty made in between is what desktop services open, raising DTR.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tnx {

// The USB vendor id of the unit's FTDI chip.
inline constexpr uint16_t kFtdiVendorId = 0x0403;
// The vendor id as udev spells it in a rule or a device match: four lower-case hex digits.
inline std::string UdevVendorId() {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", kFtdiVendorId);
    return text;
}
// Our udev rule that lets the user at the console open the chip; shipped beside the programs.
inline constexpr const char* kUdevRuleName = "70-tarnx.rules";

enum class FtdiResult {
    Ok,
    NoDevice,          // the device is not (or no longer) there
    AccessDenied,      // no write access to the USB device node
    Busy,              // another program holds the interface
    InvalidParameter,  // a value the chip does not take
    IoError,           // any other failure of a transfer
};

// An FTDI device found on the bus.
struct FtdiDevice {
    std::string serial;  // USB serial number; empty when it could not be read
    std::string description;
    int bus = 0;
    int address = 0;
    // Whether the device node (/dev/bus/usb/BBB/DDD) may be opened for writing by this user.
    bool writable = true;

    std::string node() const;  // /dev/bus/usb/BBB/DDD
};

class FtdiLibrary {
  public:
    virtual ~FtdiLibrary() = default;

    // The FTDI devices on the bus, in bus order.
    virtual FtdiResult listDevices(std::vector<FtdiDevice>& devices) = 0;
    // Opens one device (one at a time).
    virtual FtdiResult open(const FtdiDevice& device) = 0;
    virtual void close() = 0;

    virtual FtdiResult setBaudRate(uint32_t baud) = 0;
    // In the driver interface's encoding (WordLength8, StopBits1, ParityNone, ...).
    virtual FtdiResult setLineProperty(uint8_t wordLength, uint8_t stopBits, uint8_t parity) = 0;
    virtual FtdiResult setFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) = 0;
    virtual FtdiResult setChars(uint8_t eventChar, bool eventEnabled, uint8_t errorChar,
                                bool errorEnabled) = 0;
    virtual FtdiResult setDtr(bool on) = 0;
    virtual FtdiResult setLatencyTimer(uint8_t ms) = 0;
    virtual FtdiResult purgeRx() = 0;
    virtual FtdiResult purgeTx() = 0;
    // What has arrived, at most n bytes, without waiting for more (0 bytes is no failure).
    virtual FtdiResult read(uint8_t* buffer, uint32_t n, uint32_t& got) = 0;
    virtual FtdiResult write(const uint8_t* data, uint32_t n, uint32_t& written) = 0;
    // A request that only succeeds while the device answers (the modem status).
    virtual FtdiResult poll() = 0;
    // Bytes already taken from the chip and not yet read.
    virtual uint32_t buffered() const = 0;
    // A USB device reset: the device re-enumerates.
    virtual FtdiResult resetDevice() = 0;
};

// libftdi1 over libusb; the devices it opened go back to ftdi_sio when it is destroyed.
std::unique_ptr<FtdiLibrary> MakeLibFtdi();

// Why this user may not open a device and what fixes it, or empty when nothing is in the way.
std::string UsbAccessAdvice(const FtdiDevice& device);

}  // namespace tnx
