#pragma once
// Where a remembered window goes when it opens: centred when it was never placed (-99/-99), then
// kept wholly on the desktop. The main, summary and target windows all use it.

#include <QMargins>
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

// Windows remember the position of their content (the client area), not of their frame: window
// managers differ in when they report the frame, and a frame position stored and then restored as
// the content's moves the window by its title bar at every close and start. (The frame goes
// around the content where the program put it: Qt asks the window manager for static gravity.)
//
// The content position for content stored at `stored` (-99/-99: never placed, centred) of a
// window of `content` size whose frame adds `frame` around it: the whole frame, title bar
// included, is kept on the desktop.
QPoint PlaceContentOnScreen(QPoint stored, QSize content, QMargins frame, const QRect& desktop);

// The margins the window manager's frame adds around a top-level window. Before the window is
// framed they are not known yet: those of the window that owns it are taken, or else a title bar
// of `kTitleBarAllowance` pixels is assumed, so that
// a window placed before its first frame still keeps its title bar on the screen. Platforms
// without a window manager add no frame.
inline constexpr int kTitleBarAllowance = 32;
QMargins FrameMarginsOf(const QWidget& window);

// Moves a top-level window's content to its stored content position, kept on the desktop (the
// available area of the screen it is on, or of the primary screen).
void PlaceOnScreen(QWidget& window, QPoint stored);

// The content position a window stores: its geometry's corner, not its frame's.
QPoint StoredPositionOf(const QWidget& window);

}  // namespace tnx
