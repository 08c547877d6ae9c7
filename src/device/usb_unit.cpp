/*
 * Connects to the unit over a UsbDriver and takes its data set, keeping the device status in the
 * shared StatusCodes. Connecting clamps the read timeouts, then opens, configures, resets and
 * ready-tests the unit. ReadDataSet asks for the data set one block at a time with 51-byte
 * requests, until a chunk ends in 'Z'. It retries up to twice when the checksum is bad and no step
 * failed outright. doneStep always sends 'Z', records the time taken and decodes whatever text
 * arrived into the burst buffer. UserAbort is set from outside and checked throughout; it stops
 * any wait.
 */
#include "device/usb_unit.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "core/clock.h"
#include "core/program_settings.h"
#include "core/progress.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/text_util.h"
#include "device/data_set.h"
#include "device/usb_driver.h"

namespace tnx {

namespace {

// All in milliseconds: the answer windows for the ready test, an option byte and the stop command;
// the reset limit; and the pause between steps.
constexpr uint64_t kReadyAnswerMs = 600;
constexpr uint64_t kOptionAnswerMs = 300;
constexpr uint64_t kStopAnswerMs = 1000;
constexpr uint64_t kResetLimitMs = 15000;
constexpr uint64_t kStepPauseMs = 20;
// More than ten empty reads in a row end a block read, and whatever came is then judged by its
// comma count.
constexpr int kMaxEmptyReads = 10;
// The number of extra transfer attempts ReadDataSet makes after the first.
constexpr int kRetries = 2;
// A data set holds at most 8 * 400 + 8 fields; more complete blocks than that can carry mean the
// unit is not sending a data set.
constexpr int kMaxDataSetFields = 8 * BurstBuffer::kMaxShots + 8;
// A block of 204 fields of ten digits is about 2 KB; a block that grows far past that without its
// commas is not a block.
constexpr size_t kMaxBlockBytes = 16384;
// An answer is a few characters; more is noise and need not be kept.
constexpr size_t kMaxAnswerBytes = 4096;

// A field is at most ten digits and its comma; every block costs its 51-byte request and the
// unit's turnaround. The bound is four times that wire time plus three seconds.
constexpr uint64_t kFieldBytes = 11;
constexpr uint64_t kRequestBytesPerBlock = 51;
constexpr uint64_t kBlockTurnaroundMs = 20;
constexpr uint64_t kBoundFactor = 4;
constexpr uint64_t kBoundSlackMs = 3000;
// 115200 baud at 10 bits a byte gives 11.52 bytes per ms.
constexpr double kWireBytesPerMs = UsbUnit::kBaudRate / 10.0 / 1000.0;  // 10 bits a byte

// The decimal value of field k of a partly received data set, or -1 while it is incomplete.
long long FieldValue(const std::string& text, int k) {
    size_t start = 0;
    for (int i = 0; i < k; ++i) {
        start = text.find(',', start);
        if (start == std::string::npos) return -1;
        ++start;
    }
    const size_t end = text.find(',', start);
    if (end == std::string::npos) return -1;
    long long v = 0;
    for (size_t i = start; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
        if (v > 1000000) return v;
    }
    return v;
}

// Both requests are 51 bytes, the size kRequestBytesPerBlock charges for each block.
const std::string kFirstRequest = "D" + std::string(50, 'N');
const std::string kNextRequest(51, 'N');

int Clamp(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}

}  // namespace

UsbUnit::UsbUnit(UsbDriver& driver, Clock& clock, Prompt& prompt, StatusCodes& status,
                 BurstBuffer& burst)
    : driver_(driver), clock_(clock), prompt_(prompt), status_(status), burst_(burst) {}

// Settings are stored as given; ConnectUnit and ReadDataSet clamp them when they use them.
void UsbUnit::ApplySettings(const ProgramSettings& s) {
    PreferredSerialNo = s.TNKDeviceSN;
    ReadTimeoutLong = s.ReadTimeoutLong;
    ReadTimeoutShort = s.ReadTimeoutShort;
    RecordRawTNXData = s.RecordRawTNXData;
}

int UsbUnit::DeviceStatus() const {
    return status_.DeviceStatus;
}

void UsbUnit::setStatus(int code) {
    status_.DeviceStatus = code;
}

bool UsbUnit::WaitMs(uint64_t ms) {
    // Refuses to wait once aborted. Otherwise the wait ends early on an abort, and callers treat a
    // false result as an abort.
    if (UserAbort) return false;
    return clock_.wait(ms, [this] { return UserAbort; });
}

void UsbUnit::setReadTimeout(int ms) {
    // Both timeouts are held to 50-2000 ms before going to the driver; for example, 3000 becomes
    // 2000 and 10 becomes 50.
    readTimeout_ = Clamp(ms, 50, 2000);
    writeTimeout_ = Clamp(writeTimeout_, 50, 2000);
    driver_.SetTimeouts(static_cast<uint32_t>(readTimeout_), static_cast<uint32_t>(writeTimeout_));
}

std::string UsbUnit::readWhatIsThere() {
    const uint64_t before = clock_.tickMs();
    std::string text = driver_.Read();
    // A read that returned nothing without the clock moving is followed by a 1 ms wait, so polling
    // loops do not spin. A read that itself blocked is not.
    if (text.empty() && clock_.tickMs() == before) clock_.wait(1, [this] { return UserAbort; });
    return text;
}

// ---------------------------------------------------------------------------------------------
// Connecting

bool UsbUnit::ConnectUnit() {
    setStatus(DevOk);
    // Clamped in place, so the stored values change for later use; for example, a ReadTimeoutLong
    // of 5000 becomes 2000.
    ReadTimeoutLong = Clamp(ReadTimeoutLong, 200, 2000);
    ReadTimeoutShort = Clamp(ReadTimeoutShort, 60, 600);
    // Connecting uses the short read timeout and the fixed write timeout, and ConfigureLink hands
    // both to the driver.
    readTimeout_ = ReadTimeoutShort;
    writeTimeout_ = kWriteTimeoutMs;

    if (PortOpen && PortConfigured) {
        // The link is up already: a ready unit needs nothing more.
        bool ready = ReadyTest();
        if (UserAbort) return false;
        // With KeepDataOnConnect the unit is not reset here, and the full reopen below still runs
        // because UnitReady is false.
        if (!ready && !KeepDataOnConnect) {
            if (!WaitMs(kStepPauseMs)) return false;
            if (ResetUnit() && !UserAbort) ReadyTest();
            if (UserAbort) return false;
            // Clearing PortOpen forces the reopen; CloseUnit still closes the device because it
            // asks the driver.
            if (!UnitReady) PortOpen = false;
        }
    }
    if (PortOpen && PortConfigured && UnitReady) return true;

    CloseUnit(true);
    if (!WaitMs(kStepPauseMs)) return false;
    FindAndOpen();
    if (UserAbort) return false;
    if (PortOpen) {
        if (!WaitMs(kStepPauseMs)) return false;
        ConfigureLink();
        if (UserAbort) return false;
    }
    if (PortOpen && PortConfigured) {
        if (!WaitMs(kStepPauseMs)) return false;
        // Keeping the data, a unit that does not answer is left alone: a reset would clear the
        // burst the connect exists to take over. The caller may try again or ask for a reset.
        if (KeepDataOnConnect) {
            ReadyTest();
        } else if (ResetUnit() && !UserAbort) {
            ReadyTest();
        }
        if (UserAbort) return false;
    }
    return PortOpen && PortConfigured && UnitReady;
}

void UsbUnit::CloseUnit(bool cycle) {
    PortOpen = false;
    PortConfigured = false;
    UnitReady = false;
    if (!driver_.DeviceOpen()) return;
    try {
        // Cycling makes the device re-enumerate, so the next start finds it fresh.
        if (cycle) driver_.CyclePort();
        if (driver_.Close() != DrvOk) setStatus(DevCloseError);
    } catch (const std::exception&) {
        setStatus(DevCloseError);
    }
}

bool UsbUnit::FindAndOpen() {
    ConnectedSerialNo.clear();
    OpenFailureAdvice.clear();
    PortOpen = PortConfigured = UnitReady = false;
    // Error boxes are off so that the search reports only through the status, and DeviceCount is
    // zeroed so that a failed count cannot reuse an old value.
    driver_.ShowDriverErrors = false;
    driver_.DeviceCount = 0;

    if (driver_.GetFTDeviceCount() != DrvOk) {
        setStatus(DevLookingError);
        return false;
    }
    if (driver_.DeviceCount == 0) {
        setStatus(DevNoHardware);
        return false;
    }
    const uint32_t count = driver_.DeviceCount;
    std::string chosen;
    bool found = false;
    // A preference shorter than 3 characters, including an empty one, means any device.
    if (CharCount(PreferredSerialNo) >= 3) {
        for (uint32_t i = 0; i < count && !found; ++i) {
            clock_.processEvents();
            if (UserAbort) return false;
            if (driver_.GetFTDeviceSerialNo(i) != DrvOk) {
                setStatus(DevFindError);  // the search goes on with the next device
                continue;
            }
            if (driver_.LastSerialNo == PreferredSerialNo) {
                chosen = driver_.LastSerialNo;
                found = true;
            }
        }
        if (!found) {
            Answer a =
                prompt_.message(MessageKind::Error,
                                "Could not find the preferred Tarnex S/N of " + PreferredSerialNo +
                                    "\r\nClick OK to use any other Tarnex that's connected.",
                                Buttons::OkCancel);
            if (a != Answer::Ok) {
                setStatus(DevInvalidSerialNo);
                return false;
            }
        }
    }
    // When the preferred unit was found, found is already true and this loop is skipped; otherwise
    // it takes the first device whose serial can be listed.
    for (uint32_t i = 0; i < count && !found; ++i) {
        clock_.processEvents();
        if (UserAbort) return false;
        if (driver_.GetFTDeviceSerialNo(i) != DrvOk) {
            setStatus(DevFindError);
            continue;
        }
        chosen = driver_.LastSerialNo;
        found = true;
    }
    if (!found) {
        // InvalidSerialNo only when the listing left no FindError behind.
        if (DeviceStatus() == DevOk) setStatus(DevInvalidSerialNo);
        return false;
    }
    if (driver_.Open_USB_Device_By_Serial_Number(chosen) != DrvOk) {
        OpenFailureAdvice = driver_.backend().openFailureAdvice();
        setStatus(DevOpenError);
        return false;
    }
    PortOpen = true;
    ConnectedSerialNo = chosen;
    return true;
}

bool UsbUnit::ConfigureLink() {
    PortConfigured = false;
    // Clamped again because ConfigureLink may be called on its own, without ConnectUnit.
    readTimeout_ = Clamp(readTimeout_, 50, 2000);
    writeTimeout_ = Clamp(writeTimeout_, 50, 2000);
    const auto rt = static_cast<uint32_t>(readTimeout_);
    const auto wt = static_cast<uint32_t>(writeTimeout_);
    // In this order; the first failure stops.
    const std::function<int()> steps[] = {
        [&] { return driver_.SetBaudRate(kBaudRate); },
        [&] { return driver_.SetDataCharacteristics(WordLength8, StopBits1, ParityNone); },
        [&] { return driver_.SetFlowControl(FlowNone, 0x11, 0x13); },
        [&] { return driver_.SetTimeouts(rt, wt); },
        [&] { return driver_.SetChars(0x00, false, 0x00, false); },
    };
    for (const auto& step : steps) {
        if (step() != DrvOk) {
            setStatus(DevConfigureError);
            return false;
        }
        clock_.processEvents();
        if (UserAbort) return false;
    }
    PortConfigured = true;
    return true;
}

bool UsbUnit::ResetUnit() {
    UnitReady = false;
    if (driver_.SetDtr() != DrvOk) {
        setStatus(DevSetResetError);
        return false;
    }
    if (!WaitMs(kStepPauseMs)) return false;
    if (driver_.ClrDtr() != DrvOk) {
        setStatus(DevClearResetError);
        return false;
    }
    const uint64_t start = clock_.tickMs();
    bool lastReadFailed = false;
    // Polls for up to 15 s after DTR is cleared, looking for an 'R' in any single chunk.
    while (clock_.tickMs() - start < kResetLimitMs) {
        if (UserAbort) return false;
        std::string text = readWhatIsThere();
        if (driver_.LastIoStatus != DrvOk) {
            // The unit may still be starting up; keep trying until the time is up.
            setStatus(DevResetReadError);
            lastReadFailed = true;
            continue;
        }
        lastReadFailed = false;
        if (text.find('R') != std::string::npos) return true;
    }
    if (UserAbort) return false;
    // A link that failed to the end is reported as the read error it is, not as a silent unit.
    setStatus(lastReadFailed ? DevResetReadError : DevResetTimeout);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Ready test and commands

std::string UsbUnit::CollectAnswer(uint64_t ms, const std::string& expected) {
    // Reads until the text equals expected, the window ends or an abort comes. Text beyond
    // kMaxAnswerBytes is not appended, so noise cannot grow it without end.
    collectReadFailed_ = false;
    std::string text;
    const uint64_t start = clock_.tickMs();
    while (clock_.tickMs() - start < ms && !UserAbort) {
        std::string chunk = readWhatIsThere();
        if (driver_.LastIoStatus != DrvOk) {
            setStatus(DevReadError);
            collectReadFailed_ = true;
            // Clearing the text, together with collectReadFailed_, lets callers keep DevReadError
            // instead of a wrong-answer code.
            text.clear();
            break;  // the link is gone; waiting out the time would only delay the report
        }
        if (text.size() < kMaxAnswerBytes) text += chunk;
        // The test is equality, not a prefix; an answer that runs past expected is read until the
        // window closes.
        if (text == expected) break;
    }
    return text;
}

bool UsbUnit::sendExpecting(const std::string& bytes, int writeFailCode, uint64_t answerMs,
                            const std::string& expected, int wrongAnswerCode, std::string* answer) {
    const uint32_t written = driver_.Write(bytes);
    // A short write counts as a write failure, so the answer is collected only for text that was
    // sent whole.
    if (driver_.LastIoStatus != DrvOk || written != bytes.size()) {
        setStatus(writeFailCode);
        return false;
    }
    std::string got = CollectAnswer(answerMs, expected);
    if (answer) *answer = got;
    if (got == expected) return true;
    // A read failure keeps its own code (11); otherwise the unit answered wrongly or not at all.
    if (!collectReadFailed_) setStatus(wrongAnswerCode);
    return false;
}

bool UsbUnit::ReadyTest() {
    UnitReady = false;
    driver_.Read();  // what is there is stale
    if (driver_.LastIoStatus != DrvOk) {
        setStatus(DevReadyReadError);
        return false;
    }
    const uint32_t written = driver_.Write("E");
    if (driver_.LastIoStatus != DrvOk) {
        setStatus(DevReadyWriteError);
        return false;
    }
    std::string answer;
    // Reset here because CollectAnswer is skipped when the write was short, and a stale flag would
    // hide DevNotResponding.
    collectReadFailed_ = false;
    if (written == 1) answer = CollectAnswer(kReadyAnswerMs, "ER");
    if (answer != "ER") {
        if (!collectReadFailed_) setStatus(DevNotResponding);
        return false;
    }
    UnitReady = true;
    return true;
}

int UsbUnit::SendCommand(const std::string& command, int option1, int option2) {
    setStatus(DevOk);
    OptionAnsweredWithR = false;
    // Both buffers are purged with a pause after each, so old bytes cannot pass as an echo.
    if (driver_.PurgeTx() != DrvOk) {
        setStatus(DevPurgeOutError);
        return DeviceStatus();
    }
    if (!WaitMs(kStepPauseMs)) return DeviceStatus();
    if (driver_.PurgeRx() != DrvOk) {
        setStatus(DevPurgeInError);
        return DeviceStatus();
    }
    if (!WaitMs(kStepPauseMs)) return DeviceStatus();

    if (command == "M") {
        if (!sendExpecting("M", DevWriteStringError, kOptionAnswerMs, "M", DevNoCommandAck,
                           nullptr))
            return DeviceStatus();
        for (int option : {option1, option2}) {
            // Only the low byte is sent, and it must be echoed in decimal; for example, 300
            // becomes 44 and must come back as "44".
            const auto byte = static_cast<unsigned char>(option & 0xFF);
            const std::string text = std::to_string(byte);
            std::string answer;
            if (!sendExpecting(std::string(1, static_cast<char>(byte)), DevWriteCharError,
                               kOptionAnswerMs, text, DevNoOptionAck, &answer)) {
                // An echo followed by 'R' fails as DevNoOptionAck but sets OptionAnsweredWithR.
                if (answer == text + "R") OptionAnsweredWithR = true;
                return DeviceStatus();
            }
        }
    } else if (command == "X") {
        sendExpecting("X", DevWriteStringError, kStopAnswerMs, "R", DevNoCommandAck, nullptr);
    }
    return DeviceStatus();
}

bool UsbUnit::CheckLink() {
    uint32_t queued = 0;
    // The queue count is discarded; only whether the driver answered counts.
    if (driver_.GetQueueStatus(queued) != DrvOk) {
        setStatus(DevStatusReadError);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Data set transfer

void UsbUnit::ReadDataSet() {
    setStatus(DevOk);
    writeTimeout_ = kWriteTimeoutMs;
    // The transfer runs on the long read timeout, held to 50-2000 ms.
    setReadTimeout(Clamp(ReadTimeoutLong, 50, 2000));
    DataSetChecksumOk = false;
    DataSetFailed = false;

    transferOnce();
    // After a first try that failed its checksum or saw an empty read, the retries get 50 ms more.
    // For example, 1500 gives 1550, while 2000 gives 2050, which setReadTimeout clamps back to
    // 2000.
    if ((!DataSetChecksumOk || DataSetSawEmptyRead) && !DataSetFailed)
        setReadTimeout(Clamp(ReadTimeoutLong, 50, 2000) + 50);
    // Each retry runs only while the checksum is bad and no step marked the transfer failed.
    for (int retry = 0; retry < kRetries && !DataSetChecksumOk && !DataSetFailed; ++retry) {
        // A retry starts clean: its success must not be reported as the failure before it.
        setStatus(DevOk);
        transferOnce();
    }
    // The short timeout is restored on every path, held here only to 50-2000 ms.
    setReadTimeout(ReadTimeoutShort);
}

uint64_t UsbUnit::TransferBoundMs(int fields) {
    // Held to 8 .. kMaxDataSetFields. When n is below kCommasPerBlock, blocks is 1. For example, n
    // = 8 gives 8*11 + 51 = 139 bytes, 139 / 11.52 ≈ 12 ms plus 20 = 32 ms, and a bound of 4*32 +
    // 3000 = 3128 ms.
    const uint64_t n = static_cast<uint64_t>(std::clamp(fields, 8, kMaxDataSetFields));
    const uint64_t blocks = n / kCommasPerBlock + 1;
    const double bytes = static_cast<double>(n * kFieldBytes + blocks * kRequestBytesPerBlock);
    const auto wireMs =
        static_cast<uint64_t>(bytes / kWireBytesPerMs) + blocks * kBlockTurnaroundMs;
    return kBoundFactor * wireMs + kBoundSlackMs;
}

void UsbUnit::transferOnce() {
    DataSetText.clear();
    DataSetFieldTotal = 0;
    DataSetSawEmptyRead = false;
    DataSetFailed = false;
    DataSetChecksumOk = false;
    // now() counts in days, as the multiplication by 86400 in doneStep shows.
    TransferStart = clock_.now();

    TransferFailCode = 0;
    const uint64_t startTick = clock_.tickMs();
    // The bound from the size the unit announces, or from the largest data set until it has.
    uint64_t deadlineMs = TransferBoundMs(kMaxDataSetFields);
    int announcedShots = -1;
    // Covers both the operator abort and a cancel from the progress display, when one is attached.
    auto aborted = [this] {
        return UserAbort || (TransferProgress && TransferProgress->cancelled());
    };
    // Records the code in the status and in TransferFailCode. doneStep may later overwrite the
    // status, but not TransferFailCode.
    auto fail = [this](int code) {
        setStatus(code);
        TransferFailCode = code;
        DataSetFailed = true;
    };

    uint32_t written = driver_.Write(kFirstRequest);
    if (driver_.LastIoStatus != DrvOk || written != kFirstRequest.size()) {
        fail(DevFirstRequestError);
    } else {
        std::string block;
        // One pass per block: the inner loop gathers chunks until a 'Z', a full block of commas, a
        // failure or too many empty reads.
        for (;;) {
            if (aborted()) {
                fail(DevUserAborted);
                break;
            }
            block.clear();
            int commas = 0;
            int emptyReads = 0;
            bool complete = false;
            while (!DataSetFailed) {
                if (aborted()) {
                    fail(DevUserAborted);
                    break;
                }
                std::string text = readWhatIsThere();
                if (driver_.LastIoStatus != DrvOk) {
                    fail(DevDataSetReadError);
                    break;
                }
                if (text.empty()) {
                    DataSetSawEmptyRead = true;
                    clock_.processEvents();
                    // The eleventh empty read in a row ends the block. With no 'Z' and fewer than
                    // kCommasPerBlock commas, that becomes DevNoData below.
                    if (++emptyReads > kMaxEmptyReads) break;
                    continue;
                }
                emptyReads = 0;
                block += text;
                commas += static_cast<int>(std::count(text.begin(), text.end(), ','));
                // Tried only within the first block, and only until both fields have arrived
                // complete.
                if (announcedShots < 0 && DataSetText.empty()) {
                    // Fields 1 (shots) and 3 (fields) tighten the bound once they are in.
                    const long long shots = FieldValue(block, 1);
                    const long long fields = FieldValue(block, 3);
                    if (shots >= 0 && fields >= 0) {
                        // For example, shots 3 and fields 20 give need = max(20, 8*3+8 = 32) = 32,
                        // and the bound becomes TransferBoundMs(32).
                        announcedShots =
                            static_cast<int>(std::min<long long>(shots, BurstBuffer::kMaxShots));
                        const long long need =
                            std::max<long long>(fields, 8LL * announcedShots + 8);
                        deadlineMs = TransferBoundMs(
                            static_cast<int>(std::min<long long>(need, kMaxDataSetFields)));
                    }
                }
                if (TransferProgress) {
                    const int commasIn = DataSetFieldTotal + commas;
                    // Four header commas, then 8 per shot; for example, 28 commas give (28-4)/8 =
                    // 3 shots received.
                    int received = commasIn > 4 ? (commasIn - 4) / 8 : 0;
                    if (announcedShots >= 0) received = std::min(received, announcedShots);
                    TransferProgress->report(received, std::max(announcedShots, 0),
                                             "Taking the burst from the Tarnex");
                }
                // The deadline runs from the start of the whole transfer, not of this block.
                if (clock_.tickMs() - startTick > deadlineMs) {
                    // A unit that keeps a transfer alive with a byte now and then is garbling it.
                    fail(DevTooManyFields);
                    break;
                }
                // Only a 'Z' that ends a chunk completes the transfer; the chunk is kept whole.
                if (text.back() == 'Z') {
                    complete = true;
                    break;
                }
                if (commas >= kCommasPerBlock) break;
                // fail sets DataSetFailed, which ends the inner loop at its next test.
                if (block.size() > kMaxBlockBytes) fail(DevDataSetReadError);
            }
            if (DataSetFailed) break;
            if (complete) {
                DataSetText += block;
                break;
            }
            // Exactly one full block is kept and the next one requested. More commas than that in
            // one block fall through to DevTooManyFields below.
            if (commas == kCommasPerBlock) {
                DataSetText += block;
                DataSetFieldTotal += kCommasPerBlock;
                // The running total stops a unit that keeps sending full blocks past the largest
                // data set.
                if (DataSetFieldTotal > kMaxDataSetFields) {
                    fail(DevTooManyFields);
                    break;
                }
                written = driver_.Write(kNextRequest);
                if (driver_.LastIoStatus != DrvOk) {
                    fail(DevNextRequestError);
                    break;
                }
                if (written != kNextRequest.size()) {
                    fail(DevRequestCountError);
                    break;
                }
                continue;
            }
            fail(commas > kCommasPerBlock ? DevTooManyFields : DevNoData);
            break;
        }
    }
    // Runs on every path, failures included, so the 'Z' is always sent and the text is always
    // decoded.
    doneStep();
}

void UsbUnit::doneStep() {
    const uint32_t written = driver_.Write("Z");
    // A failed 'Z' only sets the status; the time and the decoding below still go ahead.
    if (driver_.LastIoStatus != DrvOk || written != 1) setStatus(DevDoneCharError);

    TransferSeconds = (clock_.now() - TransferStart) * 86400.0;
    const size_t fieldCount =
        static_cast<size_t>(std::count(DataSetText.begin(), DataSetText.end(), ',')) + 1;
    // The status of a failed transfer becomes DevTooFewFields below 6 fields, and DevBadChecksum
    // otherwise.
    if (DataSetFailed) setStatus(fieldCount < 6 ? DevTooFewFields : DevBadChecksum);

    // FirmwareVersion and RawDataLines are handed in and moved back out, so the decoder can update
    // them.
    DecodeOutput out{FirmwareVersion, RawDataLines};
    bool checksumOk = false;
    // Decoding runs even after a failure. A code other than DevOk replaces the status, and the
    // checksum result decides whether ReadDataSet retries.
    int code = DecodeDataSetText(DataSetText, RecordRawTNXData, burst_, out, &checksumOk);
    DataSetChecksumOk = checksumOk;
    if (code != DevOk) setStatus(code);
    FirmwareVersion = std::move(out.FirmwareVersion);
    RawDataLines = std::move(out.RawDataLines);
}

}  // namespace tnx
