#include "device/sim/pty_unit_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

namespace tnx {

namespace {
long long SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

PtyUnitServer::PtyUnitServer(SimulatorSettings settings)
    : unit_(std::move(settings)), startNs_(SteadyNs()) {}

PtyUnitServer::~PtyUnitServer() {
    stop();
    closeFds();
}

double PtyUnitServer::nowUs() const {
    return static_cast<double>(SteadyNs() - startNs_) / 1000.0;
}

bool PtyUnitServer::open() {
    char name[256] = {0};
    struct termios raw;
    std::memset(&raw, 0, sizeof raw);
    cfmakeraw(&raw);
    cfsetispeed(&raw, B115200);
    cfsetospeed(&raw, B115200);
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        error_ = std::string("openpty: ") + std::strerror(errno);
        master_ = slave_ = -1;
        return false;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    portPath_ = name;
    return true;
}

void PtyUnitServer::closeFds() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    master_ = slave_ = -1;
}

void PtyUnitServer::withUnit(const std::function<void(UnitModel&)>& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    f(unit_);
}

void PtyUnitServer::serve(const std::atomic<bool>& stop) {
    char buf[4096];
    std::string pending;  // taken from the unit but not yet accepted by the tty
    while (!stop && !stop_ && master_ >= 0) {
        if (unplug_) {
            closeFds();
            break;
        }
        double next = -1;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (auto n = unit_.nextArrival()) next = *n;
        }
        int timeoutMs = 5;
        if (!pending.empty())
            timeoutMs = 1;
        else if (next >= 0)
            timeoutMs = std::clamp(static_cast<int>(std::ceil((next - nowUs()) / 1000.0)), 0, 5);
        struct pollfd pfd = {master_, POLLIN, 0};
        int r = ::poll(&pfd, 1, timeoutMs);
        if (r > 0 && (pfd.revents & POLLIN)) {
            const double t = nowUs();
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                unit_.receive(std::string_view(buf, static_cast<size_t>(n)), t);
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending += unit_.take(nowUs(), 65536);
        }
        if (!pending.empty()) {
            ssize_t w = ::write(master_, pending.data(), pending.size());
            if (w > 0) pending.erase(0, static_cast<size_t>(w));
        }
    }
}

void PtyUnitServer::start() {
    if (thread_.joinable()) return;
    stop_ = false;
    thread_ = std::thread([this] {
        std::atomic<bool> never{false};
        serve(never);
    });
}

void PtyUnitServer::stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void PtyUnitServer::unplug() {
    unplug_ = true;
    if (thread_.joinable()) thread_.join();  // the serving loop closes the line and ends
    closeFds();
}

}  // namespace tnx
