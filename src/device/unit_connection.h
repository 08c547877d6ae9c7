#pragma once
// The connection to the unit: finding and opening it (a preferred unit by serial number),
// configuring the link, resetting the unit, the ready test, the commands that arm and stop it,
// the sign of life the test loop watches, and closing with or without a port cycle. Every step
// reports its outcome in the device status (texts in DeviceErrorText).
//
// The state of the connection is kept here and only read from outside; the data set of a burst
// is taken by DataSetTransfer over the same LinkIo.

#include <cstdint>
#include <optional>
#include <string>

#include "core/device_status_code.h"

namespace tnx {

class LinkIo;
class Prompt;

class UnitConnection {
  public:
    static constexpr uint32_t kBaudRate = 115200;

    UnitConnection(LinkIo& io, Prompt& prompt);

    // TNKDeviceSN: the unit to prefer when several are attached; empty = no preference.
    const std::string& PreferredSerialNo() const { return preferredSerialNo_; }
    void setPreferredSerialNo(const std::string& serialNo) { preferredSerialNo_ = serialNo; }
    // Connect without a reset first, so that a burst the unit holds survives.
    bool KeepDataOnConnect() const { return keepDataOnConnect_; }
    void setKeepDataOnConnect(bool on) { keepDataOnConnect_ = on; }

    bool PortOpen() const { return portOpen_; }
    bool PortConfigured() const { return portConfigured_; }
    bool UnitReady() const { return unitReady_; }
    const std::string& ConnectedSerialNo() const { return connectedSerialNo_; }
    // Why the last open failed and what fixes it, when the backend knows (a permission).
    const std::string& OpenFailureAdvice() const { return openFailureAdvice_; }
    // The last option byte was answered with its decimal text followed by "R" (still code 29).
    bool OptionAnsweredWithR() const { return optionAnsweredWithR_; }

    // Brings the unit to the ready state; true when open, configured and ready.
    bool ConnectUnit();
    // Marks the link closed; an open device is first cycled (when `cycle`) and then closed.
    void CloseUnit(bool cycle);
    // "E" must be answered "ER" within 600 ms.
    bool ReadyTest();
    // "M" with its two option bytes, "X", or "" (only the purges). Returns the device status.
    DeviceStatusCode SendCommand(const std::string& command, int option1 = 0, int option2 = 0);
    // The driver's queue status as a sign of life; false (StatusReadError) when it fails.
    bool CheckLink();

    // The steps ConnectUnit is made of, usable on their own.
    bool FindAndOpen();
    bool ConfigureLink();
    bool ResetUnit();

  private:
    // The open link failed its ready test: reset the unit (unless keeping its data) and test
    // again; a unit that stays silent leaves the port to be opened afresh.
    void recoverOpenLink();
    // Opens and configures the device afresh and brings the unit to the ready state.
    void openAfresh();
    // The serial number of the device to open, or none when none could be chosen (the status
    // says why, unless the operator aborted).
    std::optional<std::string> chooseSerialNo();
    // The first device among 0..count-1 whose serial number can be listed (and is `wanted`, when
    // given).
    std::optional<std::string> firstListed(uint32_t count, const std::string* wanted);
    bool sendExpecting(const std::string& bytes, DeviceStatusCode writeFailCode, uint64_t answerMs,
                       const std::string& expected, DeviceStatusCode wrongAnswerCode,
                       std::string* answer);

    LinkIo& io_;
    Prompt& prompt_;
    std::string preferredSerialNo_;
    bool keepDataOnConnect_ = false;
    bool portOpen_ = false;
    bool portConfigured_ = false;
    bool unitReady_ = false;
    std::string connectedSerialNo_;
    std::string openFailureAdvice_;
    bool optionAnsweredWithR_ = false;
};

}  // namespace tnx
