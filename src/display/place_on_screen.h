#pragma once
// Where a remembered window goes when it opens: centred when it was never placed (-99/-99), then
// kept wholly on the desktop. The main, summary and target windows all use it.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tnx {

inline constexpr int kNeverPlaced = -99;

// The position of a window of `frame` size (its outer size, title bar included) stored at `pos`,
// on a desktop `desktop`: centred when pos is (-99, -99); then moved left so that it ends at the
// desktop's right edge when it reaches beyond it, and to the desktop's left edge when it starts
// before it; the same vertically.
QPoint PlaceOnScreen(QPoint pos, QSize frame, const QRect& desktop);

// Moves a top-level window to its stored position kept on the desktop (the available area of the
// screen it is on, or of the primary screen).
void PlaceOnScreen(QWidget& window, QPoint stored);

}  // namespace tnx
