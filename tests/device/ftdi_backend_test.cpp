// The USB backend's own logic over a fake of the libftdi calls: which device a serial number
// opens, read time-outs on the program's clock, failures mapped to the driver statuses and from
// there to the device status codes, DTR left alone by open and close, reset and cycle.

#include "device/ftdi_backend.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "core/clock.h"
#include "core/status_codes.h"
#include "device/burst_buffer.h"
#include "device/device_status.h"
#include "device/driver.h"
#include "device/unit_link.h"
#include "support/scripted_prompt.h"

namespace tnx {
namespace {

// What libftdi would do, with every call recorded and any result scripted.
class FakeFtdi : public FtdiLibrary {
  public:
    // The fake never moves the clock itself. Read waits seen in the tests are spent by the
    // backend, and the fake hands out only bytes whose tick has come.
    explicit FakeFtdi(Clock& clock) : clock_(clock) {}

    // The fake lists these devices as they are. A test can change them before the backend lists
    // them again.
    std::vector<FtdiDevice> devices;
    FtdiResult listResult = FtdiResult::Ok;
    FtdiResult openResult = FtdiResult::Ok;
    // A call named here fails with the result given.
    std::map<std::string, FtdiResult> failing;
    std::vector<std::string> calls;                  // every call on an open device, in order
    std::vector<bool> dtr;                           // every DTR request
    // Each byte carries the tick from which read may hand it out. Bytes leave in arrival order.
    std::deque<std::pair<uint64_t, char>> incoming;  // bytes and the tick they arrive
    std::string written;
    // This points at the listed entry with the bus and address of the last successful open. It is
    // null after close or when no entry matched.
    const FtdiDevice* opened = nullptr;
    // The value starts at 16, so a test can see that opening set the backend's own latency.
    int latency = 16;

    void arrive(uint64_t atTick, const std::string& bytes) {
        for (char c : bytes) incoming.emplace_back(atTick, c);
    }

    FtdiResult listDevices(std::vector<FtdiDevice>& out) override {
        out = devices;
        return listResult;
    }
    // A scripted open failure returns at once without being recorded. A successful open matches
    // the device by bus and address, not by serial number.
    FtdiResult open(const FtdiDevice& d) override {
        if (openResult != FtdiResult::Ok) return openResult;
        for (const FtdiDevice& x : devices)
            if (x.bus == d.bus && x.address == d.address) opened = &x;
        calls.push_back("open");
        return FtdiResult::Ok;
    }
    void close() override {
        calls.push_back("close");
        opened = nullptr;
    }
    FtdiResult setBaudRate(uint32_t) override { return call("baud"); }
    FtdiResult setLineProperty(uint8_t, uint8_t, uint8_t) override { return call("line"); }
    FtdiResult setFlowControl(uint16_t, uint8_t, uint8_t) override { return call("flow"); }
    FtdiResult setChars(uint8_t, bool, uint8_t, bool) override { return call("chars"); }
    FtdiResult setDtr(bool on) override {
        dtr.push_back(on);
        return call("dtr");
    }
    FtdiResult setLatencyTimer(uint8_t ms) override {
        latency = ms;
        return call("latency");
    }
    FtdiResult purgeRx() override {
        incoming.clear();
        return call("purgeRx");
    }
    FtdiResult purgeTx() override { return call("purgeTx"); }
    // Read copies only the bytes already due at the current tick, up to n, and never waits.
    FtdiResult read(uint8_t* buffer, uint32_t n, uint32_t& got) override {
        got = 0;
        if (FtdiResult r = call("read"); r != FtdiResult::Ok) return r;
        while (got < n && !incoming.empty() && incoming.front().first <= clock_.tickMs()) {
            buffer[got++] = static_cast<uint8_t>(incoming.front().second);
            incoming.pop_front();
        }
        return FtdiResult::Ok;
    }
    // A scripted write failure leaves `written` unchanged and reports 0 bytes written.
    FtdiResult write(const uint8_t* data, uint32_t n, uint32_t& w) override {
        w = 0;
        if (FtdiResult r = call("write"); r != FtdiResult::Ok) return r;
        written.append(reinterpret_cast<const char*>(data), n);
        w = n;
        return FtdiResult::Ok;
    }
    FtdiResult poll() override { return call("poll"); }
    uint32_t buffered() const override { return 0; }
    FtdiResult resetDevice() override { return call("reset"); }

