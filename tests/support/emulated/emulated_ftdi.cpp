/*
 * Emulates an FT232R USB-serial chip inside a umockdev testbed, so code that uses libusb can talk
 * to it through the usbfs node the testbed provides. plug() registers an ioctl handler for a new
 * device node, adds the device's sysfs and udev record, and waits until libusb lists it. unplug()
 * pulls the current attachment and removes the device. Every usbfs ioctl reaches Impl::ioctl
 * through OnIoctl under one mutex, which passes URBs and setup packets to Ft232rChip and keeps the
 * driver-binding state itself. Control and bulk OUT URBs finish at submit, while bulk IN URBs wait
 * until a reap or discard finds data; all finished URBs queue until reaped.
 */
#include "support/emulated/emulated_ftdi.h"

#include <errno.h>
#include <libusb.h>
#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <umockdev.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

namespace tnx::testing {

namespace {

using Steady = std::chrono::steady_clock;

// A URB libusb has submitted: the struct and its buffer as umockdev copied them from the client.
struct Urb {
    // Reference to the copied usbdevfs_urb, held until this Urb is destroyed; reap writes the
    // client-visible results through it.
    UMockdevIoctlData* urb = nullptr;
    // The transfer buffer resolved through the URB's buffer pointer; it stays null when
    // buffer_length is 0. For control URBs it starts with the 8-byte setup packet.
    UMockdevIoctlData* buffer = nullptr;
    uint8_t type = 0;
    uint8_t endpoint = 0;
    int length = 0;
    // Negative errno that reap copies into urb->status; 0 means success.
    int status = 0;
    // The request handed to chip.serveIn for bulk IN URBs; its length is the URB's buffer_length
    // and its data is what reap returns.
    Ft232rChip::InTransfer in;

    ~Urb() {
        if (buffer) umockdev_ioctl_data_unref(buffer);
        if (urb) umockdev_ioctl_data_unref(urb);
    }
};

}  // namespace

// One plug of the chip: its ioctl handler and the transfers in flight on it. A pulled chip's
// attachment stays alive for the handles libusb still has open on it and fails their requests.
struct Attachment {
    // The Impl that OnIoctl forwards this node's requests to.
    EmulatedFtdi::Impl* owner = nullptr;
    UMockdevIoctlBase* handler = nullptr;
    gulong signal = 0;
    // Device number on the bus, used in the node path and the sysfs name.
    int address = 0;
    std::string node;
    std::string devpath;
    // Set once by pull. After that, submits get ENODEV and reaps get ENODEV once done is empty.
    bool gone = false;
    // Bulk IN URBs awaiting chip data, oldest first; they are served strictly in this order.
    std::deque<std::unique_ptr<Urb>> inFlightIn;
    // Finished URBs waiting for USBDEVFS_REAPURB, handed out first in, first out.
    std::deque<std::unique_ptr<Urb>> done;
};

struct EmulatedFtdi::Impl {
    // Guards the chip, the attachments, vanishAfter and the address counter; each ioctl and each
    // public accessor locks it.
    std::mutex mutex;
    UMockdevTestbed* testbed = nullptr;
    Ft232rChip chip;
    uint64_t vanishAfter = 0;  // data bytes to the host after which the chip is pulled
    // Each plug takes the next number (5, 6, …) and numbers are never reused, so every replug gets
    // a fresh node.
    int nextAddress = 5;
    std::vector<std::unique_ptr<Attachment>> attachments;

    Impl(SimulatorSettings s, double scale) : chip(std::move(s), scale) {}

    // Only the newest attachment stands for the chip's present plug; older ones are pulled
    // leftovers.
    Attachment* current() { return attachments.empty() ? nullptr : attachments.back().get(); }

