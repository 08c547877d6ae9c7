#include "display/place_on_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tnx {

namespace {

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

void PlaceOnScreen(QWidget& window, QPoint stored) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.move(stored);
        return;
    }
    // Before the window manager has framed the window the frame equals the client area; the
    // title bar then adds a little, which the desktop check tolerates.
    const QSize frame = window.frameGeometry().size().expandedTo(window.size());
    window.move(PlaceOnScreen(stored, frame, screen->availableGeometry()));
}

}  // namespace tnx
