// The FtdiLibrary over libftdi1 and libusb. Only this file includes their headers.

#include <ftdi.h>
#include <grp.h>
#include <libusb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "device/driver_backend.h"
#include "device/ftdi_library.h"

namespace tnx {

namespace fs = std::filesystem;

namespace {

// A bulk read returns within one latency period while the chip is there; this only bounds a read
// on a chip that stopped answering.
constexpr int kUsbReadTimeoutMs = 100;
// Set on the context at each open, together with the read time-out.
constexpr int kUsbWriteTimeoutMs = 1000;

// Returns the first line of the file without its newline. It is empty when the file is missing or
// unreadable, which FillFromSysfs treats as no match.
std::string ReadLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Serial number and product text from sysfs, which anyone may read: no need to open a device to
// list it, so a device this user may not open is still listed by its serial number.
void FillFromSysfs(FtdiDevice& d) {
    // The error_code overload keeps a missing /sys from throwing. The loop then finds nothing, and
    // the device keeps an empty serial and description.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/sys/bus/usb/devices", ec)) {
        const fs::path dir = entry.path();
        const std::string bus = ReadLine(dir / "busnum");
        const std::string dev = ReadLine(dir / "devnum");
        // Entries lacking either file cannot be matched. The first entry whose bus and device
        // numbers equal the device's fills it.
        if (bus.empty() || dev.empty()) continue;
        if (std::atoi(bus.c_str()) != d.bus || std::atoi(dev.c_str()) != d.address) continue;
        // A missing serial file leaves serial empty, and listDevices may then ask the device
        // itself.
        d.serial = ReadLine(dir / "serial");
        d.description = ReadLine(dir / "product");
        return;
    }
}

FtdiResult ControlResult(int r) {
    // libftdi's control calls: -1 the transfer failed (or a bad value), lower: no device open.
    if (r >= 0) return FtdiResult::Ok;
    // For example, 0 or any positive count is Ok, -1 is IoError and -2 is NoDevice.
    return r == -1 ? FtdiResult::IoError : FtdiResult::NoDevice;
}

FtdiResult TransferResult(int r) {
    if (r >= 0) return FtdiResult::Ok;
    // LIBUSB_ERROR_NO_DEVICE and -666 become NoDevice, so the backend latches the device as gone.
    // Every other negative value becomes IoError.
    if (r == LIBUSB_ERROR_NO_DEVICE || r == -666) return FtdiResult::NoDevice;
    return FtdiResult::IoError;
}

class LibFtdi : public FtdiLibrary {
  public:
    // A failed ftdi_new leaves ctx_ null. listDevices and open then report IoError, so no handle
    // is ever opened and the other calls are not reached through the backend.
    LibFtdi() : ctx_(ftdi_new()) {
        if (!ctx_) return;
        // Opening detaches ftdi_sio and closing leaves it detached: given back between a close and
        // the next open, the chip would become a tty that services probing new serial ports
        // (ModemManager and the like) open, raising DTR and so resetting the unit. The tty comes
        // back when the program ends (the destructor).
        ctx_->module_detach_mode = AUTO_DETACH_SIO_MODULE;
    }
    ~LibFtdi() override {
        if (!ctx_) return;
        // The handle is closed before reattachKernelDriver, which opens each remembered device
        // afresh through libusb.
        if (open_) ftdi_usb_close(ctx_);
        reattachKernelDriver();
        ftdi_free(ctx_);
    }

    FtdiResult listDevices(std::vector<FtdiDevice>& devices) override {
        // Cleared first so that a failure returns an empty list, which FtdiBackend::listDevices
        // depends on.
        devices.clear();
        if (!ctx_) return FtdiResult::IoError;
        libusb_device** list = nullptr;
        const ssize_t n = libusb_get_device_list(ctx_->usb_ctx, &list);
        if (n < 0) return FtdiResult::IoError;
        for (ssize_t i = 0; i < n; ++i) {
            libusb_device_descriptor desc{};
            // A device whose descriptor cannot be read is skipped, and the rest of the listing
            // goes on.
            if (libusb_get_device_descriptor(list[i], &desc) != 0) continue;
            if (desc.idVendor != kFtdiVendorId) continue;
            FtdiDevice d;
            d.bus = libusb_get_bus_number(list[i]);
            d.address = libusb_get_device_address(list[i]);
            FillFromSysfs(d);
            // Checked with access() on the node, so a device this user may not open is still
            // listed, marked not writable.
            d.writable = ::access(d.node().c_str(), W_OK) == 0;
            // The device is queried for its strings only when sysfs gave no serial and the node is
            // writable.
            if (d.serial.empty() && d.writable) {
                char serial[128] = {0}, product[128] = {0};
                if (ftdi_usb_get_strings2(ctx_, list[i], nullptr, 0, product, sizeof product,
                                          serial, sizeof serial) == 0) {
                    d.serial = serial;
                    d.description = product;
                }
            }
            devices.push_back(std::move(d));
        }
        libusb_free_device_list(list, 1);
        return FtdiResult::Ok;
    }

