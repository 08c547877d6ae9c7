// Fuzz target of the data-set decoder and the transfer loop: any bytes the unit might send must
// end in one of the decoder's codes with a consistent burst, and the block-by-block transfer of
// those bytes (cut into reads of every size) must end, on virtual time, in a status code rather
// than a crash or a hang.
//
// Built as a libFuzzer target with clang (TARNX_BUILD_FUZZ=ON); the seed runner feeds the same
// entry point the captured data sets of tests/data/device in every build.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/clock.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "device/burst_buffer.h"
#include "device/data_set.h"
#include "device/device_status.h"
#include "device/driver.h"
#include "device/unit_link.h"
#include "support/scripted_backend.h"
#include "support/scripted_prompt.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_dataset: %s\n", what);
        std::abort();
    }
}

void checkBurst(tnx::DeviceStatusCode code, const tnx::BurstBuffer& b,
                const std::vector<std::string>& raw, bool recordRaw) {
    using namespace tnx;
    check(code == DeviceStatusCode::Ok || code == DeviceStatusCode::BadChecksum ||
              code == DeviceStatusCode::TooFewFields,
          "decoder code");
    check(b.BurstShotCount <= BurstBuffer::kMaxShots, "at most 400 shots");
    if (b.BurstType != 'M' || code != DeviceStatusCode::Ok)
        check(b.BurstShotCount == 0, "shots without data");
    if (recordRaw && code == DeviceStatusCode::Ok)
        check(raw.size() == 1u + b.BurstShotCount, "one raw line per shot");
    for (int i = 1; i <= b.BurstShotCount; ++i) {
        for (uint32_t m : {b.MicA[i], b.MicB[i], b.MicC[i], b.MicD[i]})
            if (m != 0) check(b.FirstMic[i] <= m, "first microphone is the earliest");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tnx;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The decoder on the text as a whole.
    BurstBuffer burst;
    DecodeOutput out;
    const DeviceStatusCode code = DecodeDataSetText(text, true, burst, out);
    checkBurst(code, burst, out.RawDataLines, true);

    // The transfer: the text is what the unit sends, in reads of a size taken from its first
    // byte, each block request answered with the next piece.
    VirtualClock clock;
    ScriptedPrompt prompt;
    ScriptedBackend backend(clock);
    StatusCodes status;
    BurstBuffer transferred;
    UnitLink link(backend, clock, prompt, status, transferred);
    LinkIo& io = link.io();
    UnitConnection& connection = link.connection();
    DataSetTransfer& transfer = link.transfer();
    transfer.setRecordRawTNXData(true);
    const size_t chunk = size > 0 ? 1 + data[0] % 97 : 1;
    size_t sent = 0;
    auto feed = [&] {
        // Up to one block's worth of bytes per request, in reads of `chunk` bytes.
        for (int part = 0; part < 40 && sent < size; ++part) {
            backend.incoming.push_back(text.substr(sent, chunk));
            sent += chunk;
        }
    };
    backend.onWrite = [&](const std::string& w) {
        if (w == "Z") sent = 0;  // a retry gets the same bytes again
        if (w.size() == 51) feed();
    };
    if (!connection.FindAndOpen() || !connection.ConfigureLink())
        check(false, "open the scripted link");
    const uint64_t start = clock.tickMs();
    transfer.ReadDataSet();
    check(CodeNumber(io.DeviceStatus()) >= 0 && CodeNumber(io.DeviceStatus()) < kDeviceStatusCount,
          "status code");
    check(clock.tickMs() - start < 3 * 60 * 1000, "the transfer ends");
    if (io.DeviceStatus() == DeviceStatusCode::Ok)
        checkBurst(DeviceStatusCode::Ok, transferred, transfer.RawDataLines(), true);
    else
        check(transferred.BurstShotCount == 0, "a failed transfer holds no shots");
    return 0;
}