    // One-shot trigger: with vanishAfter at 1064, the first served IN transfer that lifts
    // bytesToHost to 1064 or more pulls the attachment and clears the trigger.
    void vanishIfDue(Attachment& a) {
        if (vanishAfter && chip.state().bytesToHost >= vanishAfter) {
            vanishAfter = 0;
            pull(a);
        }
    }

    // The device is gone: what was in flight fails as the kernel fails it on a disconnect.
    void pull(Attachment& a) {
        // Clearing the trigger here also disarms it when unplug pulls, so it cannot fire on a
        // later plug.
        vanishAfter = 0;
        if (a.gone) return;
        a.gone = true;
        for (auto& u : a.inFlightIn) {
            u->status = -ESHUTDOWN;
            // Pulled IN URBs carry no data, so reap reports actual_length 0 with status
            // -ESHUTDOWN.
            u->in.data.clear();
            a.done.push_back(std::move(u));
        }
        a.inFlightIn.clear();
        // Pulling an older attachment leaves the chip state of a newer plug untouched.
        if (&a == current()) chip.state().gone = true;
    }

    // The ioctl itself succeeds for any accepted URB. Transfer errors such as a stall (-EPIPE)
    // show up only in the status that reap returns.
    void submit(Attachment& a, UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        if (a.gone) return umockdev_ioctl_client_complete(client, -1, ENODEV);
        auto u = std::make_unique<Urb>();
        // Copies the client's usbdevfs_urb so its type, endpoint and length can be read.
        u->urb = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
        auto* urb = reinterpret_cast<usbdevfs_urb*>(u->urb->data);
        u->type = urb->type;
        u->endpoint = urb->endpoint;
        u->length = urb->buffer_length;
        if (u->length > 0)
            u->buffer = umockdev_ioctl_data_resolve(u->urb, offsetof(usbdevfs_urb, buffer),
                                                    static_cast<gsize>(u->length), nullptr);
        u->in.length = u->length;
        if (u->type == USBDEVFS_URB_TYPE_CONTROL) {
            // A control buffer must hold at least the 8-byte setup packet, or the submit is
            // refused with EINVAL.
            if (!u->buffer || u->length < 8)
                return umockdev_ioctl_client_complete(client, -1, EINVAL);
            Setup setup;
            std::memcpy(&setup, u->buffer->data, sizeof setup);
            std::string data;
            if (!chip.control(setup, data)) {
                u->status = -EPIPE;
            } else {
                // A reply longer than wLength is cut to wLength (for example, 18 bytes with
                // wLength 8 gives 8). It is then written just after the setup packet.
                data.resize(std::min<size_t>(data.size(), setup.wLength));
                std::memcpy(u->buffer->data + 8, data.data(), data.size());
                urb->actual_length = static_cast<int>(data.size());
            }
            a.done.push_back(std::move(u));
        } else if (u->type == USBDEVFS_URB_TYPE_BULK && u->endpoint == 0x02) {
            if (u->length > 0) chip.bulkOut(u->buffer->data, u->length);
            urb->actual_length = u->length;
            a.done.push_back(std::move(u));
        } else if (u->type == USBDEVFS_URB_TYPE_BULK && u->endpoint == 0x81) {
            a.inFlightIn.push_back(std::move(u));
        } else {
            return umockdev_ioctl_client_complete(client, -1, EINVAL);
        }
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    // USBDEVFS_REAPURB and USBDEVFS_REAPURBNDELAY both land here and never block. With nothing
    // finished, the client gets EAGAIN, or ENODEV once the attachment is gone and drained.
    void reap(Attachment& a, UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        const Steady::time_point now = Steady::now();
        while (!a.inFlightIn.empty() && !a.gone &&
               chip.serveIn(a.inFlightIn.front()->in, now, vanishAfter)) {
            a.done.push_back(std::move(a.inFlightIn.front()));
            a.inFlightIn.pop_front();
            vanishIfDue(a);
        }
        if (a.done.empty())
            return umockdev_ioctl_client_complete(client, -1, a.gone ? ENODEV : EAGAIN);
        std::unique_ptr<Urb> u = std::move(a.done.front());
        a.done.pop_front();
        auto* urb = reinterpret_cast<usbdevfs_urb*>(u->urb->data);
        urb->status = u->status;
        // Only bulk IN URBs carry data back; control replies were already written into the buffer
        // at submit.
        if (u->type == USBDEVFS_URB_TYPE_BULK && u->endpoint == 0x81) {
            urb->actual_length = static_cast<int>(u->in.data.size());
            if (!u->in.data.empty())
                umockdev_ioctl_data_update(u->buffer, 0,
                                           reinterpret_cast<guint8*>(u->in.data.data()),
                                           static_cast<gint>(u->in.data.size()));
        }
        if (u->status != 0 && u->type == USBDEVFS_URB_TYPE_BULK && u->endpoint != 0x81)
            urb->actual_length = 0;
        // The reaped URB goes back to the client with what changed in it.
        usbdevfs_urb copy;
        std::memcpy(&copy, urb, sizeof copy);
        umockdev_ioctl_data_update(u->urb, 0, reinterpret_cast<guint8*>(&copy), sizeof copy);
        // The REAPURB argument is a pointer-sized slot; it receives the client's own address of
        // the finished URB.
        UMockdevIoctlData* slot = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr);
        umockdev_ioctl_data_set_ptr(slot, 0, u->urb);
        umockdev_ioctl_data_unref(slot);
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    // The argument's first 8 bytes hold the client address of the URB to cancel. Only queued bulk
    // IN URBs can match; anything else, including URBs already finished, gets EINVAL.
    void discard(Attachment& a, UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        uint64_t addr = 0;
        std::memcpy(&addr, arg->data, sizeof addr);
        for (auto it = a.inFlightIn.begin(); it != a.inFlightIn.end(); ++it) {
            if ((*it)->urb->client_addr != addr) continue;
            // The real chip completes an IN transfer within its latency time whether or not the
            // host looks; here the host's reaps drive it. A cancel (libusb's time-out) finds it
            // as the kernel would: completed by now, so "not in flight", and reaped with its data.
            const bool completed = !a.gone && chip.serveIn((*it)->in, Steady::now(), vanishAfter);
            if (!completed) (*it)->status = -ENOENT;
            a.done.push_back(std::move(*it));
            a.inFlightIn.erase(it);
            if (completed) vanishIfDue(a);
            // Following the kernel, a URB that had completed makes the discard fail with EINVAL,
            // while a cancelled one succeeds with status -ENOENT. Both are then returned by reap.
            return umockdev_ioctl_client_complete(client, completed ? -1 : 0,
                                                  completed ? EINVAL : 0);
        }
        umockdev_ioctl_client_complete(client, -1, EINVAL);
    }

    // URB requests are handled even after a pull, because they report the disconnect themselves.
    // Every other request gets ENODEV once the attachment is gone.
    gboolean ioctl(Attachment& a, UMockdevIoctlClient* client) {
        std::lock_guard lock(mutex);
        const gulong request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        auto done = [&](long result, int err) {
            umockdev_ioctl_client_complete(client, result, err);
            return TRUE;
        };
        switch (request) {
            case USBDEVFS_SUBMITURB:
                submit(a, client, arg);
                return TRUE;
            case USBDEVFS_REAPURB:
            case USBDEVFS_REAPURBNDELAY:
                reap(a, client, arg);
                return TRUE;
            case USBDEVFS_DISCARDURB:
                discard(a, client, arg);
                return TRUE;
            default:
                break;
        }
        if (a.gone) return done(-1, ENODEV);
        switch (request) {
            case USBDEVFS_GET_CAPABILITIES: {
                UMockdevIoctlData* d =
                    umockdev_ioctl_data_resolve(arg, 0, sizeof(uint32_t), nullptr);
                // The capabilities reported to libusb, written into the client's 32-bit slot.
                const uint32_t caps = USBDEVFS_CAP_BULK_CONTINUATION |
                                      USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                      USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
                std::memcpy(d->data, &caps, sizeof caps);
                umockdev_ioctl_data_unref(d);
                return done(0, 0);
            }
            case USBDEVFS_CLAIMINTERFACE:
                // The kernel refuses while ftdi_sio holds the interface.
                if (chip.state().kernelDriverBound) return done(-1, EBUSY);
                chip.state().claimed = true;
                return done(0, 0);
            case USBDEVFS_RELEASEINTERFACE:
                chip.state().claimed = false;
                return done(0, 0);
            // Detaches ftdi_sio if bound (counting one detach) and claims the interface in one
            // step, even when no driver was bound.
            case USBDEVFS_DISCONNECT_CLAIM:
                if (chip.state().kernelDriverBound) ++chip.state().kernelDriverDetaches;
                chip.state().kernelDriverBound = false;
                chip.state().claimed = true;
                return done(0, 0);
            case USBDEVFS_GETDRIVER: {
                // With no driver and no claim there is nothing to name, so the answer is ENODATA.
                // A claim from usbfs reports "usbfs".
                if (!chip.state().kernelDriverBound && !chip.state().claimed)
                    return done(-1, ENODATA);
                UMockdevIoctlData* d =
                    umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_getdriver), nullptr);
                auto* g = reinterpret_cast<usbdevfs_getdriver*>(d->data);
                std::snprintf(g->driver, sizeof g->driver, "%s",
                              chip.state().kernelDriverBound ? "ftdi_sio" : "usbfs");
                umockdev_ioctl_data_unref(d);
                return done(0, 0);
            }
            case USBDEVFS_IOCTL: {
                UMockdevIoctlData* d =
                    umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_ioctl), nullptr);
                const int code = reinterpret_cast<usbdevfs_ioctl*>(d->data)->ioctl_code;
                umockdev_ioctl_data_unref(d);
                // USBDEVFS_DISCONNECT detaches ftdi_sio; ENODATA when it is not bound.
                if (code == static_cast<int>(USBDEVFS_DISCONNECT)) {
                    if (!chip.state().kernelDriverBound) return done(-1, ENODATA);
                    chip.state().kernelDriverBound = false;
                    ++chip.state().kernelDriverDetaches;
                    return done(0, 0);
                }
                if (code == static_cast<int>(USBDEVFS_CONNECT)) {
                    // Reattaches ftdi_sio only when the interface is free and the driver is
                    // unbound, counting the attach; the call succeeds either way.
                    if (!chip.state().claimed && !chip.state().kernelDriverBound) {
                        chip.state().kernelDriverBound = true;
                        ++chip.state().kernelDriverAttaches;
                    }
                    return done(0, 0);
                }
                return done(-1, ENOTTY);
            }
            case USBDEVFS_RESET:
                // The chip starts over as after plugging in; the unit behind it keeps its state.
                chip.usbReset();
                return done(0, 0);
            // Accepted with no effect on the chip.
            case USBDEVFS_SETCONFIGURATION:
            case USBDEVFS_CLEAR_HALT:
            case USBDEVFS_RESETEP:
                return done(0, 0);
            default:
                return done(-1, ENOTTY);
        }
    }
};