    FtdiResult open(const FtdiDevice& device) override {
        if (!ctx_) return FtdiResult::IoError;
        // A second open while one is held is refused as Busy. The backend refuses earlier with its
        // own check.
        if (open_) return FtdiResult::Busy;
        libusb_device** list = nullptr;
        const ssize_t n = libusb_get_device_list(ctx_->usb_ctx, &list);
        if (n < 0) return FtdiResult::IoError;
        libusb_device* dev = nullptr;
        // The device is found again by bus and address, because FtdiDevice holds no libusb pointer
        // from one call to the next.
        for (ssize_t i = 0; i < n && !dev; ++i)
            if (libusb_get_bus_number(list[i]) == device.bus &&
                libusb_get_device_address(list[i]) == device.address)
                dev = list[i];
        int r = dev ? ftdi_usb_open_dev(ctx_, dev) : -4;
        // The list is freed before the result is examined, so every return below has already
        // released it.
        libusb_free_device_list(list, 1);
        if (!dev) return FtdiResult::NoDevice;
        if (r < 0) {
            // Either libftdi's -8 or a node that is not writable counts as AccessDenied, so any
            // failure on a read-only node leads to the permission advice.
            if (r == -8 || ::access(device.node().c_str(), W_OK) != 0)
                return FtdiResult::AccessDenied;
            if (r == -5) return FtdiResult::Busy;
            // For example, -5 gives Busy, -4 gives NoDevice, and any other negative value gives
            // IoError.
            return r == -4 ? FtdiResult::NoDevice : FtdiResult::IoError;
        }
        open_ = true;
        // Each bus and address is remembered once, so a device opened repeatedly is reattached
        // only once.
        if (std::find(detached_.begin(), detached_.end(),
                      std::make_pair(device.bus, device.address)) == detached_.end())
            detached_.emplace_back(device.bus, device.address);
        // These bulk time-outs apply to every later read and write on this handle.
        ctx_->usb_read_timeout = kUsbReadTimeoutMs;
        ctx_->usb_write_timeout = kUsbWriteTimeoutMs;
        return FtdiResult::Ok;
    }

    void close() override {
        // With no open handle this does nothing. ftdi_sio is reattached only in the destructor.
        if (open_) ftdi_usb_close(ctx_);
        open_ = false;
    }

    FtdiResult setBaudRate(uint32_t baud) override {
        // Rates of 0 or above 12000000 are refused before libftdi sees them. libftdi's -1 also
        // means InvalidParameter, and -2 becomes IoError instead of ControlResult's NoDevice.
        if (baud == 0 || baud > 12000000) return FtdiResult::InvalidParameter;
        const int r = ftdi_set_baudrate(ctx_, static_cast<int>(baud));
        if (r == -1) return FtdiResult::InvalidParameter;
        return r == -2 ? FtdiResult::IoError : ControlResult(r);
    }

    FtdiResult setLineProperty(uint8_t wordLength, uint8_t stopBits, uint8_t parity) override {
        // Values other than the two named ones fall back to 8 bits and one stop bit. The backend
        // has already refused them.
        const auto bits = wordLength == WordLength7 ? BITS_7 : BITS_8;
        const auto stop = stopBits == StopBits2 ? STOP_BIT_2 : STOP_BIT_1;
        // Cast directly, so the interface's parity values 0..4 depend on matching libftdi's
        // ftdi_parity_type order.
        const auto par = static_cast<ftdi_parity_type>(parity);
        return ControlResult(ftdi_set_line_property(ctx_, bits, stop, par));
    }

    FtdiResult setFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) override {
        // XON/XOFF uses its own libftdi call, which carries the two characters. Other modes ignore
        // xon and xoff, and an unlisted mode disables flow control.
        if (mode == FlowXonXoff) return ControlResult(ftdi_setflowctrl_xonxoff(ctx_, xon, xoff));
        const int flow = mode == FlowRtsCts   ? SIO_RTS_CTS_HS
                         : mode == FlowDtrDsr ? SIO_DTR_DSR_HS
                                              : SIO_DISABLE_FLOW_CTRL;
        return ControlResult(ftdi_setflowctrl(ctx_, flow));
    }

    FtdiResult setChars(uint8_t eventChar, bool eventEnabled, uint8_t errorChar,
                        bool errorEnabled) override {
        // The error character is set only if the event character was accepted. The first failure
        // is returned.
        FtdiResult r = ControlResult(ftdi_set_event_char(ctx_, eventChar, eventEnabled));
        if (r != FtdiResult::Ok) return r;
        return ControlResult(ftdi_set_error_char(ctx_, errorChar, errorEnabled));
    }

    FtdiResult setDtr(bool on) override { return ControlResult(ftdi_setdtr(ctx_, on ? 1 : 0)); }

    FtdiResult setLatencyTimer(uint8_t ms) override {
        const int r = ftdi_set_latency_timer(ctx_, ms);
        if (r == -1) return FtdiResult::InvalidParameter;
        return r == -2 ? FtdiResult::IoError : ControlResult(r);
    }

