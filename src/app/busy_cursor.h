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
};

}  // namespace tnx