namespace {

// The data pointer is the Attachment registered in plug. Impl::ioctl returns TRUE on every path,
// so umockdev never passes a request on to a real device.
gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    auto* a = static_cast<Attachment*>(data);
    return a->owner->ioctl(*a, client);
}

}  // namespace

// Polls every 2 ms until countDevices succeeds and reports exactly count. The deadline is checked
// after each attempt, so a timeout of 0 still tries once.
bool WaitForDeviceCount(DriverBackend& backend, uint32_t count, int timeoutMs) {
    const auto end = Steady::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        uint32_t n = 0;
        if (backend.countDevices(n) == DrvOk && n == count) return true;
        if (Steady::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool InUmockdev() {
    // umockdev_in_mock_environment() answers only once a testbed exists; the wrapper's mark is
    // its library in LD_PRELOAD.
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "libumockdev-preload");
}

// Replaces the process with umockdev-wrapper, passing the same argv after the wrapper's name. It
// returns only when already under umockdev or when execvp fails, which is reported by perror.
void RunUnderUmockdev(int argc, char** argv) {
    if (InUmockdev()) return;
    std::vector<char*> args;
    args.push_back(const_cast<char*>("umockdev-wrapper"));
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp("umockdev-wrapper", args.data());
    std::perror("umockdev-wrapper");
}

EmulatedFtdi::EmulatedFtdi(SimulatorSettings unit, double timeScale)
    : impl_(std::make_unique<Impl>(unit, timeScale)), serial_(unit.SerialNo) {
    impl_->testbed = umockdev_testbed_new();
}

// Removes a plugged device first, then disconnects the handler of every attachment, pulled ones
// included, before the testbed is released.
EmulatedFtdi::~EmulatedFtdi() {
    if (impl_->chip.state().plugged) unplug();
    for (auto& a : impl_->attachments) {
        if (a->handler) {
            g_signal_handler_disconnect(a->handler, a->signal);
            g_object_unref(a->handler);
        }
    }
    g_object_unref(impl_->testbed);
}

std::string EmulatedFtdi::node() const {
    char path[32];
    // With address 5 this gives "/dev/bus/usb/<bus as three digits>/005". Before the first plug
    // the address part is 000.
    std::snprintf(path, sizeof path, "/dev/bus/usb/%03d/%03d", kBus, address());
    return path;
}

int EmulatedFtdi::address() const {
    std::lock_guard lock(impl_->mutex);
    // The newest attachment's address, which stays the same after unplug; 0 before any plug.
    return impl_->attachments.empty() ? 0 : impl_->attachments.back()->address;
}

std::string EmulatedFtdi::sysfsPath() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->attachments.empty() ? std::string() : impl_->attachments.back()->devpath;
}