  private:
    FtdiResult call(const std::string& name) {
        // Reads are not recorded in `calls`, because a waiting read would fill the list. The call
        // sequences checked in the tests therefore never contain "read".
        if (name != "read") calls.push_back(name);
        auto it = failing.find(name);
        return it == failing.end() ? FtdiResult::Ok : it->second;
    }
    Clock& clock_;
};

// The bus is always 1, so a device's path is /dev/bus/usb/001/ followed by its three-digit
// address.
FtdiDevice Device(const std::string& serial, int address, bool writable = true) {
    FtdiDevice d;
    d.serial = serial;
    d.bus = 1;
    d.address = address;
    d.writable = writable;
    return d;
}

// The backend owns the fake. `ftdi` keeps a plain pointer to the fake so tests can script it after
// ownership has moved.
struct Rig {
    VirtualClock clock;
    FakeFtdi* ftdi = nullptr;
    std::unique_ptr<FtdiBackend> backend;
    ScriptedPrompt prompt;
    StatusCodes status;
    BurstBuffer burst;
    std::unique_ptr<UnitLink> link;

    Rig() {
        auto fake = std::make_unique<FakeFtdi>(clock);
        ftdi = fake.get();
        // The second device has no readable serial number and is not writable, which stands for a
        // device this user cannot access.
        ftdi->devices = {Device("FT1XYZ", 4), Device("", 5, false), Device("TNX00042", 7)};
        backend = std::make_unique<FtdiBackend>(clock, std::move(fake));
        link = std::make_unique<UnitLink>(*backend, clock, prompt, status, burst);
    }
};

TEST(FtdiBackend, ASerialNumberOpensExactlyItsDevice) {
    Rig r;
    uint32_t count = 0;
    ASSERT_EQ(r.backend->countDevices(count), DrvOk);
    // The unreadable device is still counted.
    EXPECT_EQ(count, 3u);
    std::string sn;
    EXPECT_EQ(r.backend->serialNumberByIndex(0, sn), DrvOk);
    EXPECT_EQ(sn, "FT1XYZ");
    // A device whose serial number this user could not read is listed but cannot be chosen.
    EXPECT_EQ(r.backend->serialNumberByIndex(1, sn), DrvDeviceNotOpened);
    // Index 3 is past the three listed devices.
    EXPECT_EQ(r.backend->serialNumberByIndex(3, sn), DrvDeviceNotFound);

    // Only an exact serial number matches; a prefix does not.
    EXPECT_EQ(r.backend->openBySerialNumber("TNX0004"), DrvDeviceNotFound);  // no prefix match
    EXPECT_EQ(r.backend->openBySerialNumber(""), DrvDeviceNotFound);
    ASSERT_EQ(r.backend->openBySerialNumber("TNX00042"), DrvOk);
    ASSERT_NE(r.ftdi->opened, nullptr);
    EXPECT_EQ(r.ftdi->opened->address, 7);
    // Opening sets the latency timer to the backend's own value, replacing the fake's initial 16.
    EXPECT_EQ(r.ftdi->latency, FtdiBackend::kLatencyMs);
    // While one device is open, a second open is refused with DeviceNotOpened.
    EXPECT_EQ(r.backend->openBySerialNumber("FT1XYZ"), DrvDeviceNotOpened);  // one at a time

    // The protocol's search with a preferred serial number lands on the same device.
    r.backend->close();
    r.link->connection().setPreferredSerialNo("TNX00042");
    ASSERT_TRUE(r.link->connection().FindAndOpen());
    EXPECT_EQ(r.link->connection().ConnectedSerialNo(), "TNX00042");
    EXPECT_EQ(r.ftdi->opened->address, 7);
}

TEST(FtdiBackend, OpeningConfiguringAndClosingNeverTouchDtr) {
    Rig r;
    r.link->connection().setKeepDataOnConnect(true);
    r.link->connection().setPreferredSerialNo("TNX00042");
    // The unit answers the ready test, so no reset is needed.
    bool ready = false;
    // Once the clock moves after only "E" has been written, the unit answers "ER" 2 ms later. This
    // happens once, so the ready test passes without a reset.
    r.clock.onAdvance([&](uint64_t) {
        if (r.ftdi->written == "E" && !ready) {
            ready = true;
            r.ftdi->arrive(r.clock.tickMs() + 2, "ER");
        }
    });
    ASSERT_TRUE(r.link->connection().ConnectUnit());
    r.link->connection().CloseUnit(false);
    EXPECT_TRUE(r.ftdi->dtr.empty());
    // Open is the first recorded call and close is the last, with no DTR request anywhere.
    EXPECT_EQ(r.ftdi->calls.front(), "open");
    EXPECT_EQ(r.ftdi->calls.back(), "close");

    // A reset is the only thing that drives the line: set, then cleared.
    r.ftdi->calls.clear();
    ASSERT_EQ(r.backend->openBySerialNumber("TNX00042"), DrvOk);
    // The "R" due 300 ms later is the unit's answer to the reset.
    r.ftdi->arrive(r.clock.tickMs() + 300, "R");
    EXPECT_TRUE(r.link->connection().ResetUnit());
    EXPECT_EQ(r.ftdi->dtr, (std::vector<bool>{true, false}));
}

TEST(FtdiBackend, AReadWaitsOutItsTimeOutOnTheProgramsClockAndReturnsWhatArrived) {
    Rig r;
    ASSERT_EQ(r.backend->openBySerialNumber("TNX00042"), DrvOk);
    // The first value is the read time-out, which the empty read below spends in full.
    ASSERT_EQ(r.backend->setTimeouts(200, 50), DrvOk);
    uint8_t buf[64];
    // `got` is preset so the test sees it set to 0 by an empty read.
    uint32_t got = 99;
    const uint64_t t0 = r.clock.tickMs();
    ASSERT_EQ(r.backend->read(buf, sizeof buf, got), DrvOk);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(r.clock.tickMs() - t0, 200u);

    // Bytes due 30 ms ahead end the read after 30 ms, not after the full 200 ms.
    r.ftdi->arrive(r.clock.tickMs() + 30, "ER");
    const uint64_t t1 = r.clock.tickMs();
    ASSERT_EQ(r.backend->read(buf, sizeof buf, got), DrvOk);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "ER");
    EXPECT_EQ(r.clock.tickMs() - t1, 30u);

