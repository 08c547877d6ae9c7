// The simulated unit through the real protocol on virtual time: the conversation byte for byte,
// bursts that round-trip into the test record within one tick, and every injected fault ending in
// its status code (never a hang).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/clock.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "core/test_record.h"
#include "device/burst_buffer.h"
#include "device/data_set.h"
#include "device/device_status.h"
#include "device/driver.h"
#include "device/sim/simulated_unit.h"
#include "device/unit_link.h"
#include "support/scripted_prompt.h"

namespace tnx {
namespace {

const std::string kFirst = "D" + std::string(50, 'N');
const std::string kNext(51, 'N');

struct SimRig {
    VirtualClock clock;
    ScriptedPrompt prompt;
    SimulatedUnit sim;
    StatusCodes status;
    BurstBuffer burst;
    UnitLink link{sim, clock, prompt, status, burst};
    Driver& driver = link.driver();
    LinkIo& io = link.io();
    UnitConnection& connection = link.connection();
    DataSetTransfer& transfer = link.transfer();

    explicit SimRig(SimulatorSettings s = {}) : sim(clock, std::move(s)) {}

    UnitModel& model() { return sim.unit(); }
    // Arms, lets `ms` of virtual time pass, stops and transfers.
    void fire(uint64_t ms) {
        ASSERT_EQ(connection.SendCommand("M", 20, 10), DeviceStatusCode::Ok);
        clock.advance(ms, 100);
        ASSERT_EQ(connection.SendCommand("X"), DeviceStatusCode::Ok);
        transfer.ReadDataSet();
    }
};

SimulatorSettings Shots(int n) {
    SimulatorSettings s;
    s.Shots = n;
    return s;
}

TEST(Simulator, ConnectArmFireStopAndTransfer) {
    SimRig r;
    ASSERT_TRUE(r.connection.ConnectUnit());
    EXPECT_EQ(r.connection.ConnectedSerialNo(), "TNX00001");
    EXPECT_EQ(r.model().wireToUnit, "E");
    EXPECT_EQ(r.model().wireFromUnit, "RER");

    r.fire(3000);  // ten shots at 600 rounds per minute after a second's delay
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::Ok);
    EXPECT_EQ(r.model().wireToUnit, "EM\x14\nX" + kFirst + "Z");
    EXPECT_EQ(r.model().wireFromUnit, "RERM2010R" + r.model().dataSetText());
    EXPECT_EQ(r.model().option1(), 20);
    EXPECT_EQ(r.model().option2(), 10);
    EXPECT_EQ(r.burst.BurstType, 'M');
    EXPECT_EQ(r.burst.BurstShotCount, 10);
    EXPECT_EQ(r.transfer.FirmwareVersion(), "1.2.3");
    EXPECT_EQ(r.transfer.DataSetText(), r.model().dataSetText());
}

TEST(Simulator, BurstTimesComeBackWithinOneTick) {
    SimulatorSettings s = Shots(25);
    s.Faults.SilentMics = "C";
    s.GroupSpread = 8;
    SimRig r(s);
    ASSERT_TRUE(r.connection.ConnectUnit());
    r.fire(5000);
    ASSERT_EQ(r.io.DeviceStatus(), DeviceStatusCode::Ok);
    ASSERT_EQ(r.burst.BurstShotCount, 25);

    auto rec = std::make_unique<TestRecord>();
    std::memset(rec.get(), 0, sizeof(TestRecord));
    TakeOverBurst(r.burst, *rec);
    const SimulatedBurst& model = r.model().heldBurst();
    auto near = [](double got, double truth) {
        return got <= truth + 1e-12 && truth - got < kSecondsPerTick;
    };
    for (int i = 1; i <= 25; ++i) {
        const SimulatedShot& shot = model.shots[static_cast<size_t>(i) - 1];
        EXPECT_TRUE(near(rec->time(ChScreen1, i), shot.screen1)) << i;
        EXPECT_TRUE(near(rec->time(ChScreen2, i), shot.screen2)) << i;
        double first = 1e9;
        for (int k = 0; k < 4; ++k) {
            if (shot.mic[k] < 0) {
                EXPECT_EQ(rec->time(ChMicA + k, i), 0.0) << i;
                continue;
            }
            EXPECT_TRUE(near(rec->time(ChMicA + k, i), shot.mic[k])) << i << " mic " << k;
            first = std::min(first, shot.mic[k]);
        }
        EXPECT_TRUE(near(rec->time(ChFirstMic, i), first)) << i;
    }
}

TEST(Simulator, ShockArrivalFollowsTheTargetGeometry) {
    SimulatorSettings s = Shots(1);
    s.VelocitySpread = 0;
    s.GroupSpread = 0;
    s.GroupCenterHorz = 6;  // right of centre and
    s.GroupCenterVert = 9;  // above it: D (upper right) hears it first, B (lower left) last
    s.Temp = 59;
    s.Humid = 78;
    s.Baro = 29.53;
    s.Alt = 0;
    const SimulatedBurst b = GenerateBurst(s, 0);
    ASSERT_EQ(b.shots.size(), 1u);
    const SimulatedShot& shot = b.shots[0];
    EXPECT_NEAR(b.speedOfSound, 1120.27, 1e-9);
    const double v = s.TargetVelocity, half = s.TrgtSize / 2;
    const double shock = 1 / std::sqrt(1 / (1120.27 * 1120.27) - 1 / (v * v));
    const double arrivalD = shot.crossing + std::hypot(half - 6, half - 9) / (shock * 12);
    EXPECT_NEAR(shot.mic[3], arrivalD, 1e-12);
    EXPECT_LT(shot.mic[3], shot.mic[0]);  // D before A
    EXPECT_LT(shot.mic[0], shot.mic[1]);  // A before B
    EXPECT_LT(shot.mic[2], shot.mic[1]);  // C before B

    s.TargetVelocity = 1000;  // subsonic at the target: no shock wave, the microphones stay silent
    const SimulatedBurst quiet = GenerateBurst(s, 0);
    for (double t : quiet.shots[0].mic) EXPECT_LT(t, 0);
}

TEST(Simulator, TheUnitHoldsOnlyWhatWasRecordedBeforeTheStop) {
    SimRig r;
    ASSERT_TRUE(r.connection.ConnectUnit());
    r.fire(500);  // stopped before the first shot
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::Ok);
    EXPECT_EQ(r.burst.BurstType, 'N');
    EXPECT_EQ(r.burst.BurstShotCount, 0);

