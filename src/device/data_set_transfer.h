#pragma once
// The transfer of a burst's data set: the PC asks the unit block by block ("D" and 50 "N", then
// 51 "N" for each next block), checks every block's commas, bounds the whole transfer in time,
// tells a progress of the shots that came in, ends with the done mark "Z", checks the checksum
// and decodes the counts into the burst buffer. A transfer whose checksum fails is repeated up to
// twice. The outcome is in the device status.

#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/device_status_code.h"

namespace tnx {

class LinkIo;
class Progress;
struct BurstBuffer;

class DataSetTransfer {
  public:
    DataSetTransfer(LinkIo& io, BurstBuffer& burst);

    // RecordRawTNXData: keep the raw-data lines of every decode.
    bool RecordRawTNXData() const { return recordRawTNXData_; }
    void setRecordRawTNXData(bool on) { recordRawTNXData_ = on; }
    // Told of a transfer as the data set arrives: the shots whose fields are complete out of
    // those the unit announced (0 until it has); its cancel ends the transfer as UserAbort does.
    // Null for none.
    void setProgress(Progress* progress) { progress_ = progress; }

    // Transfers and decodes one data set into the burst buffer, with up to two further
    // transfers when the checksum is not OK. The outcome is in the device status.
    void ReadDataSet();

    // --- the last transfer ---
    const std::string& DataSetText() const { return dataSetText_; }
    bool DataSetChecksumOk() const { return dataSetChecksumOk_; }
    bool DataSetFailed() const { return dataSetFailed_; }
    bool DataSetSawEmptyRead() const { return dataSetSawEmptyRead_; }
    // The code a failed transfer ended with (FirstRequestError..NoData) before the done step
    // reported it as TooFewFields or BadChecksum (or, for a unit still sending when the time
    // bound ran out, as NoData); Ok when the last transfer did not fail.
    DeviceStatusCode TransferFailCode() const { return transferFailCode_; }
    int DataSetFieldTotal() const { return dataSetFieldTotal_; }
    DateTime TransferStart() const { return transferStart_; }
    double TransferSeconds() const { return transferSeconds_; }
    const std::string& FirmwareVersion() const { return firmwareVersion_; }
    // Rebuilt on every decode while RecordRawTNXData is on.
    const std::vector<std::string>& RawDataLines() const { return rawDataLines_; }

    // The longest a transfer of a data set of `fields` fields may take, from its request: four
    // times its wire time plus three seconds, so a unit that trickles bytes cannot hold a
    // transfer for minutes. Until the header (fields 0 to 3) is in, the bound is the header's own.
    static uint64_t TransferBoundMs(int fields);

  private:
    // How one block of the data set ended.
    enum class BlockEnd {
        Full,      // exactly 204 commas: the next block is to be asked for
        Complete,  // the done mark "Z": the data set is in
        Failed,    // `failure` says why
    };
    struct Block {
        BlockEnd end = BlockEnd::Failed;
        std::string text;
        DeviceStatusCode failure = DeviceStatusCode::Ok;
    };
    Block readBlock();
    void transferOnce();
    // Follows the transfer in progress: bounds it by the size the unit announced once that is
    // in, and tells the progress.
    void followArrival(const std::string& block, int blockCommas);
    bool aborted() const;
    void fail(DeviceStatusCode code);
    bool request(const std::string& text, DeviceStatusCode writeFailCode,
                 DeviceStatusCode countFailCode);
    void doneStep();

    LinkIo& io_;
    BurstBuffer& burst_;
    bool recordRawTNXData_ = false;
    Progress* progress_ = nullptr;

    std::string dataSetText_;
    bool dataSetChecksumOk_ = false;
    bool dataSetFailed_ = false;
    bool dataSetSawEmptyRead_ = false;
    DeviceStatusCode transferFailCode_ = DeviceStatusCode::Ok;
    int dataSetFieldTotal_ = 0;
    DateTime transferStart_ = 0;
    double transferSeconds_ = 0;
    std::string firmwareVersion_;
    std::vector<std::string> rawDataLines_;

    // The transfer in progress.
    uint64_t startTick_ = 0;
    uint64_t deadlineMs_ = 0;
    int announcedShots_ = -1;
    bool unitSent_ = false;     // a byte of the data set arrived
    bool boundRanOut_ = false;  // the time bound ended the transfer
};

}  // namespace tnx
