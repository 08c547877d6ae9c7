/*
 * Keeps windows on the desktop when they reopen. PlaceOnScreen centres a never-placed frame and
 * then clamps it. PlaceContentOnScreen turns a stored content position into a frame position for
 * that check and back again. The widget overloads feed these functions real frame margins and the
 * screen's available area.
 */
#include "display/place_on_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tnx {

namespace {

// The far edge is clamped first, then the near edge, so an oversized window lines up with the
// area's start. Start 900 and length 300 in 0..1000 give 700; length 1200 gives -200, then 0.
int KeepInside(int start, int length, int areaStart, int areaLength) {
    if (start + length > areaStart + areaLength) start = areaStart + areaLength - length;
    if (start < areaStart) start = areaStart;
    return start;
}

}  // namespace

QPoint PlaceOnScreen(QPoint pos, QSize frame, const QRect& desktop) {
    if (pos.x() == kNeverPlaced && pos.y() == kNeverPlaced)
        pos = QPoint(desktop.left() + (desktop.width() - frame.width()) / 2,
                     desktop.top() + (desktop.height() - frame.height()) / 2);
    return {KeepInside(pos.x(), frame.width(), desktop.left(), desktop.width()),
            KeepInside(pos.y(), frame.height(), desktop.top(), desktop.height())};
}

QPoint PlaceContentOnScreen(QPoint stored, QSize content, QMargins frame, const QRect& desktop) {
    const QSize outer = content.grownBy(frame);
    const QPoint offset(frame.left(), frame.top());
    // The sentinel is passed on unshifted, because subtracting the offset would turn it into an
    // ordinary position.
    const bool never = stored == QPoint(kNeverPlaced, kNeverPlaced);
    // Stored (100, 50) with left 4 and top 30 margins checks the frame at (96, 20), then adds the
    // margins back.
    return PlaceOnScreen(never ? stored : stored - offset, outer, desktop) + offset;
}

namespace {
QMargins marginsOf(const QWidget& window) {
    const QRect g = window.geometry(), f = window.frameGeometry();
    // Both rects use right() and bottom(), so their inclusive-edge offsets cancel out.
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}
}  // namespace

QMargins FrameMarginsOf(const QWidget& window) {
    QMargins m = marginsOf(window);
    // Not framed yet: the window that owns it was, by the same window manager.
    if (m.top() <= 0 && window.parentWidget()) {
        const QMargins owner = marginsOf(*window.parentWidget()->window());
        if (owner.top() > 0) m = owner;
    }
    // Platforms without a window manager (offscreen, minimal) never add a frame.
    const QString platform = QGuiApplication::platformName();
    const bool framed =
        platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    // Only the top is assumed, since keeping the title bar reachable is what matters.
    if (framed && m.top() <= 0) m.setTop(kTitleBarAllowance);
    return m;
}

void PlaceOnScreen(QWidget& window, QPoint stored) {
    // With no screen at all, the stored position is used as it is, without clamping.
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QPoint content = screen
                               ? PlaceContentOnScreen(stored, window.size(), FrameMarginsOf(window),
                                                      screen->availableGeometry())
                               : stored;
    window.setGeometry(QRect(content, window.size()));
}

QPoint StoredPositionOf(const QWidget& window) {
    return window.geometry().topLeft();
}

}  // namespace tnx