    r.fire(1280);  // three shots fired and recorded, the fourth still in the air
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::Ok);
    EXPECT_EQ(r.burst.BurstShotCount, 3);
}

TEST(Simulator, AHeldBurstSurvivesAConnectThatKeepsDataAndAResetClearsIt) {
    SimRig r;
    ASSERT_TRUE(r.connection.ConnectUnit());
    ASSERT_EQ(r.connection.SendCommand("M", 20, 10), DeviceStatusCode::Ok);
    r.clock.advance(3000, 100);
    ASSERT_EQ(r.connection.SendCommand("X"), DeviceStatusCode::Ok);
    r.connection.CloseUnit(true);  // the program ended with a burst in the unit

    r.connection.setKeepDataOnConnect(true);
    ASSERT_TRUE(r.connection.ConnectUnit());
    r.transfer.ReadDataSet();
    EXPECT_EQ(r.burst.BurstShotCount, 10);

    r.connection.setKeepDataOnConnect(false);
    ASSERT_TRUE(r.connection.ResetUnit());
    r.transfer.ReadDataSet();
    EXPECT_EQ(r.burst.BurstShotCount, 0);
}

TEST(Simulator, FourHundredShotsComeInBlocksOf204Commas) {
    SimRig r(Shots(400));
    ASSERT_TRUE(r.connection.ConnectUnit());
    r.model().holdBurst(GenerateBurst(r.model().settings(), 0));
    r.model().wireToUnit.clear();
    r.transfer.ReadDataSet();
    ASSERT_EQ(r.io.DeviceStatus(), DeviceStatusCode::Ok);
    EXPECT_EQ(r.burst.BurstShotCount, 400);
    const size_t blocks = SplitIntoBlocks(r.model().dataSetText()).size();
    EXPECT_EQ(blocks, 16u);  // 3208 fields
    std::string requests = kFirst;
    for (size_t b = 1; b < blocks; ++b) requests += kNext;
    EXPECT_EQ(r.model().wireToUnit, requests + "Z");
    EXPECT_EQ(r.transfer.DataSetFieldTotal(), 15 * 204);
}

