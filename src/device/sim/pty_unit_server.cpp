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
    int slave = -1;
    if (::openpty(&master_, &slave, name, &raw, nullptr) != 0) {
        error_ = std::string("openpty: ") + std::strerror(errno);
        master_ = -1;
        return false;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // No end of our own stays open: the master then reports a hang-up exactly while no program
    // has the port open, which is how the server sees opens and closes.
    ::close(slave);
    portPath_ = name;
    return true;
}

void PtyUnitServer::closeFds() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

void PtyUnitServer::withUnit(const std::function<void(UnitModel&)>& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    f(unit_);
}

void PtyUnitServer::serve(const std::atomic<bool>& stop) {
    char buf[4096];
    std::string pending;  // taken from the unit but not yet accepted by the tty
    bool clientOpen = false;
    termios seen{};  // the port's settings as last seen (while closed: those an open finds)
    ::tcgetattr(master_, &seen);
    while (!stop && !stop_ && master_ >= 0) {
        bool pulled = unplug_;
        if (!pulled) {
            std::lock_guard<std::mutex> lock(mutex_);
            pulled = unit_.faults().Unplugged;
        }
        if (pulled) {
            closeFds();
            break;
        }
        // The reset line as a tty drives it.
        struct pollfd hup = {master_, 0, 0};
        ::poll(&hup, 1, 0);
        const bool open = (hup.revents & POLLHUP) == 0;
        termios now{};
        ::tcgetattr(master_, &now);
        bool pulse = false;
        if (open && !clientOpen && ::cfgetospeed(&seen) != B0) pulse = true;  // raised on open
        if (open && ::cfgetospeed(&seen) == B0 && ::cfgetospeed(&now) != B0) pulse = true;
        clientOpen = open;
        seen = now;
        if (pulse) {
            ++resetsByTty_;
            std::lock_guard<std::mutex> lock(mutex_);
            const double t = nowUs();
            unit_.setReset(true, t);
            unit_.setReset(false, t);
        }
        if (!open) {
            // Nobody has the port: what the unit sends is lost, and the master only reports
            // the hang-up, so the loop waits rather than polls.
            {
                std::lock_guard<std::mutex> lock(mutex_);
                unit_.take(nowUs(), 65536);
            }
            pending.clear();
            ::usleep(1000);
            continue;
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
