#pragma once
// The simulated unit served on a pseudo-terminal, so the serial backend's configure, read, write
// and purge run against a real tty end to end (tools/tarnex-sim, the serial backend's tests and
// the transfer benchmark). The unit's bytes leave at 115200-baud pace on the real clock.
//
// A pseudo-terminal has no modem lines, but the unit behind a real USB-serial tty sees DTR, its
// reset line, raised by the tty layer whenever the port is opened at a speed other than 0 and
// whenever the speed leaves 0 (as Qt sets it on every open); the serial backend drops it at once.
// The server watches the port's opens and its speed and resets the unit where a real tty would
// have pulsed the line, so a test through the pty loses a held burst where hardware would. The
// program's own reset (DTR set and cleared on request) cannot reach the server and fails there.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "device/sim/unit_model.h"

namespace tnx {

class PtyUnitServer {
  public:
    explicit PtyUnitServer(SimulatorSettings settings = {});
    ~PtyUnitServer();
    PtyUnitServer(const PtyUnitServer&) = delete;
    PtyUnitServer& operator=(const PtyUnitServer&) = delete;

    // Creates the pseudo-terminal pair; false (with `error()`) when the system refuses.
    bool open();
    const std::string& portPath() const { return portPath_; }
    const std::string& error() const { return error_; }

    // Serves until `stop` becomes true (or the line is unplugged), in the calling thread.
    void serve(const std::atomic<bool>& stop);
    // Serves in a thread of its own until stop() or destruction.
    void start();
    void stop();
    // Pulls the cable: the pseudo-terminal goes away and the other end reads an error.
    void unplug();

    // Runs `f` on the unit while the server is not touching it.
    void withUnit(const std::function<void(UnitModel&)>& f);
    // How often the port's opens and speed changes pulsed the reset line.
    int resetsByTty() const { return resetsByTty_; }

  private:
    void closeFds();
    double nowUs() const;

    std::mutex mutex_;
    UnitModel unit_;
    int master_ = -1;  // the server's end; it holds no end of the port itself
    std::string portPath_;
    std::string error_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> unplug_{false};
    std::atomic<int> resetsByTty_{0};
    long long startNs_ = 0;
};

}  // namespace tnx