TEST(Simulator, InjectedFaultsEndInTheirCodes) {
    // BadChecksum or TooFewFields: a failed transfer either way.
    const std::optional<DeviceStatusCode> kFailed;
    struct Case {
        const char* name;
        int shots;
        std::function<void(SimulatorFaults&)> fault;
        std::function<void(SimRig&)> action;
        std::optional<DeviceStatusCode> code;
        int transfers;  // data-set requests the unit saw; -1 = not checked
    };
    auto transfer = [](SimRig& r) {
        ASSERT_TRUE(r.connection.ConnectUnit());
        r.model().holdBurst(GenerateBurst(r.model().settings(), 0));
        r.transfer.ReadDataSet();
    };
    auto connect = [](SimRig& r) { r.connection.ConnectUnit(); };
    auto afterConnect = [](std::function<void(SimRig&)> f) {
        return [f](SimRig& r) {
            ASSERT_TRUE(r.connection.ConnectUnit());
            f(r);
        };
    };
    const Case cases[] = {
        {"checksum wrong once", 10, [](auto& f) { f.BadChecksum = ChecksumFault::Once; }, transfer,
         DeviceStatusCode::Ok, 2},
        {"checksum always wrong", 10, [](auto& f) { f.BadChecksum = ChecksumFault::Always; },
         transfer, DeviceStatusCode::BadChecksum, 3},
        {"comma lost in the first block", 40, [](auto& f) { f.LostCommaBlock = 1; }, transfer,
         DeviceStatusCode::TooFewFields, 1},
        {"comma lost in the last block", 40, [](auto& f) { f.LostCommaBlock = 2; }, transfer,
         DeviceStatusCode::BadChecksum, 3},
        // Whether the 205th comma comes in the read with the 204th decides between ending the
        // transfer (21, reported as 32) and a data set with a field too many (23).
        {"extra comma", 40, [](auto& f) { f.ExtraCommaBlock = 1; }, transfer, kFailed, -1},
        {"stall in the first block", 40, [](auto& f) { f.StallBlock = 1; }, transfer,
         DeviceStatusCode::TooFewFields, 1},
        {"stall in the second block", 40, [](auto& f) { f.StallBlock = 2; }, transfer,
         DeviceStatusCode::BadChecksum, 1},
        {"no answer to the data-set request", 10, [](auto& f) { f.NoAnswer = "D"; }, transfer,
         DeviceStatusCode::TooFewFields, 0},
        {"no answer to the ready test", 0, [](auto& f) { f.NoAnswer = "E"; }, connect,
         DeviceStatusCode::NotResponding, -1},
        {"no answer to the stop", 0, [](auto& f) { f.NoAnswer = "X"; },
         afterConnect([](SimRig& r) { r.connection.SendCommand("X"); }),
         DeviceStatusCode::NoCommandAck, -1},
        {"no answer to the arm", 0, [](auto& f) { f.NoAnswer = "M"; },
         afterConnect([](SimRig& r) { r.connection.SendCommand("M", 20, 10); }),
         DeviceStatusCode::NoCommandAck, -1},
        {"no restart after the reset", 0, [](auto& f) { f.NoAnswer = "R"; }, connect,
         DeviceStatusCode::ResetTimeout, -1},
        {"garbage before every answer", 0, [](auto& f) { f.Garbage = true; }, connect,
         DeviceStatusCode::NotResponding, -1},
        {"power lost", 0, [](auto& f) { f.PowerLoss = true; }, connect,
         DeviceStatusCode::ResetTimeout, -1},
        {"cable pulled before connecting", 0, [](auto& f) { f.Unplugged = true; }, connect,
         DeviceStatusCode::NoHardware, -1},
        {"cable pulled while armed", 0, [](auto&) {}, afterConnect([](SimRig& r) {
             r.sim.faults().Unplugged = true;
             EXPECT_FALSE(r.connection.CheckLink());
         }),
         DeviceStatusCode::StatusReadError, -1},
        {"cable pulled before the transfer", 0, [](auto&) {}, afterConnect([](SimRig& r) {
             r.sim.faults().Unplugged = true;
             r.transfer.ReadDataSet();
         }),
         DeviceStatusCode::TooFewFields, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorSettings s = Shots(c.shots);
        c.fault(s.Faults);
        SimRig r(s);
        c.action(r);
        if (!c.code) {
            EXPECT_TRUE(r.io.DeviceStatus() == DeviceStatusCode::BadChecksum ||
                        r.io.DeviceStatus() == DeviceStatusCode::TooFewFields);
        } else {
            EXPECT_EQ(r.io.DeviceStatus(), *c.code);
        }
        if (c.transfers >= 0) {
            EXPECT_EQ(r.model().transfersStarted(), c.transfers);
        }
    }
}

TEST(Simulator, AUnitThatKeepsTalkingEndsInACodeNotAHang) {
    SimulatorSettings s;
    s.Faults.Chatter = true;
    s.Faults.NoAnswer = "D";  // it never sends a data set either
    SimRig r(s);
    EXPECT_FALSE(r.connection.ConnectUnit());  // the answer to "E" is lost in the noise
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::NotResponding);
    const uint64_t t0 = r.clock.tickMs();
    r.transfer.ReadDataSet();
    EXPECT_LT(r.clock.tickMs() - t0, 3000u);
    EXPECT_EQ(r.transfer.TransferFailCode(), DeviceStatusCode::DataSetReadError);
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::TooFewFields);
}