ChipState EmulatedFtdi::state() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy taken under the lock, so later ioctls do not change it.
    return impl_->chip.state();
}

void EmulatedFtdi::withUnit(const std::function<void(UnitModel&)>& f) {
    std::lock_guard lock(impl_->mutex);
    // f runs with the non-recursive mutex held, so it must not call other EmulatedFtdi members
    // that lock it.
    f(impl_->chip.unit());
}

void EmulatedFtdi::vanishAfterBytesToHost(uint64_t bytes) {
    std::lock_guard lock(impl_->mutex);
    // Counts from the bytes already sent: with 1000 sent and bytes 64, the pull comes at 1064.
    // With nothing sent yet, bytes 0 gives 0, which leaves the trigger off.
    impl_->vanishAfter = impl_->chip.state().bytesToHost + bytes;
}

// Already plugged means true at once, and the new attachment is dropped. Otherwise the chip powers
// up with ftdi_sio bound and the interface unclaimed, as after plugging in.
bool EmulatedFtdi::plug() {
    auto a = std::make_unique<Attachment>();
    a->owner = impl_.get();
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->chip.state().plugged) return true;
        a->address = impl_->nextAddress++;
        impl_->chip.powerUp();
        impl_->chip.state().kernelDriverBound = true;
        impl_->chip.state().claimed = false;
        impl_->chip.state().gone = false;
        impl_->chip.state().plugged = true;
        ++impl_->chip.state().plugs;
    }
    char node[32], name[16];
    std::snprintf(node, sizeof node, "/dev/bus/usb/%03d/%03d", kBus, a->address);
    // Sysfs name such as "1-5" for address 5; devpath and the P: line use it.
    std::snprintf(name, sizeof name, "1-%d", a->address);
    a->node = node;
    a->handler = umockdev_ioctl_base_new();
    a->signal = g_signal_connect(a->handler, "handle-ioctl", G_CALLBACK(OnIoctl), a.get());
    // The handler must be in place before the device appears, or libusb may open it first.
    umockdev_testbed_attach_ioctl(impl_->testbed, node, a->handler, nullptr);

    const std::string hex = Ft232rChip::DescriptorsHex();
    char text[2048];
    // Builds a umockdev record: P is the sysfs path, N the device node, E the udev properties, A
    // the sysfs attributes and H the binary descriptors in hex.
    std::snprintf(text, sizeof text,
                  "P: /devices/pci0000:00/0000:00:14.0/usb1/%s\n"
                  "N: bus/usb/%03d/%03d\n"
                  "E: SUBSYSTEM=usb\n"
                  "E: DEVTYPE=usb_device\n"
                  "E: DRIVER=usb\n"
                  "E: PRODUCT=403/6001/600\n"
                  "E: BUSNUM=%03d\n"
                  "E: DEVNUM=%03d\n"
                  "E: DEVNAME=/dev/bus/usb/%03d/%03d\n"
                  "A: idVendor=0403\\n\n"
                  "A: idProduct=6001\\n\n"
                  "A: bcdDevice=0600\\n\n"
                  "A: manufacturer=%s\\n\n"
                  "A: product=%s\\n\n"
                  "A: serial=%s\\n\n"
                  "A: busnum=%d\\n\n"
                  "A: devnum=%d\\n\n"
                  "A: speed=12\\n\n"
                  "A: bConfigurationValue=1\\n\n"
                  "A: bNumConfigurations=1\\n\n"
                  "H: descriptors=%s\n",
                  name, kBus, a->address, kBus, a->address, kBus, a->address,
                  Ft232rChip::kManufacturer, Ft232rChip::kProduct, serial_.c_str(), kBus,
                  a->address, hex.c_str());
    a->devpath = std::string("/sys/devices/pci0000:00/0000:00:14.0/usb1/") + name;
    const int address = a->address;
    {
        std::lock_guard lock(impl_->mutex);
        // The attachment is listed before the device is added, so ioctls arriving right after the
        // add already see it as current().
        impl_->attachments.push_back(std::move(a));
    }
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(impl_->testbed, text, &error)) {
        std::fprintf(stderr, "emulated FTDI: %s\n", error ? error->message : "not added");
        if (error) g_error_free(error);
        return false;
    }
    // libusb learns of the device from the uevent on its own thread; wait until it lists it.
    libusb_context* ctx = nullptr;
    // A separate libusb context used only to watch for the new address; it is released before
    // returning.
    if (libusb_init(&ctx) != 0) return false;
    bool listed = false;
    // Up to 500 listings 2 ms apart; plug returns false if the address never shows up.
    for (int i = 0; i < 500 && !listed; ++i) {
        libusb_device** list = nullptr;
        const ssize_t n = libusb_get_device_list(ctx, &list);
        for (ssize_t k = 0; k < n; ++k)
            if (libusb_get_device_address(list[k]) == address) listed = true;
        libusb_free_device_list(list, 1);
        if (!listed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    libusb_exit(ctx);
    return listed;
}

// Does nothing when not plugged. The attachment stays in the list for handles still open on it;
// the remove uevent and device removal happen after the lock is released.
void EmulatedFtdi::unplug() {
    std::string devpath;
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->chip.state().plugged) return;
        Attachment* a = impl_->current();
        impl_->pull(*a);
        impl_->chip.state().plugged = false;
        devpath = a->devpath;
    }
    umockdev_testbed_uevent(impl_->testbed, devpath.c_str(), "remove");
    umockdev_testbed_remove_device(impl_->testbed, devpath.c_str());
}

}  // namespace tnx::testing
