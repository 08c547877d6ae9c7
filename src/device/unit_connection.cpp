/*
 * Brings the unit to a ready state and talks to it through LinkIo and its Driver. ConnectUnit
 * first re-tests a link that is already open and configured. If that fails, it closes the device,
 * finds one by serial number, opens it, sets the line parameters, resets the unit through DTR and
 * runs the ready test. Each step writes its outcome to the device status that LinkIo holds, and
 * updates portOpen_, portConfigured_ and unitReady_, which later steps and the getters read. Steps
 * are separated by LinkIo::WaitMs pauses and abort checks, and any abort stops the sequence where
 * it is.
 */
#include "device/unit_connection.h"

#include <exception>
#include <functional>
#include <optional>

#include "core/clock.h"
#include "core/prompt.h"
#include "core/text_util.h"
#include "device/driver.h"
#include "device/link_io.h"

namespace tnx {

namespace {

// All in milliseconds: the answer windows for the ready test, an option byte and the stop command;
// the total time a reset may take to show an 'R'; and the pause between link steps.
constexpr uint64_t kReadyAnswerMs = 600;
constexpr uint64_t kOptionAnswerMs = 300;
constexpr uint64_t kStopAnswerMs = 1000;
constexpr uint64_t kResetLimitMs = 15000;
constexpr uint64_t kStepPauseMs = 20;

using Code = DeviceStatusCode;

}  // namespace

// Holds references only, so the LinkIo and Prompt must outlive the connection.
UnitConnection::UnitConnection(LinkIo& io, Prompt& prompt) : io_(io), prompt_(prompt) {}

// ---------------------------------------------------------------------------------------------
// Connecting

bool UnitConnection::ConnectUnit() {
    // Starts from Ok so that a code left by an earlier call does not outlive this attempt.
    io_.setStatus(Code::Ok);
    io_.prepareConnectTimeouts();
    if (portOpen_ && portConfigured_) {
        // The link is up already: a ready unit needs nothing more.
        recoverOpenLink();
        if (io_.UserAbort()) return false;
    }
    // A failed re-test with keepDataOnConnect_ set still reaches this line with unitReady_ false,
    // so it also goes on to the full reopen.
    if (portOpen_ && portConfigured_ && unitReady_) return true;
    openAfresh();
    // The abort is checked again because openAfresh returns quietly on an abort at any point,
    // leaving the flags as they were at that moment.
    return !io_.UserAbort() && portOpen_ && portConfigured_ && unitReady_;
}

void UnitConnection::recoverOpenLink() {
    const bool ready = ReadyTest();
    // Returns at once when the unit answered. It also returns when keeping the data, because a
    // reset would clear the burst the unit holds.
    if (io_.UserAbort() || ready || keepDataOnConnect_) return;
    // WaitMs gives false on an abort, which ends the recovery here.
    if (!io_.WaitMs(kStepPauseMs)) return;
    if (ResetUnit() && !io_.UserAbort()) ReadyTest();
    if (io_.UserAbort()) return;
    // Clearing portOpen_ makes ConnectUnit skip its early return and open afresh. CloseUnit in
    // openAfresh still closes the device, because it asks the driver rather than this flag.
    if (!unitReady_) portOpen_ = false;
}

void UnitConnection::openAfresh() {
    // Clears all three flags and cycles the port, so the search below starts from a re-enumerated
    // device.
    CloseUnit(true);
    if (!io_.WaitMs(kStepPauseMs)) return;
    // Sets portOpen_ only when a device was chosen and opened; a failure leaves its reason in the
    // status.
    FindAndOpen();
    if (io_.UserAbort()) return;
    if (portOpen_) {
        if (!io_.WaitMs(kStepPauseMs)) return;
        ConfigureLink();
        if (io_.UserAbort()) return;
    }
    // Configuration may have failed with the port open; then no reset or ready test is tried.
    if (!portOpen_ || !portConfigured_) return;
    if (!io_.WaitMs(kStepPauseMs)) return;
    // Keeping the data, a unit that does not answer is left alone: a reset would clear the
    // burst the connect exists to take over. The caller may try again or ask for a reset.
    if (keepDataOnConnect_) {
        ReadyTest();
    } else if (ResetUnit() && !io_.UserAbort()) {
        ReadyTest();
    }
}

void UnitConnection::CloseUnit(bool cycle) {
    // The flags are cleared first, so they read closed even when the driver has no device open or
    // the close fails.
    portOpen_ = false;
    portConfigured_ = false;
    unitReady_ = false;
    Driver& driver = io_.driver();
    if (!driver.DeviceOpen()) return;
    try {
        // Cycling makes the device re-enumerate, so the next start finds it fresh.
        if (cycle) driver.CyclePort();
        if (driver.Close() != DrvOk) io_.setStatus(Code::CloseError);
    } catch (const std::exception&) {
        io_.setStatus(Code::CloseError);
    }
}

std::optional<std::string> UnitConnection::firstListed(uint32_t count, const std::string* wanted) {
    Driver& driver = io_.driver();
    for (uint32_t i = 0; i < count; ++i) {
        // Events are processed on each pass so that an operator abort is seen during a long
        // listing.
        io_.clock().processEvents();
        if (io_.UserAbort()) return std::nullopt;
        if (driver.GetFTDeviceSerialNo(i) != DrvOk) {
            io_.setStatus(Code::FindError);  // the search goes on with the next device
            continue;
        }
        // With wanted null the first device whose serial can be listed wins. Otherwise only an
        // exact match of the serial number counts.
        if (!wanted || driver.LastSerialNo() == *wanted) return driver.LastSerialNo();
    }
    return std::nullopt;
}

std::optional<std::string> UnitConnection::chooseSerialNo() {
    Driver& driver = io_.driver();
    if (driver.GetFTDeviceCount() != DrvOk) {
        io_.setStatus(Code::LookingError);
        return std::nullopt;
    }
    const uint32_t count = driver.DeviceCount();
    if (count == 0) {
        io_.setStatus(Code::NoHardware);
        return std::nullopt;
    }
    // A preference shorter than 3 characters, including an empty one, is treated as none, and any
    // device is taken.
    if (CharCount(preferredSerialNo_) >= 3) {
        if (auto serialNo = firstListed(count, &preferredSerialNo_)) return serialNo;
        if (io_.UserAbort()) return std::nullopt;
        // The operator chooses whether to fall back to any other device. Any answer but OK ends
        // the search with InvalidSerialNo.
        const Answer a =
            prompt_.message(MessageKind::Error,
                            "Could not find the preferred Tarnex S/N of " + preferredSerialNo_ +
                                "\r\nClick OK to use any other Tarnex that's connected.",
                            Buttons::OkCancel);
        if (a != Answer::Ok) {
            io_.setStatus(Code::InvalidSerialNo);
            return std::nullopt;
        }
    }
    auto serialNo = firstListed(count, nullptr);
    // InvalidSerialNo is set only when nothing else explains the failure. An abort, or a FindError
    // left by the listing, is kept as it is.
    if (!serialNo && !io_.UserAbort() && io_.DeviceStatus() == Code::Ok)
        io_.setStatus(Code::InvalidSerialNo);
    return serialNo;
}

bool UnitConnection::FindAndOpen() {
    connectedSerialNo_.clear();
    openFailureAdvice_.clear();
    // Everything from a previous connection is dropped before the search, so a failure leaves the
    // getters empty and false.
    portOpen_ = portConfigured_ = unitReady_ = false;
    Driver& driver = io_.driver();
    // Per-call driver message boxes are off here; failures are reported only through the device
    // status.
    driver.setShowDriverErrors(false);

    const std::optional<std::string> chosen = chooseSerialNo();
    if (!chosen) return false;
    if (driver.Open_USB_Device_By_Serial_Number(*chosen) != DrvOk) {
        // The backend's advice is taken right after the failed open, so OpenFailureAdvice
        // describes this failure.
        openFailureAdvice_ = driver.backend().openFailureAdvice();
        io_.setStatus(Code::OpenError);
        return false;
    }
    portOpen_ = true;
    connectedSerialNo_ = *chosen;
    return true;
}

bool UnitConnection::ConfigureLink() {
    portConfigured_ = false;
    Driver& driver = io_.driver();
    // The read timeout is whatever LinkIo holds at this moment; the write timeout is the fixed
    // LinkIo::kWriteTimeoutMs.
    const auto rt = static_cast<uint32_t>(io_.currentReadTimeout());
    const auto wt = static_cast<uint32_t>(LinkIo::kWriteTimeoutMs);
    // In this order; the first failure stops.
    const std::function<int()> steps[] = {
        [&] { return driver.SetBaudRate(kBaudRate); },
        [&] { return driver.SetDataCharacteristics(WordLength8, StopBits1, ParityNone); },
        [&] { return driver.SetFlowControl(FlowNone, 0x11, 0x13); },
        [&] { return driver.SetTimeouts(rt, wt); },
        [&] { return driver.SetChars(0x00, false, 0x00, false); },
    };
    for (const auto& step : steps) {
        if (step() != DrvOk) {
            io_.setStatus(Code::ConfigureError);
            return false;
        }
        // Events and the abort are checked between steps. An abort can therefore leave the link
        // partly configured, with portConfigured_ still false.
        io_.clock().processEvents();
        if (io_.UserAbort()) return false;
    }
    portConfigured_ = true;
    return true;
}

bool UnitConnection::ResetUnit() {
    unitReady_ = false;
    Driver& driver = io_.driver();
    // DTR is raised, held for the step pause, then cleared. The loop below then waits for the unit
    // to send an 'R'.
    if (driver.SetDtr() != DrvOk) {
        io_.setStatus(Code::SetResetError);
        return false;
    }
    if (!io_.WaitMs(kStepPauseMs)) return false;
    if (driver.ClrDtr() != DrvOk) {
        io_.setStatus(Code::ClearResetError);
        return false;
    }
    Clock& clock = io_.clock();
    const uint64_t start = clock.tickMs();
    bool lastReadFailed = false;
    // Polls for up to 15 s. Measuring elapsed time as a difference from start keeps the test
    // correct however large tickMs is.
    while (clock.tickMs() - start < kResetLimitMs) {
        if (io_.UserAbort()) return false;
        const std::string text = io_.readWhatIsThere();
        if (driver.LastIoStatus() != DrvOk) {
            // The unit may still be starting up; keep trying until the time is up.
            io_.setStatus(Code::ResetReadError);
            lastReadFailed = true;
            // The loop goes straight back to its time check, so repeated read failures still end
            // at the 15 s limit.
            continue;
        }
        lastReadFailed = false;
        // Any chunk holding an 'R' counts, whatever else arrives with it.
        if (text.find('R') != std::string::npos) return true;
    }
    if (io_.UserAbort()) return false;
    // A link that failed to the end is reported as the read error it is, not as a silent unit.
    io_.setStatus(lastReadFailed ? Code::ResetReadError : Code::ResetTimeout);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Ready test and commands

bool UnitConnection::sendExpecting(const std::string& bytes, DeviceStatusCode writeFailCode,
                                   uint64_t answerMs, const std::string& expected,
                                   DeviceStatusCode wrongAnswerCode, std::string* answer) {
    Driver& driver = io_.driver();
    const uint32_t written = driver.Write(bytes);
    // A short write counts as a write failure just like a bad status, so the answer is collected
    // only after the whole text was sent.
    if (driver.LastIoStatus() != DrvOk || written != bytes.size()) {
        io_.setStatus(writeFailCode);
        return false;
    }
    LinkIo::Collected got = io_.CollectAnswer(answerMs, expected);
    // The answer is handed back even when it is wrong, so SendCommand can inspect it.
    if (answer) *answer = got.text;
    // Only an exact match counts; extra bytes after the expected text make it a wrong answer.
    if (got.text == expected) return true;
    // A read failure keeps its own code (ReadError); otherwise the unit answered wrongly or not
    // at all.
    if (!got.readFailed) io_.setStatus(wrongAnswerCode);
    return false;
}

bool UnitConnection::ReadyTest() {
    unitReady_ = false;
    Driver& driver = io_.driver();
    driver.Read();  // what is there is stale
    if (driver.LastIoStatus() != DrvOk) {
        io_.setStatus(Code::ReadyReadError);
        return false;
    }
    const uint32_t written = driver.Write("E");
    if (driver.LastIoStatus() != DrvOk) {
        io_.setStatus(Code::ReadyWriteError);
        return false;
    }
    LinkIo::Collected answer;
    // A write that sent nothing leaves the answer empty, which the next test reports as
    // NotResponding.
    if (written == 1) answer = io_.CollectAnswer(kReadyAnswerMs, "ER");
    if (answer.text != "ER") {
        if (!answer.readFailed) io_.setStatus(Code::NotResponding);
        return false;
    }
    unitReady_ = true;
    return true;
}

DeviceStatusCode UnitConnection::SendCommand(const std::string& command, int option1, int option2) {
    io_.setStatus(Code::Ok);
    optionAnsweredWithR_ = false;
    Driver& driver = io_.driver();
    // Both buffers are purged, with a pause after each, so old bytes cannot be taken as the answer
    // to this command.
    if (driver.PurgeTx() != DrvOk) {
        io_.setStatus(Code::PurgeOutError);
        return io_.DeviceStatus();
    }
    if (!io_.WaitMs(kStepPauseMs)) return io_.DeviceStatus();
    if (driver.PurgeRx() != DrvOk) {
        io_.setStatus(Code::PurgeInError);
        return io_.DeviceStatus();
    }
    if (!io_.WaitMs(kStepPauseMs)) return io_.DeviceStatus();

    if (command == "M") {
        if (!sendExpecting("M", Code::WriteStringError, kOptionAnswerMs, "M", Code::NoCommandAck,
                           nullptr))
            return io_.DeviceStatus();
        // Each option goes out as one raw byte and must be echoed as its decimal text. For
        // example, option 300 is masked to 44 and must come back as "44".
        for (int option : {option1, option2}) {
            const auto byte = static_cast<unsigned char>(option & 0xFF);
            const std::string text = std::to_string(byte);
            std::string answer;
            if (!sendExpecting(std::string(1, static_cast<char>(byte)), Code::WriteCharError,
                               kOptionAnswerMs, text, Code::NoOptionAck, &answer)) {
                // An echo followed by 'R' still fails with NoOptionAck, but the caller can tell it
                // apart through OptionAnsweredWithR_.
                if (answer == text + "R") optionAnsweredWithR_ = true;
                return io_.DeviceStatus();
            }
        }
    } else if (command == "X") {
        // The stop command is answered with 'R' within the longer stop window; the outcome is left
        // in the status.
        sendExpecting("X", Code::WriteStringError, kStopAnswerMs, "R", Code::NoCommandAck, nullptr);
    }
    // Any other command, the empty one included, only purges the buffers and returns Ok unless a
    // purge or wait failed.
    return io_.DeviceStatus();
}

bool UnitConnection::CheckLink() {
    uint32_t queued = 0;
    // The queue count itself is discarded; only whether the driver could be asked matters.
    if (io_.driver().GetQueueStatus(queued) != DrvOk) {
        io_.setStatus(Code::StatusReadError);
        return false;
    }
    return true;
}

}  // namespace tnx
