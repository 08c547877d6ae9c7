#pragma once
// The conversation with the unit over the driver: finding and opening it (a preferred unit by
// serial number), configuring the link, resetting the unit, the ready test, the commands, and the
// block-by-block transfer of a burst's data set with its checksum and decoding. Every step
// reports its outcome in DeviceStatus (0..32, texts in DeviceErrorText).
//
// Plain blocking code: every wait goes through the Clock, which keeps the window responsive in
// the GUI and only moves virtual time in tests. UserAbort (set by the connection dialog's Cancel)
// ends every wait and every step at once.

#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "device/burst_buffer.h"
#include "device/device_status.h"

namespace tnx {

class Clock;
class Progress;
class Prompt;
class UsbDriver;
struct StatusCodes;
struct ProgramSettings;

class UsbUnit {
  public:
    static constexpr int kWriteTimeoutMs = 50;
    static constexpr uint32_t kBaudRate = 115200;

    UsbUnit(UsbDriver& driver, Clock& clock, Prompt& prompt, StatusCodes& status,
            BurstBuffer& burst);

    // --- settings (from tnxparam.ini) ---
    std::string PreferredSerialNo;  // TNKDeviceSN; empty = no preference
    int ReadTimeoutLong = 200;      // ms
    int ReadTimeoutShort = 60;      // ms
    bool RecordRawTNXData = false;
    void ApplySettings(const ProgramSettings& settings);

    // --- flags of the connection ---
    bool UserAbort = false;
    bool KeepDataOnConnect = false;  // connect without a reset, so a held burst survives
    bool PortOpen = false;
    bool PortConfigured = false;
    bool UnitReady = false;
    std::string ConnectedSerialNo;
    // Why the last open failed and what fixes it, when the backend knows (a permission).
    std::string OpenFailureAdvice;
    // The last option byte was answered with its decimal text followed by "R" (still code 29).
    bool OptionAnsweredWithR = false;

    // --- the last transfer ---
    std::string DataSetText;
    bool DataSetChecksumOk = false;
    bool DataSetFailed = false;
    bool DataSetSawEmptyRead = false;
    // The code a failed transfer ended with (16..22) before the done step reported it as 32 or
    // 23; 0 when the last transfer did not fail.
    int TransferFailCode = 0;
    int DataSetFieldTotal = 0;
    DateTime TransferStart = 0;
    double TransferSeconds = 0;
    // Told of a transfer as the data set arrives: the shots whose fields are complete out of
    // those the unit announced (0 until it has); its cancel ends the transfer as UserAbort does.
    Progress* TransferProgress = nullptr;
    std::string FirmwareVersion;
    std::vector<std::string> RawDataLines;  // rebuilt on every decode while RecordRawTNXData

    int DeviceStatus() const;
    int currentReadTimeout() const { return readTimeout_; }

    // Brings the unit to the ready state; true when open, configured and ready.
    bool ConnectUnit();
    // Marks the link closed; an open device is first cycled (when `cycle`) and then closed.
    void CloseUnit(bool cycle);
    // "E" must be answered "ER" within 600 ms.
    bool ReadyTest();
    // "M" with its two option bytes, "X", or "" (only the purges). Returns DeviceStatus.
    int SendCommand(const std::string& command, int option1 = 0, int option2 = 0);
    // The driver's queue status as a sign of life; false (code 31) when it fails.
    bool CheckLink();
    // Transfers and decodes one data set into the burst buffer, with up to two further
    // transfers when the checksum is not OK. The outcome is in DeviceStatus.
    void ReadDataSet();
    // Waits n ms through the clock; false when UserAbort ended it.
    bool WaitMs(uint64_t ms);

    // The steps ConnectUnit is made of, usable on their own.
    bool FindAndOpen();
    bool ConfigureLink();
    bool ResetUnit();
    // Collects what the unit sends for up to `ms` ms, stopping as soon as it equals `expected`.
    std::string CollectAnswer(uint64_t ms, const std::string& expected);

    // The longest a transfer of a data set of `fields` fields may take: a generous multiple of
    // its wire time, so a unit that trickles bytes cannot hold a transfer for minutes.
    static uint64_t TransferBoundMs(int fields);

  private:
    void setStatus(int code);
    void setReadTimeout(int ms);
    // One read of what is there; when it returned nothing without any time passing, waits a
    // millisecond so that no loop spins on a driver that answers at once.
    std::string readWhatIsThere();
    bool sendExpecting(const std::string& bytes, int writeFailCode, uint64_t answerMs,
                       const std::string& expected, int wrongAnswerCode, std::string* answer);
    void transferOnce();
    void doneStep();

    UsbDriver& driver_;
    Clock& clock_;
    Prompt& prompt_;
    StatusCodes& status_;
    BurstBuffer& burst_;
    int readTimeout_ = 60;
    int writeTimeout_ = kWriteTimeoutMs;
    bool collectReadFailed_ = false;
};

}  // namespace tnx