    FtdiResult purgeRx() override { return ControlResult(ftdi_tciflush(ctx_)); }
    FtdiResult purgeTx() override { return ControlResult(ftdi_tcoflush(ctx_)); }

    FtdiResult read(uint8_t* buffer, uint32_t n, uint32_t& got) override {
        got = 0;
        // Capped at 65536 so the count fits the int parameter.
        const int r = ftdi_read_data(ctx_, buffer, static_cast<int>(std::min<uint32_t>(n, 65536)));
        if (r < 0) return TransferResult(r);
        got = static_cast<uint32_t>(r);
        return FtdiResult::Ok;
    }

    FtdiResult write(const uint8_t* data, uint32_t n, uint32_t& written) override {
        written = 0;
        const int r = ftdi_write_data(ctx_, data, static_cast<int>(n));
        if (r < 0) return TransferResult(r);
        // A short write is reported as Ok with the smaller count, and the caller decides what a
        // partial write means.
        written = static_cast<uint32_t>(r);
        return FtdiResult::Ok;
    }

    FtdiResult poll() override {
        unsigned short status = 0;
        // The modem status value is discarded; only whether the control transfer succeeded
        // matters.
        return ControlResult(ftdi_poll_modem_status(ctx_, &status));
    }

    // readbuffer_remaining counts bytes libftdi has fetched from the chip but not yet handed out
    // by ftdi_read_data.
    uint32_t buffered() const override { return open_ ? ctx_->readbuffer_remaining : 0; }

    FtdiResult resetDevice() override {
        // With no handle there is nothing to reset. This is reported as NoDevice, which
        // FtdiBackend::cyclePort treats as success.
        if (!open_ || !ctx_->usb_dev) return FtdiResult::NoDevice;
        const int r = libusb_reset_device(ctx_->usb_dev);
        // NOT_FOUND: the device re-enumerated under a new address, which is what was asked.
        if (r == 0 || r == LIBUSB_ERROR_NOT_FOUND) return FtdiResult::Ok;
        return r == LIBUSB_ERROR_NO_DEVICE ? FtdiResult::NoDevice : FtdiResult::IoError;
    }

  private:
    // Hands the devices this program opened back to ftdi_sio, where no other program holds them.
    // A device that went away or was never bound is left as it is.
    void reattachKernelDriver() {
        // Nothing was ever opened, so the device list is not even fetched.
        if (detached_.empty()) return;
        libusb_device** list = nullptr;
        const ssize_t n = libusb_get_device_list(ctx_->usb_ctx, &list);
        for (ssize_t i = 0; i < n; ++i) {
            const std::pair<int, int> at(libusb_get_bus_number(list[i]),
                                         libusb_get_device_address(list[i]));
            // Only devices still at a remembered bus and address are touched. One that
            // re-enumerated under a new address is not found.
            if (std::find(detached_.begin(), detached_.end(), at) == detached_.end()) continue;
            libusb_device_handle* handle = nullptr;
            if (libusb_open(list[i], &handle) != 0) continue;
            // Reattached only when no kernel driver is bound to interface 0, so a device that is
            // already bound is left alone.
            if (libusb_kernel_driver_active(handle, 0) == 0) libusb_attach_kernel_driver(handle, 0);
            libusb_close(handle);
        }
        // A failed listing gives a negative n and no list to free. detached_ is cleared either
        // way.
        if (n >= 0) libusb_free_device_list(list, 1);
        detached_.clear();
    }

    ftdi_context* ctx_ = nullptr;
    bool open_ = false;
    std::vector<std::pair<int, int>> detached_;  // bus and address of the devices opened
};

}  // namespace

std::string FtdiDevice::node() const {
    char path[32];
    // For example, bus 1 and address 5 give /dev/bus/usb/001/005.
    std::snprintf(path, sizeof path, "/dev/bus/usb/%03d/%03d", bus, address);
    return path;
}

std::unique_ptr<FtdiLibrary> MakeLibFtdi() {
    return std::make_unique<LibFtdi>();
}

std::string UsbAccessAdvice(const FtdiDevice& device) {
    if (device.writable) return {};
    const std::string node = device.node();
    std::string text = "No permission to open " + node +
                       " (the unit's USB device). Either add a udev rule, for example the line\n"
                       "  SUBSYSTEM==\"usb\", ATTRS{idVendor}==\"" +
                       UdevVendorId() +
                       "\", TAG+=\"uaccess\"\n"
                       "in /etc/udev/rules.d/" +
                       kUdevRuleName +
                       ", then run\n"
                       "  sudo udevadm control --reload && sudo udevadm trigger\n"
                       "and plug the unit in again";
    struct stat st {};
    // A node owned by gid 0 gets no group suggestion. Otherwise the name of the owning group is
    // offered.
    if (::stat(node.c_str(), &st) == 0 && st.st_gid != 0) {
        if (const group* g = ::getgrgid(st.st_gid)) {
            const std::string name = g->gr_name;
            text += "; or add yourself to the group " + name +
                    " that owns the device (sudo usermod -aG " + name + " $USER) and log in again";
        }
    }
    return text + ".";
}

}  // namespace tnx
