#pragma once
// The thin layer over the driver: one wrapper per driver operation, a single open device, fixed
// 32768-byte transmit and receive buffers, and one way of reporting a driver failure. Each
// wrapper returns the driver status (0 = OK); on a failure it shows the call's name with a suffix
// for the status while ShowDriverErrors is set. The device search clears ShowDriverErrors, after
// which failures reach the user only through the protocol's device status codes.

#include <cstdint>
#include <string>
#include <vector>

#include "device/driver_backend.h"

namespace tnx {

class Prompt;

class Driver {
  public:
    static constexpr uint32_t kBufferSize = 32768;  // TxBuffer and RxBuffer
    static constexpr size_t kSerialChars = 49;      // SerialBuffer holds 49 characters and a 0

    Driver(DriverBackend& backend, Prompt& prompt) : backend_(backend), prompt_(prompt) {}

    bool ShowDriverErrors() const { return showDriverErrors_; }
    void setShowDriverErrors(bool on) { showDriverErrors_ = on; }
    uint32_t DeviceCount() const { return deviceCount_; }  // from the last GetFTDeviceCount
    int LastIoStatus() const { return lastIoStatus_; }     // status of the last read or write
    // The serial number last listed by GetFTDeviceSerialNo.
    const std::string& LastSerialNo() const { return lastSerialNo_; }

    int GetFTDeviceCount();
    int GetFTDeviceSerialNo(uint32_t index);
    int Open_USB_Device_By_Serial_Number(const std::string& serial);
    int Close();
    int PurgeTx();
    int PurgeRx();
    int SetDtr();
    int ClrDtr();
    int SetBaudRate(uint32_t baud);
    int SetDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity);
    int SetFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff);
    int SetChars(uint8_t eventChar, bool eventEnabled, uint8_t errorChar, bool errorEnabled);
    int SetTimeouts(uint32_t readMs, uint32_t writeMs);
    int GetQueueStatus(uint32_t& count);
    // Sends the text; returns the number of bytes written (status in LastIoStatus). A text longer
    // than the transmit buffer is not sent at all.
    uint32_t Write(const std::string& text);
    // Reads what is there, at most n (≤ 32768) bytes, as one character per byte (status in
    // LastIoStatus).
    std::string Read(uint32_t n = kBufferSize);
    int CyclePort();

    // DeviceHandle != 0.
    bool DeviceOpen() const { return backend_.isOpen(); }
    DriverBackend& backend() { return backend_; }

    // A serial number as SerialBuffer holds it: up to the first zero byte, at most 49 characters.
    static std::string SerialBufferText(const std::string& text);
    // The failure message of a call: the name and a suffix chosen by the status.
    static std::string FailureText(const std::string& callName, int status);

  private:
    int report(const char* callName, int status);

    DriverBackend& backend_;
    Prompt& prompt_;
    bool showDriverErrors_ = true;
    uint32_t deviceCount_ = 0;
    int lastIoStatus_ = 0;
    std::string lastSerialNo_;
    std::vector<uint8_t> rxBuffer_ = std::vector<uint8_t>(kBufferSize);  // RxBuffer
};

}  // namespace tnx
