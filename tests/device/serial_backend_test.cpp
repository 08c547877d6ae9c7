// The serial backend on a real tty: the simulated unit served on a pseudo-terminal, the backend
// opening it by path, and the protocol running end to end over it at the line's real pace.

#include "device/serial_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/clock.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/temp_folder.h"
#include "device/burst_buffer.h"
#include "device/device_status.h"
#include "device/driver.h"
#include "device/sim/pty_unit_server.h"
#include "device/unit_link.h"
#include "support/scripted_prompt.h"

namespace tnx {
namespace {

struct PtyRig {
    PtyUnitServer server;
    SystemClock clock;
    ScriptedPrompt prompt;
    std::unique_ptr<SerialBackend> backend;
    StatusCodes status;
    BurstBuffer burst;
    std::unique_ptr<UnitLink> link;

    explicit PtyRig(SimulatorSettings s = {}) : server(std::move(s)) {
        if (!server.open()) return;
        server.start();
        backend = std::make_unique<SerialBackend>(clock, server.portPath());
        link = std::make_unique<UnitLink>(*backend, clock, prompt, status, burst);
    }
    bool ok() const { return link != nullptr; }

    // Opening the port pulsed the unit's reset line, so the first ready test meets a unit that
    // is restarting, and the reset the program then tries cannot be given on a pty. The port
    // stays open and the unit answers once it has restarted.
    bool connect() {
        link->connection().setKeepDataOnConnect(true);
        return link->connection().ConnectUnit() || link->connection().ConnectUnit();
    }

    // Waits (through the protocol's own wait) until `done` holds, for at most two seconds.
    bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) link->io().WaitMs(5);
        return done();
    }
};

#define REQUIRE_PTY(rig) \
    if (!(rig).ok()) GTEST_SKIP() << "no pseudo-terminal: " << (rig).server.error()

TEST(SerialBackend, APortNamedByPathIsListedUnderItsPath) {
    PtyRig r;
    REQUIRE_PTY(r);
    uint32_t count = 0;
    EXPECT_EQ(r.backend->countDevices(count), DrvOk);
    EXPECT_EQ(count, 1u);
    std::string serial;
    EXPECT_EQ(r.backend->serialNumberByIndex(0, serial), DrvOk);
    EXPECT_EQ(serial, r.server.portPath());  // a pseudo-terminal has no USB serial number

    SystemClock clock;
    SerialBackend missing(clock, "/dev/pts/no-such-port");
    EXPECT_EQ(missing.countDevices(count), DrvOk);
    EXPECT_EQ(count, 0u);
}

TEST(SerialBackend, APortIsOpenedExclusively) {
    PtyRig r;
    REQUIRE_PTY(r);
    ASSERT_EQ(r.backend->openBySerialNumber(r.server.portPath()), DrvOk);
    SystemClock clock;
    SerialBackend second(clock, r.server.portPath());
    EXPECT_EQ(second.openBySerialNumber(r.server.portPath()), DrvDeviceNotOpened);
    EXPECT_EQ(r.backend->openBySerialNumber(r.server.portPath()), DrvDeviceNotOpened);
}

TEST(SerialBackend, AResetFailsForWantOfDtrButKeepingDataConnects) {
    PtyRig r;
    REQUIRE_PTY(r);
    EXPECT_FALSE(r.link->connection().ConnectUnit());
    EXPECT_EQ(r.link->io().DeviceStatus(), DeviceStatusCode::SetResetError);
    EXPECT_TRUE(r.link->connection().PortOpen());
    EXPECT_TRUE(r.link->connection().PortConfigured());

    EXPECT_TRUE(r.connect());
    EXPECT_EQ(r.link->connection().ConnectedSerialNo(), r.server.portPath());
}

TEST(SerialBackend, EveryOpenOfTheTtyPulsesTheResetLineAndCloseLeavesItAtSpeedZero) {
    PtyRig r;
    REQUIRE_PTY(r);
    ASSERT_TRUE(r.connect());
    EXPECT_EQ(r.server.resetsByTty(), 1);  // the first open after plugging in
    r.server.withUnit([](UnitModel& u) { u.holdBurst(GenerateBurst(u.settings(), 0)); });
    r.link->connection().CloseUnit(false);

    // Closed without HUPCL and at speed 0: a reopen raises nothing at the open itself.
    const int fd = ::open(r.server.portPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(t.c_cflag & HUPCL, 0u);
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B0));

    // But the port must leave speed 0 to talk, and that raises DTR as well: through the tty the
    // held burst is lost on every reconnect. Only the USB backend keeps it.
    r.link->connection().setKeepDataOnConnect(true);
    r.link->connection().ConnectUnit();
    r.waitFor([&] { return r.server.resetsByTty() == 2; });
    EXPECT_EQ(r.server.resetsByTty(), 2);
    size_t held = 1;
    r.server.withUnit([&](UnitModel& u) { held = u.heldShots(); });
    EXPECT_EQ(held, 0u);
}

