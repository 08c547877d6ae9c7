#pragma once
// The status indicator of the testing page: what the test loop is doing, as the operator sees it.
// The loop sets it; the testing page shows it.

namespace tnx {

enum class IndicatorState : int {
    Hidden = 0,
    Ready = 1,    // "   Ready", lime: armed, waiting for a burst
    Working = 2,  // " Working", yellow: talking to the unit; the main window is disabled
    Replay = 3,   // "  Replay", aqua: a stored group is shown
};

}  // namespace tnx