    // Never more than asked for.
    r.ftdi->arrive(r.clock.tickMs(), "12345");
    // Five bytes are due, but only the three asked for are taken.
    ASSERT_EQ(r.backend->read(buf, 3, got), DrvOk);
    EXPECT_EQ(got, 3u);
}

TEST(FtdiBackend, FailuresMapToTheDriverStatusesAndTheDeviceStatusCodes) {
    const struct {
        FtdiResult open;
        DriverStatus status;
    } opens[] = {
        {FtdiResult::AccessDenied, DrvDeviceNotOpened},
        {FtdiResult::Busy, DrvDeviceNotOpened},
        {FtdiResult::NoDevice, DrvDeviceNotFound},
        {FtdiResult::IoError, DrvIoError},
    };
    for (const auto& c : opens) {
        Rig r;
        r.ftdi->openResult = c.open;
        EXPECT_EQ(r.backend->openBySerialNumber("TNX00042"), c.status);
        // Every failed open leaves the backend closed.
        EXPECT_FALSE(r.backend->isOpen());
        // The protocol reports every failed open as code 4; a missing permission is explained.
        EXPECT_FALSE(r.link->connection().FindAndOpen());
        EXPECT_EQ(r.status.DeviceStatus, DeviceStatusCode::OpenError);
        // Only AccessDenied makes the advice name a device path. The path is that of the first
        // listed device, bus 1 and address 4, which the search opens when no serial number is
        // preferred.
        const bool denied = c.open == FtdiResult::AccessDenied;
        EXPECT_EQ(r.link->connection().OpenFailureAdvice().find("/dev/bus/usb/001/004") !=
                      std::string::npos,
                  denied)
            << r.link->connection().OpenFailureAdvice();
    }

    Rig r;
    uint8_t b[4];
    uint32_t n = 0;
    // Calls on a backend that has never opened a device fail with InvalidHandle.
    EXPECT_EQ(r.backend->read(b, 4, n), DrvInvalidHandle);
    EXPECT_EQ(r.backend->setDtr(), DrvInvalidHandle);
    // A failed listing is reported as LookingError, while an empty listing is reported as
    // NoHardware.
    r.ftdi->listResult = FtdiResult::IoError;
    EXPECT_FALSE(r.link->connection().FindAndOpen());
    EXPECT_EQ(r.status.DeviceStatus, DeviceStatusCode::LookingError);
    r.ftdi->listResult = FtdiResult::Ok;
    r.ftdi->devices.clear();
    EXPECT_FALSE(r.link->connection().FindAndOpen());
    EXPECT_EQ(r.status.DeviceStatus, DeviceStatusCode::NoHardware);

    r.ftdi->devices = {Device("TNX00042", 7)};
    ASSERT_EQ(r.backend->openBySerialNumber("TNX00042"), DrvOk);
    EXPECT_EQ(r.backend->setBaudRate(115200), DrvOk);
    r.ftdi->failing["baud"] = FtdiResult::InvalidParameter;
    // InvalidParameter from the library becomes DrvInvalidBaudRate when it comes from the baud
    // call.
    EXPECT_EQ(r.backend->setBaudRate(7), DrvInvalidBaudRate);
    // The fake accepts any line setting, so the 9 data bits are refused by the backend itself.
    EXPECT_EQ(r.backend->setDataCharacteristics(9, StopBits1, ParityNone), DrvInvalidParameter);
    r.ftdi->failing["dtr"] = FtdiResult::IoError;
    EXPECT_EQ(r.backend->setDtr(), DrvIoError);
    // A pulled cable fails the read and every later call, the link watch included.
    r.ftdi->failing.clear();
    // NoDevice on a read becomes DrvIoError. The backend then keeps failing later calls even with
    // nothing scripted, as the following queue-status check and link watch show.
    r.ftdi->failing["read"] = FtdiResult::NoDevice;
    EXPECT_EQ(r.backend->read(b, 4, n), DrvIoError);
    r.ftdi->failing.clear();
    uint32_t q = 0;
    EXPECT_EQ(r.backend->queueStatus(q), DrvIoError);
    EXPECT_FALSE(r.link->connection().CheckLink());
    EXPECT_EQ(r.status.DeviceStatus, DeviceStatusCode::StatusReadError);
}

TEST(FtdiBackend, CyclingResetsTheUsbDeviceAndClosesTheHandle) {
    Rig r;
    ASSERT_EQ(r.backend->openBySerialNumber("TNX00042"), DrvOk);
    // Cycling resets the device and then closes the handle, without touching DTR.
    EXPECT_EQ(r.backend->cyclePort(), DrvOk);
    EXPECT_FALSE(r.backend->isOpen());
    EXPECT_EQ(r.ftdi->calls, (std::vector<std::string>{"open", "latency", "reset", "close"}));
    EXPECT_TRUE(r.ftdi->dtr.empty());
    // With the handle closed, a second cycle has nothing to act on.
    EXPECT_EQ(r.backend->cyclePort(), DrvInvalidHandle);

    // A device that is gone is only closed.
    ASSERT_EQ(r.backend->openBySerialNumber("TNX00042"), DrvOk);
    // A failed poll marks the device as gone. Cycling then skips the reset and only closes.
    r.ftdi->failing["poll"] = FtdiResult::NoDevice;
    uint32_t q = 0;
    EXPECT_EQ(r.backend->queueStatus(q), DrvIoError);
    r.ftdi->calls.clear();
    EXPECT_EQ(r.backend->cyclePort(), DrvOk);
    EXPECT_EQ(r.ftdi->calls, (std::vector<std::string>{"close"}));
}

TEST(FtdiBackend, APermissionProblemIsExplainedWithItsFix) {
    FtdiDevice d = Device("TNX00042", 7, false);
    // For a device this user cannot write, the advice names its path, gives a udev rule and
    // mentions uaccess. A writable device gets an empty text.
    const std::string advice = UsbAccessAdvice(d);
    EXPECT_NE(advice.find("/dev/bus/usb/001/007"), std::string::npos) << advice;
    EXPECT_NE(advice.find("SUBSYSTEM==\"usb\", ATTRS{idVendor}==\"0403\""), std::string::npos);
    EXPECT_NE(advice.find("uaccess"), std::string::npos);
    d.writable = true;
    EXPECT_EQ(UsbAccessAdvice(d), "");
}

}  // namespace
}  // namespace tnx
