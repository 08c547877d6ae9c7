// The wire protocol against a scripted double: the exact bytes and driver calls of each exchange,
// the time-outs on the virtual clock, and every device status code the protocol reports.

#include <gtest/gtest.h>

#include <functional>

#include "core/clock.h"
#include "core/prompt.h"
#include "core/status_codes.h"
#include "device/data_set.h"
#include "device/usb_driver.h"
#include "device/usb_unit.h"
#include "support/scripted_backend.h"
#include "support/scripted_prompt.h"

namespace tnx {
namespace {

const std::string kFirst = "D" + std::string(50, 'N');
const std::string kNext(51, 'N');

struct Rig {
    VirtualClock clock;
    ScriptedPrompt prompt;
    ScriptedBackend backend{clock};
    UsbDriver driver{backend, prompt};
    StatusCodes status;
    BurstBuffer burst;
    UsbUnit unit{driver, clock, prompt, status, burst};

    Rig() { backend.answers["E"] = {"ER"}; }

    void openConfigured() {
        ASSERT_TRUE(unit.FindAndOpen());
        ASSERT_TRUE(unit.ConfigureLink());
        backend.calls.clear();
    }
    // The unit answers every data-set request with these blocks, the first in `chunks` reads.
    void serveBlocks(const std::vector<std::string>& blocks, int chunks = 1) {
        std::vector<std::string> parts;
        const size_t step = blocks[0].size() / static_cast<size_t>(chunks) + 1;
        for (size_t p = 0; p < blocks[0].size(); p += step)
            parts.push_back(blocks[0].substr(p, step));
        backend.answers[kFirst] = parts;
        auto next = std::make_shared<size_t>(1);
        backend.onWrite = [this, blocks, next](const std::string& text) {
            if (text == kFirst) *next = 1;
            if (text == kNext && *next < blocks.size())
                backend.incoming.push_back(blocks[(*next)++]);
        };
    }
    size_t countWrites(const std::string& text) const {
        return static_cast<size_t>(std::count(backend.writes.begin(), backend.writes.end(), text));
    }
};

std::vector<std::string> BlocksOf(int shots, const std::string& status = "RM") {
    DataSetContent c;
    c.status = status;
    for (int i = 1; i <= shots; ++i) {
        const auto f = static_cast<uint32_t>(100000 * i);
        c.shots.push_back(
            {f, f - 3000, 0, f - 2900, {f & 0xFFFF, (f + 9) & 0xFFFF, 999999, (f + 30) & 0xFFFF}});
    }
    return SplitIntoBlocks(EncodeDataSet(c));
}

std::string WithBadChecksum(std::string block) {
    const size_t last = block.rfind(',');
    const size_t prev = block.rfind(',', last - 1);
    return block.substr(0, prev + 1) + "1" + block.substr(prev + 1);
}

TEST(Protocol, ConnectFindsConfiguresResetsAndTestsTheUnit) {
    Rig r;
    r.backend.incoming = {"R"};  // the unit's answer after the reset pulse
    const uint64_t t0 = r.clock.tickMs();
    ASSERT_TRUE(r.unit.ConnectUnit());
    EXPECT_EQ(r.unit.DeviceStatus(), DevOk);
    EXPECT_EQ(r.unit.ConnectedSerialNo, "SCRIPT01");
    EXPECT_FALSE(r.driver.ShowDriverErrors);
    const std::vector<std::string> expected = {"count", "serial",   "open",  "baud",   "data",
                                               "flow",  "timeouts", "chars", "setDtr", "clearDtr",
                                               "read",  "read",     "write", "read"};
    EXPECT_EQ(r.backend.calls, expected);
    EXPECT_EQ(r.backend.writes, std::vector<std::string>{"E"});
    EXPECT_EQ(r.backend.baud, 115200u);
    EXPECT_EQ(r.backend.readTimeoutMs, 60u);
    // Four 20 ms pauses and the discarding read's time-out.
    EXPECT_EQ(r.clock.tickMs() - t0, 4 * 20 + 60u);

    // A second connect finds the unit ready and only tests it.
    r.backend.calls.clear();
    ASSERT_TRUE(r.unit.ConnectUnit());
    EXPECT_EQ(r.backend.calls, (std::vector<std::string>{"read", "write", "read"}));
}

TEST(Protocol, KeepingDataConnectsWithoutAReset) {
    Rig r;
    r.unit.KeepDataOnConnect = true;
    ASSERT_TRUE(r.unit.ConnectUnit());
    EXPECT_EQ(std::count(r.backend.calls.begin(), r.backend.calls.end(), "setDtr"), 0);
}

TEST(Protocol, AFailedReadyTestOnAnOpenLinkResetsAndThenStartsAfresh) {
    Rig r;
    r.backend.incoming = {"R"};
    ASSERT_TRUE(r.unit.ConnectUnit());
    r.backend.answers["E"] = {"EX"};
    r.backend.calls.clear();
    EXPECT_FALSE(r.unit.ConnectUnit());
    EXPECT_EQ(r.unit.DeviceStatus(), DevResetTimeout);
    const auto& c = r.backend.calls;
    // reset, then the port cycled and closed, found, opened and reset again
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c[0], "read");
    EXPECT_NE(std::find(c.begin(), c.end(), "cycle"), c.end());
    EXPECT_EQ(std::count(c.begin(), c.end(), "setDtr"), 2);
    EXPECT_FALSE(r.unit.PortOpen && r.unit.UnitReady);
}

TEST(Protocol, ThePreferredUnitIsChosenOrTheOperatorIsAsked) {
    {
        Rig r;
        r.backend.serials = {"AAA111", "BBB222"};
        r.unit.PreferredSerialNo = "BBB222";
        ASSERT_TRUE(r.unit.FindAndOpen());
        EXPECT_EQ(r.unit.ConnectedSerialNo, "BBB222");
        EXPECT_TRUE(r.prompt.shown.empty());
    }
    for (Answer answer : {Answer::Ok, Answer::Cancel}) {
        Rig r;
        r.backend.serials = {"AAA111", "BBB222"};
        r.unit.PreferredSerialNo = "CCC333";
        r.prompt.answers = {answer};
        EXPECT_EQ(r.unit.FindAndOpen(), answer == Answer::Ok);
        ASSERT_EQ(r.prompt.shown.size(), 1u);
        EXPECT_EQ(r.prompt.shown[0].text,
                  "Could not find the preferred Tarnex S/N of CCC333\r\n"
                  "Click OK to use any other Tarnex that's connected.");
        EXPECT_EQ(r.prompt.shown[0].buttons, Buttons::OkCancel);
        EXPECT_EQ(r.unit.ConnectedSerialNo, answer == Answer::Ok ? "AAA111" : "");
        EXPECT_EQ(r.unit.DeviceStatus(), answer == Answer::Ok ? DevOk : DevInvalidSerialNo);
    }
    {  // a preference of fewer than three characters is no preference
        Rig r;
        r.backend.serials = {"AAA111"};
        r.unit.PreferredSerialNo = "XY";
        ASSERT_TRUE(r.unit.FindAndOpen());
        EXPECT_TRUE(r.prompt.shown.empty());
    }
}

TEST(Protocol, ArmSendsTheLetterAndBothOptionBytes) {
    Rig r;
    r.openConfigured();
    r.backend.answers["M"] = {"M"};
    r.backend.answers["\x14"] = {"2", "0"};  // an answer may come in pieces
    r.backend.answers[","] = {"44"};         // option 300 is sent as its low 8 bits, 44
    EXPECT_EQ(r.unit.SendCommand("M", 20, 300), DevOk);
    EXPECT_EQ(r.backend.writes, (std::vector<std::string>{"M", "\x14", ","}));
    EXPECT_EQ(r.backend.calls[0], "purgeTx");
    EXPECT_EQ(r.backend.calls[1], "purgeRx");

    r.backend.answers["\x14"] = {"20R"};
    EXPECT_EQ(r.unit.SendCommand("M", 20, 10), DevNoOptionAck);
    EXPECT_TRUE(r.unit.OptionAnsweredWithR);
}

TEST(Protocol, StopWaitsASecondForItsAnswer) {
    Rig r;
    r.openConfigured();
    r.backend.answers["X"] = {"R"};
    EXPECT_EQ(r.unit.SendCommand("X"), DevOk);
    r.backend.answers.erase("X");
    const uint64_t t0 = r.clock.tickMs();
    EXPECT_EQ(r.unit.SendCommand("X"), DevNoCommandAck);
    // Two pauses and the answer time, read by read (each read waits up to 60 ms).
    EXPECT_GE(r.clock.tickMs() - t0, 40u + 1000u);
    EXPECT_LE(r.clock.tickMs() - t0, 40u + 1000u + 60u);
    r.backend.writes.clear();
    EXPECT_EQ(r.unit.SendCommand(""), DevOk);  // only the purges
    EXPECT_TRUE(r.backend.writes.empty());
}

TEST(Protocol, ResetWaitsFifteenSecondsForAnR) {
    Rig r;
    r.openConfigured();
    r.backend.incoming = {"", "..", "xRx"};
    EXPECT_TRUE(r.unit.ResetUnit());
    EXPECT_EQ(r.backend.calls[0], "setDtr");
    EXPECT_EQ(r.backend.calls[1], "clearDtr");

    const uint64_t t0 = r.clock.tickMs();
    EXPECT_FALSE(r.unit.ResetUnit());
    EXPECT_EQ(r.unit.DeviceStatus(), DevResetTimeout);
    const uint64_t spent = r.clock.tickMs() - t0;
    EXPECT_GE(spent, 15000u + 20u);
    EXPECT_LE(spent, 15000u + 20u + 60u);
}

TEST(Protocol, UserAbortEndsEveryWaitAtOnce) {
    Rig r;
    r.openConfigured();
    r.unit.UserAbort = true;
    const uint64_t t0 = r.clock.tickMs();
    EXPECT_FALSE(r.unit.WaitMs(1000));
    EXPECT_FALSE(r.unit.ResetUnit());
    EXPECT_FALSE(r.unit.ConnectUnit());
    EXPECT_LE(r.clock.tickMs() - t0, 60u);  // at most one read time-out
}

TEST(Protocol, TransferRequestsBlockByBlockAndEndsWithZ) {
    Rig r;
    r.openConfigured();
    const auto blocks = BlocksOf(40);  // 327 fields: a block of 204 commas and a "Z" block
    ASSERT_EQ(blocks.size(), 2u);
    r.serveBlocks(blocks, 3);
    r.unit.ReadDataSet();
    EXPECT_EQ(r.unit.DeviceStatus(), DevOk);
    EXPECT_EQ(r.backend.writes, (std::vector<std::string>{kFirst, kNext, "Z"}));
    EXPECT_TRUE(r.unit.DataSetChecksumOk);
    EXPECT_EQ(r.unit.DataSetFieldTotal, 204);
    EXPECT_EQ(r.unit.DataSetText, blocks[0] + blocks[1]);
    EXPECT_EQ(r.burst.BurstShotCount, 40);
    EXPECT_EQ(r.burst.MicC[40], 0u);  // 999999: no trigger
    EXPECT_EQ(r.unit.FirmwareVersion, "1.2.3");
    EXPECT_EQ(r.backend.readTimeoutMs, 60u);  // back to the short time-out
}

TEST(Protocol, ABadChecksumIsRetriedTwiceWithALongerTimeout) {
    Rig r;
    r.openConfigured();
    r.unit.ReadTimeoutLong = 300;
    r.backend.answers[kFirst] = {WithBadChecksum(BlocksOf(3)[0])};
    std::vector<uint32_t> timeouts;
    r.backend.onWrite = [&](const std::string& t) {
        if (t == kFirst) timeouts.push_back(r.backend.readTimeoutMs);
    };
    r.unit.ReadDataSet();
    EXPECT_EQ(r.unit.DeviceStatus(), DevBadChecksum);
    EXPECT_EQ(r.countWrites(kFirst), 3u);
    EXPECT_EQ(r.countWrites("Z"), 3u);
    EXPECT_EQ(timeouts, (std::vector<uint32_t>{300, 350, 350}));

    // Good on the second transfer: the retry's success is what counts.
    Rig ok;
    ok.openConfigured();
    ok.backend.answers[kFirst] = {WithBadChecksum(BlocksOf(3)[0])};
    ok.backend.onWrite = [&](const std::string& t) {
        if (t == "Z") ok.backend.answers[kFirst] = {BlocksOf(3)[0]};
    };
    ok.unit.ReadDataSet();
    EXPECT_EQ(ok.unit.DeviceStatus(), DevOk);
    EXPECT_EQ(ok.countWrites(kFirst), 2u);
    EXPECT_EQ(ok.burst.BurstShotCount, 3);
}

TEST(Protocol, AFailedTransferIsNotRetried) {
    Rig r;
    r.openConfigured();
    auto blocks = BlocksOf(40);
    blocks[1] = std::string(205, ',');  // a second block with too many commas
    r.serveBlocks(blocks);
    r.unit.ReadDataSet();
    EXPECT_EQ(r.unit.TransferFailCode, DevTooManyFields);
    EXPECT_EQ(r.unit.DeviceStatus(), DevBadChecksum);
    EXPECT_TRUE(r.unit.DataSetFailed);
    EXPECT_EQ(r.countWrites(kFirst), 1u);
    EXPECT_EQ(r.countWrites("Z"), 1u);  // the done mark is sent all the same
}

TEST(Protocol, EmptyReadsAreCountedAndMoreThanTenEndTheTransfer) {
    Rig r;
    r.openConfigured();
    const auto blocks = BlocksOf(40);
    // Ten empty reads in the middle of the first block are waited out.
    r.backend.answers[kFirst] = {blocks[0].substr(0, 50), "", "", "", "", "", "", "", "", "", "",
                                 blocks[0].substr(50)};
    r.backend.answers[kNext] = {blocks[1]};
    r.unit.ReadDataSet();
    EXPECT_EQ(r.unit.DeviceStatus(), DevOk);
    EXPECT_TRUE(r.unit.DataSetSawEmptyRead);

    // Eleven are not.
    Rig s;
    s.openConfigured();
    s.backend.answers[kFirst] = {
        blocks[0].substr(0, 50), "", "", "", "", "", "", "", "", "", "", "", blocks[0].substr(50)};
    s.unit.ReadDataSet();
    EXPECT_EQ(s.unit.TransferFailCode, DevNoData);
    EXPECT_EQ(s.unit.DeviceStatus(), DevTooFewFields);
}

// Every code from 1 to 32 as the protocol reports it. Codes 16 to 22 end a transfer, which the
// done step then reports as 32 or 23; the table shows both.
TEST(Protocol, EveryDeviceStatusCode) {
    using Setup = std::function<void(Rig&)>;
    using Action = std::function<void(Rig&)>;
    auto connect = [](Rig& r) { r.unit.ConnectUnit(); };
    auto reset = [](Rig& r) {
        r.openConfigured();
        r.unit.ResetUnit();
    };
    auto ready = [](Rig& r) {
        r.openConfigured();
        r.unit.ReadyTest();
    };
    auto transfer = [](Rig& r) {
        r.openConfigured();
        r.unit.ReadDataSet();
    };
    auto arm = [](Rig& r) {
        r.openConfigured();
        r.unit.SendCommand("M", 20, 10);
    };
    const auto blocks = BlocksOf(40);
    const struct {
        int code;
        int transferCode;
        Setup setup;
        Action action;
    } cases[] = {
        {1, 0, [](Rig& r) { r.backend.fail("count", DrvIoError); }, connect},
        {2, 0, [](Rig& r) { r.backend.serials.clear(); }, connect},
        {3, 0,
         [](Rig& r) {
             r.unit.PreferredSerialNo = "PREF01";
             r.backend.fail("serial", DrvIoError, -1);
         },
         connect},
        {4, 0, [](Rig& r) { r.backend.fail("open", DrvDeviceNotOpened); }, connect},
        {5, 0, [](Rig& r) { r.backend.fail("baud", DrvInvalidBaudRate); }, connect},
        {6, 0, [](Rig& r) { r.backend.fail("close", DrvIoError); },
         [](Rig& r) {
             r.openConfigured();
             r.unit.CloseUnit(false);
         }},
        {7, 0, [](Rig&) {},
         [](Rig& r) {
             r.openConfigured();
             r.backend.fail("read", DrvIoError, -1);
             r.unit.ResetUnit();
         }},
        {8, 0, [](Rig&) {}, reset},
        {9, 0, [](Rig& r) { r.backend.fail("clearDtr", DrvIoError); }, reset},
        {10, 0, [](Rig& r) { r.backend.fail("setDtr", DrvIoError); }, reset},
        {11, 0,
         [](Rig& r) {
             r.backend.onWrite = [&r](const std::string& t) {
                 if (t == "E") r.backend.fail("read", DrvIoError);
             };
         },
         ready},
        {12, 0, [](Rig& r) { r.backend.writeFailures["E"] = DrvIoError; }, ready},
        {13, 0, [](Rig&) {},
         [](Rig& r) {
             r.openConfigured();
             r.backend.fail("read", DrvIoError);
             r.unit.ReadyTest();
         }},
        {14, 0,
         [](Rig& r) {
             r.unit.PreferredSerialNo = "PREF01";
             r.prompt.answers = {Answer::Cancel};
         },
         connect},
        {15, 0,
         [&](Rig& r) {
             r.serveBlocks(blocks);
             r.backend.writeFailures["Z"] = DrvIoError;
         },
         transfer},
        {32, 16, [](Rig& r) { r.backend.writeFailures[kFirst] = DrvIoError; }, transfer},
        {32, 17, [&](Rig& r) { r.serveBlocks(blocks); },
         [](Rig& r) {
             r.openConfigured();
             r.unit.UserAbort = true;
             r.unit.ReadDataSet();
         }},
        {32, 18,
         [&](Rig& r) {
             r.serveBlocks(blocks);
             r.backend.onWrite = [&r](const std::string& t) {
                 if (t == kFirst) r.backend.fail("read", DrvIoError);
             };
         },
         transfer},
        {23, 19,
         [&](Rig& r) {
             r.serveBlocks(blocks);
             r.backend.writeFailures[kNext] = DrvIoError;
         },
         transfer},
        {23, 20,
         [&](Rig& r) {
             r.serveBlocks(blocks);
             r.backend.shortWrites[kNext] = 50;
         },
         transfer},
        {32, 21, [](Rig& r) { r.backend.answers[kFirst] = {std::string(205, ',')}; }, transfer},
        {23, 22,
         [&](Rig& r) {
             r.serveBlocks({blocks[0], blocks[1].substr(0, 20)});
         },
         transfer},
        {23, 0,
         [&](Rig& r) {
             r.serveBlocks({blocks[0], WithBadChecksum(blocks[1])});
         },
         transfer},
        {24, 0,
         [](Rig& r) {
             r.backend.answers["M"] = {"M"};
             r.backend.writeFailures["\x14"] = DrvIoError;
         },
         arm},
        {25, 0, [](Rig& r) { r.backend.fail("purgeRx", DrvIoError); }, arm},
        {26, 0, [](Rig& r) { r.backend.fail("purgeTx", DrvIoError); }, arm},
        {27, 0, [](Rig& r) { r.backend.writeFailures["M"] = DrvIoError; }, arm},
        {28, 0, [](Rig&) {}, arm},
        {29, 0,
         [](Rig& r) {
             r.backend.answers["M"] = {"M"};
             r.backend.answers["\x14"] = {"21"};
         },
         arm},
        {30, 0, [](Rig& r) { r.backend.answers["E"] = {"EX"}; }, ready},
        {31, 0, [](Rig& r) { r.backend.fail("queue", DrvIoError); },
         [](Rig& r) {
             r.openConfigured();
             EXPECT_FALSE(r.unit.CheckLink());
         }},
        {32, 0, [](Rig& r) { r.backend.answers[kFirst] = {"RM,0,0,5,Z"}; }, transfer},
    };
    std::set<int> reached;
    for (const auto& c : cases) {
        SCOPED_TRACE("case of code " + std::to_string(c.code) + "/" +
                     std::to_string(c.transferCode));
        Rig r;
        c.setup(r);
        c.action(r);
        EXPECT_EQ(r.unit.DeviceStatus(), c.code)
            << "expected " << DeviceErrorTextOf(c.code) << ", got "
            << DeviceErrorTextOf(r.unit.DeviceStatus());
        EXPECT_EQ(r.unit.TransferFailCode, c.transferCode) << "code " << c.code;
        reached.insert(c.code);
        if (c.transferCode) reached.insert(c.transferCode);
    }
    EXPECT_EQ(reached.size(), 32u);
}

}  // namespace
}  // namespace tnx
