#pragma once
// The exit handler of an entry field: runs when the focus leaves the field for another control of
// the same window (not when the window loses the focus or a menu opens). A handler that refuses
// the entry returns false and the focus goes back into the field, before the control that took it
// runs its own exit check, so two bad fields never argue with each other.

#include <functional>

class QWidget;

namespace tnx {

void OnFieldExit(QWidget* field, std::function<bool()> handler);

// Runs the exit handler of `field` now, as leaving it would (no-op for a field without one).
// Returns what the handler returned (true without one).
bool RunFieldExit(QWidget* field);

// Runs now the exit checks of the field the operator has just left (for a button whose click is
// being handled: that check otherwise waits for the focus to settle) and of the field the operator
// is in: a command that acts on the values of the page checks the entry first and stops when it
// is refused. True when there was nothing to check or the entries passed.
bool RunPendingFieldExit();

// Enter in a line edit of `window` moves to the next control, as Tab does, so that the operator
// can run down a page of entries with the Enter key. Dialog buttons keep their own Enter.
void EnterMovesToNextField(QWidget* window);

}  // namespace tnx
