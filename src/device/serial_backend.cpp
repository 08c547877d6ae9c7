#include "device/serial_backend.h"

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/clock.h"

namespace tnx {

namespace fs = std::filesystem;

namespace {

constexpr int kSliceMs = 5;

QString ToQ(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string FromQ(const QString& s) {
    return s.toStdString();
}

bool ReadNumber(const fs::path& file, int& value) {
    std::ifstream in(file);
    return static_cast<bool>(in >> value);
}

}  // namespace

SerialBackend::SerialBackend(Clock& clock, std::string portPath)
    : clock_(clock), portPath_(std::move(portPath)), port_(std::make_unique<QSerialPort>()) {}

SerialBackend::~SerialBackend() {
    close();
}

std::vector<SerialBackend::Port> SerialBackend::listPorts() const {
    std::error_code ec;
    if (!fs::exists(portPath_, ec)) return {};
    // The port keeps its USB serial number when it has one, so that the preferred serial number
    // still picks it.
    QSerialPortInfo info(ToQ(portPath_));
    std::string serial = info.isNull() ? std::string() : FromQ(info.serialNumber());
    return {{portPath_, serial.empty() ? portPath_ : serial}};
}

DriverStatus SerialBackend::countDevices(uint32_t& count) {
    listed_ = listPorts();
    count = static_cast<uint32_t>(listed_.size());
    return DrvOk;
}

DriverStatus SerialBackend::serialNumberByIndex(uint32_t index, std::string& serial) {
    if (listed_.empty()) listed_ = listPorts();
    if (index >= listed_.size()) return DrvDeviceNotFound;
    serial = listed_[index].serial;
    return DrvOk;
}

DriverStatus SerialBackend::openBySerialNumber(const std::string& serial) {
    if (port_->isOpen()) return DrvDeviceNotOpened;
    listed_ = listPorts();
    auto it = std::find_if(listed_.begin(), listed_.end(),
                           [&](const Port& p) { return p.serial == serial; });
    if (it == listed_.end()) return DrvDeviceNotFound;
    port_->setPortName(ToQ(it->location));
    // Qt opens a tty exclusively (TIOCEXCL and a lock file), so a second program cannot take
    // the unit away mid-test.
    if (!port_->open(QIODevice::ReadWrite)) {
        port_->clearError();
        return DrvDeviceNotOpened;
    }
    // The tty layer raised DTR, the unit's reset line, on the open (or when Qt set the speed on
    // a port left at speed 0): dropped at once, so the raise is as short as Linux allows. A
    // pseudo-terminal has no DTR to drop.
    port_->setDataTerminalReady(false);
    port_->clearError();
    openLocation_ = it->location;
    return DrvOk;
}

bool SerialBackend::isOpen() const {
    return port_->isOpen();
}

DriverStatus SerialBackend::close() {
    if (port_->isOpen()) {
        // Qt puts back the settings it found at open, HUPCL and a speed among them, and a last
        // close with HUPCL drops DTR while a later open at a speed other than 0 raises it. A
        // second descriptor keeps Qt's close from being the last one; the port is then left at
        // speed 0 without HUPCL, so a reopen while the device stays plugged in raises nothing
        // at the open itself.
        const int keep = ::fcntl(static_cast<int>(port_->handle()), F_DUPFD_CLOEXEC, 0);
        port_->close();
        if (keep >= 0) {
            termios t{};
            if (::tcgetattr(keep, &t) == 0) {
                t.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
                ::cfsetispeed(&t, B0);
                ::cfsetospeed(&t, B0);
                ::tcsetattr(keep, TCSANOW, &t);
            }
            ::close(keep);
        }
    }
    port_->clearError();
    openLocation_.clear();
    return DrvOk;
}

bool SerialBackend::portFailed() {
    switch (port_->error()) {
        case QSerialPort::NoError:
            return false;
        case QSerialPort::TimeoutError:
        case QSerialPort::UnsupportedOperationError:
            port_->clearError();
            return false;
        default:
            return true;
    }
}

DriverStatus SerialBackend::handleState() {
    if (!port_->isOpen()) return DrvInvalidHandle;
    // A USB device that has been pulled loses its node; the port then only ever fails.
    if (portFailed() || ::access(openLocation_.c_str(), F_OK) != 0) return DrvIoError;
    return DrvOk;
}

DriverStatus SerialBackend::purge(uint32_t mask) {
    if (DriverStatus st = handleState()) return st;
    bool ok = true;
    if (mask & PurgeRxMask) ok = port_->clear(QSerialPort::Input) && ok;
    if (mask & PurgeTxMask) ok = port_->clear(QSerialPort::Output) && ok;
    return ok ? DrvOk : DrvIoError;
}

DriverStatus SerialBackend::setDtr() {
    if (DriverStatus st = handleState()) return st;
    return port_->setDataTerminalReady(true) ? DrvOk : DrvIoError;
}

DriverStatus SerialBackend::clearDtr() {
    if (DriverStatus st = handleState()) return st;
    return port_->setDataTerminalReady(false) ? DrvOk : DrvIoError;
}

DriverStatus SerialBackend::setBaudRate(uint32_t baud) {
    if (DriverStatus st = handleState()) return st;
    return port_->setBaudRate(static_cast<qint32>(baud)) ? DrvOk : DrvInvalidBaudRate;
}

DriverStatus SerialBackend::setDataCharacteristics(uint8_t wordLength, uint8_t stopBits,
                                                   uint8_t parity) {
    if (DriverStatus st = handleState()) return st;
    QSerialPort::DataBits bits;
    switch (wordLength) {
        case 5:
            bits = QSerialPort::Data5;
            break;
        case 6:
            bits = QSerialPort::Data6;
            break;
        case WordLength7:
            bits = QSerialPort::Data7;
            break;
        case WordLength8:
            bits = QSerialPort::Data8;
            break;
        default:
            return DrvInvalidParameter;
    }
    QSerialPort::StopBits stops;
    switch (stopBits) {
        case StopBits1:
            stops = QSerialPort::OneStop;
            break;
        case StopBits2:
            stops = QSerialPort::TwoStop;
            break;
        default:
            return DrvInvalidParameter;
    }
    QSerialPort::Parity par;
    switch (parity) {
        case ParityNone:
            par = QSerialPort::NoParity;
            break;
        case ParityOdd:
            par = QSerialPort::OddParity;
            break;
        case ParityEven:
            par = QSerialPort::EvenParity;
            break;
        case ParityMark:
            par = QSerialPort::MarkParity;
            break;
        case ParitySpace:
            par = QSerialPort::SpaceParity;
            break;
        default:
            return DrvInvalidParameter;
    }
    const bool ok = port_->setDataBits(bits) && port_->setStopBits(stops) && port_->setParity(par);
    return ok ? DrvOk : DrvIoError;
}

DriverStatus SerialBackend::setFlowControl(uint16_t mode, uint8_t, uint8_t) {
    if (DriverStatus st = handleState()) return st;
    QSerialPort::FlowControl flow;
    switch (mode) {
        case FlowNone:
            flow = QSerialPort::NoFlowControl;
            break;
        case FlowRtsCts:
            flow = QSerialPort::HardwareControl;
            break;
        case FlowXonXoff:
            flow = QSerialPort::SoftwareControl;
            break;
        default:
            return DrvInvalidParameter;  // DTR/DSR flow has no tty equivalent
    }
    return port_->setFlowControl(flow) ? DrvOk : DrvIoError;
}

DriverStatus SerialBackend::setChars(uint8_t, bool eventEnabled, uint8_t, bool errorEnabled) {
    if (DriverStatus st = handleState()) return st;
    // A tty has no event or error character; disabled is all the program ever asks for.
    return eventEnabled || errorEnabled ? DrvNotSupported : DrvOk;
}

DriverStatus SerialBackend::setTimeouts(uint32_t readMs, uint32_t writeMs) {
    if (DriverStatus st = handleState()) return st;
    readTimeoutMs_ = readMs;
    writeTimeoutMs_ = writeMs;
    return DrvOk;
}

DriverStatus SerialBackend::queueStatus(uint32_t& rxBytes) {
    rxBytes = 0;
    if (DriverStatus st = handleState()) return st;
    port_->waitForReadyRead(0);  // takes in what the tty holds, without waiting
    if (portFailed()) return DrvIoError;
    rxBytes = static_cast<uint32_t>(std::min<qint64>(port_->bytesAvailable(), UINT32_MAX));
    return DrvOk;
}

DriverStatus SerialBackend::write(const uint8_t* data, uint32_t n, uint32_t& written) {
    written = 0;
    if (DriverStatus st = handleState()) return st;
    const qint64 queued = port_->write(reinterpret_cast<const char*>(data), n);
    if (queued < 0) return DrvIoError;
    QElapsedTimer timer;
    timer.start();
    while (port_->bytesToWrite() > 0 && timer.elapsed() < writeTimeoutMs_) {
        if (!port_->waitForBytesWritten(kSliceMs) && portFailed()) return DrvIoError;
    }
    written = static_cast<uint32_t>(std::max<qint64>(0, queued - port_->bytesToWrite()));
    return DrvOk;
}

DriverStatus SerialBackend::read(uint8_t* buffer, uint32_t n, uint32_t& got) {
    got = 0;
    if (DriverStatus st = handleState()) return st;
    QElapsedTimer timer;  // real time: bytes on a real line arrive in real time
    timer.start();
    while (port_->bytesAvailable() == 0) {
        const qint64 left = static_cast<qint64>(readTimeoutMs_) - timer.elapsed();
        if (left <= 0) return DrvOk;
        if (!port_->waitForReadyRead(static_cast<int>(std::min<qint64>(left, kSliceMs)))) {
            if (portFailed()) return DrvIoError;
            if (::access(openLocation_.c_str(), F_OK) != 0) return DrvIoError;
        }
        clock_.processEvents();
    }
    const qint64 r = port_->read(reinterpret_cast<char*>(buffer), n);
    if (r < 0) return DrvIoError;
    got = static_cast<uint32_t>(r);
    return DrvOk;
}

std::string SerialBackend::UsbDeviceNodeOf(const std::string& ttyLocation,
                                           const std::string& sysfsRoot) {
    std::error_code ec;
    const std::string name = fs::path(ttyLocation).filename().string();
    if (name.empty()) return {};
    fs::path dir = fs::canonical(fs::path(sysfsRoot) / "class" / "tty" / name / "device", ec);
    if (ec) return {};
    const fs::path root = fs::canonical(sysfsRoot, ec);
    for (; !ec && !dir.empty() && dir != root && dir != dir.parent_path();
         dir = dir.parent_path()) {
        int bus = 0, dev = 0;
        if (ReadNumber(dir / "busnum", bus) && ReadNumber(dir / "devnum", dev)) {
            if (bus <= 0 || dev <= 0 || bus > 999 || dev > 999) return {};
            char node[32];
            std::snprintf(node, sizeof node, "/dev/bus/usb/%03d/%03d", bus, dev);
            return node;
        }
    }
    return {};
}

DriverStatus SerialBackend::cyclePort() {
    if (!port_->isOpen()) return DrvInvalidHandle;
    const std::string node = UsbDeviceNodeOf(openLocation_);
    close();
    if (node.empty()) return DrvOk;  // not on USB: closing is all there is
    int fd = ::open(node.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return DrvOk;  // not permitted: the port is closed, which is what matters
    ::ioctl(fd, USBDEVFS_RESET, 0);
    ::close(fd);
    return DrvOk;
}

}  // namespace tnx
