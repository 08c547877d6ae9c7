#pragma once
// The busy cursor over a flow of the library: shown while the scope lives, taken away with
// set(false) while the flow asks the user something and shown again with set(true). Only changes
// reach `show`; an empty `show` shows nothing.

#include <functional>
#include <utility>

namespace tnx {

class BusyScope {
  public:
    explicit BusyScope(std::function<void(bool)> show) : show_(std::move(show)) { set(true); }
    ~BusyScope() { set(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    void set(bool on) {
        if (on != on_ && show_) show_(on);
        on_ = on;
    }

  private:
    std::function<void(bool)> show_;
    bool on_ = false;
};

}  // namespace tnx
