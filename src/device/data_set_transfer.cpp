#include "device/data_set_transfer.h"

#include <algorithm>

#include "core/clock.h"
#include "core/progress.h"
#include "device/burst_buffer.h"
#include "device/data_set.h"
#include "device/driver.h"
#include "device/link_io.h"
#include "device/unit_connection.h"

namespace tnx {

namespace {

using Code = DeviceStatusCode;

constexpr int kMaxEmptyReads = 10;
constexpr int kRetries = 2;
// A data set holds at most 8 * 400 + 8 fields; more complete blocks than that can carry mean the
// unit is not sending a data set.
constexpr int kMaxDataSetFields = 8 * BurstBuffer::kMaxShots + 8;
// Fields 0 to 3 (the status letters, the shot count, a spare and the field count) announce the
// size of the data set; until they are in, the transfer is bound by their own size.
constexpr int kHeaderFields = 4;
// A block of 204 fields of ten digits is about 2 KB; a block that grows far past that without its
// commas is not a block.
constexpr size_t kMaxBlockBytes = 16384;

// A field is at most ten digits and its comma; every block costs its 51-byte request and the
// unit's turnaround. The bound is four times that wire time plus three seconds.
constexpr uint64_t kFieldBytes = 11;
constexpr uint64_t kRequestBytesPerBlock = 51;
constexpr uint64_t kBlockTurnaroundMs = 20;
constexpr uint64_t kBoundFactor = 4;
constexpr uint64_t kBoundSlackMs = 3000;
constexpr double kWireBytesPerMs = UnitConnection::kBaudRate / 10.0 / 1000.0;  // 10 bits a byte

const std::string kFirstRequest = "D" + std::string(50, 'N');
const std::string kNextRequest(51, 'N');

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

}  // namespace

DataSetTransfer::DataSetTransfer(LinkIo& io, BurstBuffer& burst) : io_(io), burst_(burst) {}

void DataSetTransfer::ReadDataSet() {
    io_.setStatus(Code::Ok);
    io_.useReadTimeout(io_.ReadTimeoutLong());
    dataSetChecksumOk_ = false;
    dataSetFailed_ = false;

    transferOnce();
    if ((!dataSetChecksumOk_ || dataSetSawEmptyRead_) && !dataSetFailed_)
        io_.useReadTimeout(ClampMs(io_.ReadTimeoutLong(), 50, 2000) + 50);
    for (int retry = 0; retry < kRetries && !dataSetChecksumOk_ && !dataSetFailed_; ++retry) {
        // A retry starts clean: its success must not be reported as the failure before it.
        io_.setStatus(Code::Ok);
        transferOnce();
    }
    io_.useReadTimeout(io_.ReadTimeoutShort());
}

uint64_t DataSetTransfer::TransferBoundMs(int fields) {
    const uint64_t n = static_cast<uint64_t>(std::clamp(fields, kHeaderFields, kMaxDataSetFields));
    const uint64_t blocks = n / kCommasPerBlock + 1;
    const double bytes = static_cast<double>(n * kFieldBytes + blocks * kRequestBytesPerBlock);
    const auto wireMs =
        static_cast<uint64_t>(bytes / kWireBytesPerMs) + blocks * kBlockTurnaroundMs;
    return kBoundFactor * wireMs + kBoundSlackMs;
}

bool DataSetTransfer::aborted() const {
    return io_.UserAbort() || (progress_ && progress_->cancelled());
}

void DataSetTransfer::fail(DeviceStatusCode code) {
    io_.setStatus(code);
    transferFailCode_ = code;
    dataSetFailed_ = true;
}

bool DataSetTransfer::request(const std::string& text, DeviceStatusCode writeFailCode,
                              DeviceStatusCode countFailCode) {
    Driver& driver = io_.driver();
    const uint32_t written = driver.Write(text);
    if (driver.LastIoStatus() != DrvOk) {
        fail(writeFailCode);
        return false;
    }
    if (written != text.size()) {
        fail(countFailCode);
        return false;
    }
    return true;
}

void DataSetTransfer::transferOnce() {
    dataSetText_.clear();
    dataSetFieldTotal_ = 0;
    dataSetSawEmptyRead_ = false;
    dataSetFailed_ = false;
    dataSetChecksumOk_ = false;
    transferFailCode_ = Code::Ok;
    transferStart_ = io_.clock().now();
    startTick_ = io_.clock().tickMs();
    // The header is bound by its own size, the rest by the size the header announces: bound by
    // the largest data set until then, a unit that drips a byte now and then could hold a small
    // transfer for the time of 400 shots.
    deadlineMs_ = TransferBoundMs(kHeaderFields);
    announcedShots_ = -1;
    unitSent_ = false;
    boundRanOut_ = false;

    if (request(kFirstRequest, Code::FirstRequestError, Code::FirstRequestError)) {
        for (;;) {
            Block block = readBlock();
            if (block.end == BlockEnd::Failed) {
                fail(block.failure);
                break;
            }
            dataSetText_ += block.text;
            if (block.end == BlockEnd::Complete) break;
            dataSetFieldTotal_ += kCommasPerBlock;
            if (dataSetFieldTotal_ > kMaxDataSetFields) {
                fail(Code::TooManyFields);
                break;
            }
            if (!request(kNextRequest, Code::NextRequestError, Code::RequestCountError)) break;
        }
    }
    doneStep();
}

DataSetTransfer::Block DataSetTransfer::readBlock() {
    Block block;
    auto failed = [&block](DeviceStatusCode code) {
        block.end = BlockEnd::Failed;
        block.failure = code;
        return block;
    };
    int commas = 0;
    int emptyReads = 0;
    for (;;) {
        if (aborted()) return failed(Code::UserAborted);
        // The bound is kept on the clock before every read, and the read may take only what is
        // left of it: checked only when a byte arrives, a unit sending nothing or a byte now and
        // then would stretch it by a read time-out or a byte's delay each time.
        const uint64_t elapsed = io_.clock().tickMs() - startTick_;
        if (elapsed >= deadlineMs_) {
            boundRanOut_ = true;
            return failed(Code::NoData);
        }
        const std::string text = io_.readWithin(deadlineMs_ - elapsed);
        if (io_.driver().LastIoStatus() != DrvOk) return failed(Code::DataSetReadError);
        if (text.empty()) {
            dataSetSawEmptyRead_ = true;
            io_.clock().processEvents();
            if (++emptyReads > kMaxEmptyReads) return failed(Code::NoData);
            continue;
        }
        emptyReads = 0;
        unitSent_ = true;
        block.text += text;
        commas += static_cast<int>(std::count(text.begin(), text.end(), ','));
        followArrival(block.text, commas);
        if (text.back() == 'Z') {
            block.end = BlockEnd::Complete;
            return block;
        }
        if (commas > kCommasPerBlock) return failed(Code::TooManyFields);
        if (commas == kCommasPerBlock) {
            block.end = BlockEnd::Full;
            return block;
        }
        if (block.text.size() > kMaxBlockBytes) return failed(Code::DataSetReadError);
    }
}

void DataSetTransfer::followArrival(const std::string& block, int blockCommas) {
    if (announcedShots_ < 0 && dataSetText_.empty()) {
        // Fields 1 (shots) and 3 (fields) set the bound once they are in.
        const long long shots = FieldValue(block, 1);
        const long long fields = FieldValue(block, 3);
        if (shots >= 0 && fields >= 0) {
            announcedShots_ = static_cast<int>(std::min<long long>(shots, BurstBuffer::kMaxShots));
            const long long need = std::max<long long>(fields, 8LL * announcedShots_ + 8);
            deadlineMs_ =
                TransferBoundMs(static_cast<int>(std::min<long long>(need, kMaxDataSetFields)));
        }
    }
    if (progress_) {
        const int commasIn = dataSetFieldTotal_ + blockCommas;
        int received = commasIn > 4 ? (commasIn - 4) / 8 : 0;
        if (announcedShots_ >= 0) received = std::min(received, announcedShots_);
        progress_->report(received, std::max(announcedShots_, 0),
                          "Taking the burst from the Tarnex");
    }
}

void DataSetTransfer::doneStep() {
    Driver& driver = io_.driver();
    const uint32_t written = driver.Write("Z");
    if (driver.LastIoStatus() != DrvOk || written != 1) io_.setStatus(Code::DoneCharError);

    transferSeconds_ = (io_.clock().now() - transferStart_) * 86400.0;
    const size_t fieldCount =
        static_cast<size_t>(std::count(dataSetText_.begin(), dataSetText_.end(), ',')) + 1;
    if (dataSetFailed_) io_.setStatus(fieldCount < 6 ? Code::TooFewFields : Code::BadChecksum);

    DecodeOutput out{firmwareVersion_, rawDataLines_};
    bool checksumOk = false;
    const Code code = DecodeDataSetText(dataSetText_, recordRawTNXData_, burst_, out, &checksumOk);
    dataSetChecksumOk_ = checksumOk;
    if (code != Code::Ok) io_.setStatus(code);
    // A unit that was still sending when the bound ran out is too slow, and the time-out says so:
    // what did arrive is cut short, and calling it a bad checksum or too few fields would send the
    // operator after garbled data instead of the unit and its cable. A unit that sent nothing at
    // all is reported as any silent unit is, by what arrived.
    if (boundRanOut_ && unitSent_) io_.setStatus(Code::NoData);
    firmwareVersion_ = std::move(out.FirmwareVersion);
    rawDataLines_ = std::move(out.RawDataLines);
}

}  // namespace tnx