TEST(Simulator, SilentMicrophonesAndScreensReachTheBurstAsZero) {
    SimulatorSettings s = Shots(5);
    s.Faults.SilentMics = "BD";
    s.Faults.SilentScreens = "2";
    SimRig r(s);
    ASSERT_TRUE(r.connection.ConnectUnit());
    r.fire(3000);
    ASSERT_EQ(r.burst.BurstShotCount, 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(r.burst.MicB[i], 0u);
        EXPECT_EQ(r.burst.MicD[i], 0u);
        EXPECT_EQ(r.burst.Scrn2[i], 0u);
        EXPECT_GT(r.burst.Scrn1[i], 0u);
        EXPECT_EQ(r.burst.FirstMic[i], std::min(r.burst.MicA[i], r.burst.MicC[i]));
    }
}

TEST(Simulator, AnUnconfiguredLinkIsNoise) {
    SimRig r;
    ASSERT_TRUE(r.connection.FindAndOpen());  // still at the fresh handle's 9600 baud
    EXPECT_FALSE(r.connection.ReadyTest());
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::NotResponding);
    ASSERT_TRUE(r.connection.ConfigureLink());
    EXPECT_TRUE(r.connection.ReadyTest());
}

TEST(Simulator, EveryTransferEndsWithinTheBoundOfWhatTheUnitAnnounced) {
    // From the line's pace to a byte every 5 s, for bursts of every size. Each transfer ends
    // within four times the wire time of the data set the unit announced plus 3 s from its
    // request, and within the header's own bound while the header cannot have come in. A data set
    // that can arrive well within its bound comes in whole; one that cannot ends as "not
    // receiving data" while the unit is heard (a byte within ten empty reads), and as a silent
    // unit does (too few fields) when it is not.
    using C = DeviceStatusCode;
    const struct {
        int ms;
        DeviceStatusCode tooSlow;
    } drips[] = {
        {0, C::Ok}, {20, C::NoData}, {150, C::NoData}, {1500, C::NoData}, {5000, C::TooFewFields}};
    const double byteMs = 10.0 / 115.2;  // 10 bits a byte at 115200 baud
    const double marginMs = 100;
    for (int shots : {0, 1, 10, 400}) {
        for (const auto& drip : drips) {
            SCOPED_TRACE(std::to_string(shots) + " shots, a byte every " + std::to_string(drip.ms) +
                         " ms");
            SimulatorSettings s = Shots(shots);
            s.Faults.TrickleMs = drip.ms;
            SimRig r(s);
            ASSERT_TRUE(r.connection.ConnectUnit());
            r.model().holdBurst(GenerateBurst(r.model().settings(), 0));
            const std::string text = r.model().dataSetText();
            const double gapMs = std::max(byteMs, static_cast<double>(drip.ms));
            size_t headerBytes = 0;
            for (int comma = 0; comma < 4; ++comma) headerBytes = text.find(',', headerBytes) + 1;
            const double headerDueMs = static_cast<double>(headerBytes) * gapMs;
            // The last byte is due after the whole text at the unit's pace and every block's
            // request on the line.
            const double dueMs =
                static_cast<double>(text.size()) * gapMs +
                static_cast<double>(SplitIntoBlocks(text).size()) * (51 * byteMs + s.LatencyMs);
            const uint64_t headerBound = DataSetTransfer::TransferBoundMs(4);
            const uint64_t bound = DataSetTransfer::TransferBoundMs(8 * shots + 8);

            const uint64_t start = r.clock.tickMs();
            r.transfer.ReadDataSet();
            const uint64_t took = r.clock.tickMs() - start;

            EXPECT_LE(took, bound);
            if (headerDueMs > static_cast<double>(headerBound)) {
                EXPECT_LE(took, headerBound);
            }
            if (dueMs + marginMs < static_cast<double>(bound)) {
                EXPECT_EQ(r.io.DeviceStatus(), C::Ok);
                EXPECT_EQ(r.burst.BurstShotCount, shots);
                EXPECT_EQ(r.transfer.DataSetText(), text);
            } else if (dueMs > static_cast<double>(bound) + marginMs) {
                EXPECT_EQ(r.io.DeviceStatus(), drip.tooSlow)
                    << DeviceErrorTextOf(r.io.DeviceStatus());
                EXPECT_EQ(r.transfer.TransferFailCode(), C::NoData);
                EXPECT_EQ(r.model().transfersStarted(), 1);  // a failed transfer is not repeated
            } else {
                ADD_FAILURE() << "a case too close to its bound to say how it ends: " << dueMs
                              << " ms against " << bound;
            }
            EXPECT_EQ(r.model().wireToUnit.back(), 'Z');  // the unit is told the transfer is over
        }
    }
}

}  // namespace
}  // namespace tnx
