#pragma once
// The progress seam's test double: keeps every report and can cancel after a chosen number.

#include <string>
#include <vector>

#include "core/progress.h"

namespace tnx {

class RecordedProgress : public Progress {
  public:
    struct Step {
        int64_t done;
        int64_t total;
        std::string text;
    };
    std::vector<Step> steps;
    int cancelAfter = -1;  // asks to stop once this many reports have arrived; -1 never

    void report(int64_t done, int64_t total, const std::string& text) override {
        steps.push_back({done, total, text});
        if (cancelAfter >= 0 && static_cast<int>(steps.size()) >= cancelAfter) requestCancel();
    }
};

}  // namespace tnx
