/*
 * Copies one decoded burst into the test record and converts its raw counts to seconds.
 */
#include "device/burst_buffer.h"

#include <algorithm>

#include "core/test_record.h"

namespace tnx {

void TakeOverBurst(const BurstBuffer& burst, TestRecord& rec) {
    // ShotCount is set, capped at 400, even without measured data. In that case the times are left
    // untouched.
    const int shots = std::min<int>(burst.BurstShotCount, BurstBuffer::kMaxShots);
    rec.ShotCount = static_cast<int16_t>(shots);
    if (burst.BurstType != 'M') return;
    // Clearing all 401 slots first stops times from an earlier, longer group from surviving.
    // Channel 8 stays zero.
    for (int ch = 1; ch <= kChannels; ++ch)
        for (int i = 1; i <= kShotSlots; ++i) rec.time(ch, i) = 0.0;
    for (int i = 1; i <= shots; ++i) {
        rec.time(ChScreen1, i) = CountToSeconds(burst.Scrn1[i]);
        rec.time(ChScreen2, i) = CountToSeconds(burst.Scrn2[i]);
        rec.time(ChMicA, i) = CountToSeconds(burst.MicA[i]);
        rec.time(ChMicB, i) = CountToSeconds(burst.MicB[i]);
        rec.time(ChMicC, i) = CountToSeconds(burst.MicC[i]);
        rec.time(ChMicD, i) = CountToSeconds(burst.MicD[i]);
        rec.time(ChFirstMic, i) = CountToSeconds(burst.FirstMic[i]);
    }
}

}  // namespace tnx
