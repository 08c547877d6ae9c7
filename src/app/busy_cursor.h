#pragma once
// The busy cursor for the length of a handler. Messages shown meanwhile bring the normal pointer
// back for themselves (see QtPrompt).

#include <QApplication>

namespace tnx {

class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // The busy cursor on or off, for the flows that say when they work.
    static void Switch(bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
};

}  // namespace tnx
