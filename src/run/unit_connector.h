#pragma once
// How the test loop brings the unit to the ready state: it shows the connection dialog
// (ReadyUsbDialog) modally and reads its result. With the unit's KeepDataOnConnect set the dialog
// connects without resetting the unit and closes by itself once the unit answers, so that a burst
// the unit still holds can be taken over.

namespace tnx {

class UnitConnector {
  public:
    virtual ~UnitConnector() = default;
    // Shows the dialog and returns its Connected result.
    virtual bool showReadyUsb() = 0;
};

}  // namespace tnx
