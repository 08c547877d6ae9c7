#pragma once
// One progress-and-cancel seam for every long job (a listing of a large test file, a report job,
// an export, a transfer): the worker reports how far it is, as done out of total with a text, and
// polls whether the operator asked it to stop. The GUI shows it in a progress window with a
// working Cancel; the command-line companion prints it or ignores it; tests record it.

#include <atomic>
#include <cstdint>
#include <string>

namespace tnx {

class Progress {
  public:
    virtual ~Progress() = default;
    // `done` of `total` steps (total 0: unknown), with a short text of what is being done. A
    // window implementation may let pending window events run here.
    virtual void report(int64_t done, int64_t total, const std::string& text) = 0;
    // True once the operator asked the job to stop; the worker ends at its next safe point.
    bool cancelled() const { return cancel_.load(std::memory_order_relaxed); }
    void requestCancel() { cancel_.store(true, std::memory_order_relaxed); }

  private:
    std::atomic<bool> cancel_{false};
};

}  // namespace tnx