TEST(SerialBackend, AUnitThatTricklesItsDataSetIsCutOffByTheAnnouncedSize) {
    SimulatorSettings s;
    s.Shots = 10;
    s.Faults.TrickleMs = 150;
    PtyRig r(s);
    REQUIRE_PTY(r);
    ASSERT_TRUE(r.connect());
    r.server.withUnit([](UnitModel& u) { u.holdBurst(GenerateBurst(u.settings(), 0)); });
    const uint64_t start = r.clock.tickMs();
    r.link->transfer().ReadDataSet();
    EXPECT_LE(r.clock.tickMs() - start, DataSetTransfer::TransferBoundMs(88) + 1000);
    EXPECT_EQ(r.link->transfer().TransferFailCode(), DeviceStatusCode::NoData);
    EXPECT_EQ(r.link->io().DeviceStatus(), DeviceStatusCode::NoData);
}

TEST(SerialBackend, CommandsAndADataSetCrossTheTty) {
    SimulatorSettings s;
    s.Shots = 40;  // two blocks
    PtyRig r(s);
    REQUIRE_PTY(r);
    ASSERT_TRUE(r.connect());
    EXPECT_EQ(r.link->connection().SendCommand("M", 20, 10), DeviceStatusCode::Ok);
    EXPECT_EQ(r.link->connection().SendCommand("X"), DeviceStatusCode::Ok);
    std::string expected;
    r.server.withUnit([&](UnitModel& u) {
        u.holdBurst(GenerateBurst(u.settings(), 0));
        expected = u.dataSetText();
    });
    r.link->transfer().ReadDataSet();
    EXPECT_EQ(r.link->io().DeviceStatus(), DeviceStatusCode::Ok);
    EXPECT_EQ(r.link->transfer().DataSetText(), expected);
    EXPECT_EQ(r.burst.BurstShotCount, 40);
    std::string toUnit;
    r.waitFor([&] {  // the done mark is on its way
        r.server.withUnit([&](UnitModel& u) { toUnit = u.wireToUnit; });
        return !toUnit.empty() && toUnit.back() == 'Z';
    });
    // Ready tests ("E") first, as many as the restart after the open took.
    ASSERT_NE(toUnit.find('M'), std::string::npos);
    EXPECT_EQ(toUnit.substr(0, toUnit.find('M')).find_first_not_of('E'), std::string::npos);
    EXPECT_EQ(toUnit.substr(toUnit.find('M')),
              "M\x14\nXD" + std::string(50, 'N') + std::string(51, 'N') + "Z");
}

TEST(SerialBackend, PurgeDiscardsWhatArrived) {
    PtyRig r;
    REQUIRE_PTY(r);
    ASSERT_TRUE(r.connect());
    uint32_t queued = 0;
    r.link->driver().Write("E");
    EXPECT_TRUE(
        r.waitFor([&] { return r.link->driver().GetQueueStatus(queued) == DrvOk && queued == 2; }));
    EXPECT_EQ(r.link->driver().PurgeRx(), DrvOk);
    ASSERT_EQ(r.link->driver().GetQueueStatus(queued), DrvOk);
    EXPECT_EQ(queued, 0u);
}

TEST(SerialBackend, APulledCableReadsAsAnError) {
    PtyRig r;
    REQUIRE_PTY(r);
    ASSERT_TRUE(r.connect());
    r.server.unplug();
    EXPECT_FALSE(r.link->connection().CheckLink());
    EXPECT_EQ(r.link->io().DeviceStatus(), DeviceStatusCode::StatusReadError);
    r.link->driver().Read();
    EXPECT_EQ(r.link->driver().LastIoStatus(), DrvIoError);
    r.link->transfer().ReadDataSet();
    EXPECT_EQ(r.link->io().DeviceStatus(), DeviceStatusCode::TooFewFields);
    EXPECT_NE(r.link->transfer().TransferFailCode(), DeviceStatusCode::Ok);
    r.link->connection().CloseUnit(true);  // cycling a port that is not on USB only closes it
    EXPECT_FALSE(r.backend->isOpen());
}

TEST(SerialBackend, TheUsbDeviceIsFoundThroughSysfs) {
    testing::TempFolder tmp;
    namespace fs = std::filesystem;
    const fs::path sys = fs::path(tmp.path()) / "sys";
    const fs::path usbDevice = sys / "devices/pci0000:00/0000:00:14.0/usb1/1-2";
    const fs::path iface = usbDevice / "1-2:1.0";
    fs::create_directories(iface / "ttyUSB0");
    std::ofstream(usbDevice / "busnum") << "1\n";
    std::ofstream(usbDevice / "devnum") << "12\n";
    fs::create_directories(sys / "class/tty/ttyUSB0");
    fs::create_directory_symlink(iface, sys / "class/tty/ttyUSB0/device");
    fs::create_directories(sys / "class/tty/pts0");  // no device link: not on USB

    EXPECT_EQ(SerialBackend::UsbDeviceNodeOf("/dev/ttyUSB0", sys.string()), "/dev/bus/usb/001/012");
    EXPECT_EQ(SerialBackend::UsbDeviceNodeOf("/dev/pts/0", sys.string()), "");
    EXPECT_EQ(SerialBackend::UsbDeviceNodeOf("/dev/ttyUSB9", sys.string()), "");
}

}  // namespace
}  // namespace tnx
