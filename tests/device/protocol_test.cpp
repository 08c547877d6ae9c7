// The wire protocol against a scripted double: the exact bytes and driver calls of each exchange,
// the time-outs on the virtual clock, and every device status code the protocol reports.

#include <gtest/gtest.h>

#include <functional>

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

namespace tnx {
namespace {

// Both requests are 51 characters long. kFirst starts a data set and kNext asks for each later
// block.
const std::string kFirst = "D" + std::string(50, 'N');
const std::string kNext(51, 'N');

// The rig's members are built in declaration order, and `link` must come after everything it is
// given. The references below point into `link`.
struct Rig {
    VirtualClock clock;
    ScriptedPrompt prompt;
    ScriptedBackend backend{clock};
    StatusCodes status;
    BurstBuffer burst;
    UnitLink link{backend, clock, prompt, status, burst};
    Driver& driver = link.driver();
    LinkIo& io = link.io();
    UnitConnection& connection = link.connection();
    DataSetTransfer& transfer = link.transfer();

    // This is the ready test: the unit echoes "E" and adds "R".
    Rig() { backend.answers["E"] = {"ER"}; }

    // The recorded calls are cleared so each test sees only the calls of its own exchange.
    void openConfigured() {
        ASSERT_TRUE(connection.FindAndOpen());
        ASSERT_TRUE(connection.ConfigureLink());
        backend.calls.clear();
    }
    // The unit answers every data-set request with these blocks, the first in `chunks` reads.
    void serveBlocks(const std::vector<std::string>& blocks, int chunks = 1) {
        std::vector<std::string> parts;
        // The +1 keeps the number of parts at or below `chunks`. For example, a 1000-character
        // block with chunks 3 gives a step of 334 and parts of 334, 334 and 332.
        const size_t step = blocks[0].size() / static_cast<size_t>(chunks) + 1;
        for (size_t p = 0; p < blocks[0].size(); p += step)
            parts.push_back(blocks[0].substr(p, step));
        backend.answers[kFirst] = parts;
        // The counter is shared so it outlives each copy of the lambda that the backend stores.
        auto next = std::make_shared<size_t>(1);
        backend.onWrite = [this, blocks, next](const std::string& text) {
            if (text == kFirst) *next = 1;
            if (text == kNext && *next < blocks.size())
                backend.incoming.push_back(blocks[(*next)++]);
        };
    }
    // This counts exact whole writes, so it tells how many times a request was sent.
    size_t countWrites(const std::string& text) const {
        return static_cast<size_t>(std::count(backend.writes.begin(), backend.writes.end(), text));
    }
};

// Shot i has its first microphone at 100000*i and screens 3000 and 2900 counts before it. Its
// microphone C is 999999, which decodes to silent.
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

// The second-to-last comma opens the checksum field, which sits just before the done mark. Putting
// a "1" in front of it changes the field's value. Only a block that ends with "Z" carries that
// field.
std::string WithBadChecksum(std::string block) {
    const size_t last = block.rfind(',');
    const size_t prev = block.rfind(',', last - 1);
    return block.substr(0, prev + 1) + "1" + block.substr(prev + 1);
}

TEST(Protocol, ConnectFindsConfiguresResetsAndTestsTheUnit) {
    Rig r;
    // This "R" is read by the wait that follows the reset pulse.
    r.backend.incoming = {"R"};  // the unit's answer after the reset pulse
    const uint64_t t0 = r.clock.tickMs();
    ASSERT_TRUE(r.connection.ConnectUnit());
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::Ok);
    EXPECT_EQ(r.connection.ConnectedSerialNo(), "SCRIPT01");
    // Connecting silences driver error messages, so later failures are reported only through the
    // device status codes.
    EXPECT_FALSE(r.driver.ShowDriverErrors());
    // The order is: find, open, configure, reset pulse (set then clear DTR), read the "R", then
    // the ready test with its discarding read, the "E" write and the read of the answer.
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
    ASSERT_TRUE(r.connection.ConnectUnit());
    // With the unit already ready, only the ready test runs: a discarding read, "E" and its
    // answer.
    EXPECT_EQ(r.backend.calls, (std::vector<std::string>{"read", "write", "read"}));
}

TEST(Protocol, KeepingDataConnectsWithoutAReset) {
    Rig r;
    r.connection.setKeepDataOnConnect(true);
    ASSERT_TRUE(r.connection.ConnectUnit());
    // No reset pulse is sent, so data held by the unit is kept.
    EXPECT_EQ(std::count(r.backend.calls.begin(), r.backend.calls.end(), "setDtr"), 0);
}

TEST(Protocol, AFailedReadyTestOnAnOpenLinkResetsAndThenStartsAfresh) {
    Rig r;
    r.backend.incoming = {"R"};
    ASSERT_TRUE(r.connection.ConnectUnit());
    // From here the ready test gets "EX" instead of "ER" and fails.
    r.backend.answers["E"] = {"EX"};
    r.backend.calls.clear();
    EXPECT_FALSE(r.connection.ConnectUnit());
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::ResetTimeout);
    const auto& c = r.backend.calls;
    // reset, then the port cycled and closed, found, opened and reset again
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c[0], "read");
    EXPECT_NE(std::find(c.begin(), c.end(), "cycle"), c.end());
    // There are two reset pulses. The second reset waits in vain, because no "R" is queued, which
    // ends the connect with ResetTimeout.
    EXPECT_EQ(std::count(c.begin(), c.end(), "setDtr"), 2);
    EXPECT_FALSE(r.connection.PortOpen() && r.connection.UnitReady());
}

// A preferred serial number that is found opens silently. If it is missing, the operator is asked:
// OK opens the first listed unit, while Cancel opens nothing and reports InvalidSerialNo.
TEST(Protocol, ThePreferredUnitIsChosenOrTheOperatorIsAsked) {
    {
        Rig r;
        r.backend.serials = {"AAA111", "BBB222"};
        r.connection.setPreferredSerialNo("BBB222");
        ASSERT_TRUE(r.connection.FindAndOpen());
        EXPECT_EQ(r.connection.ConnectedSerialNo(), "BBB222");
        EXPECT_TRUE(r.prompt.shown.empty());
    }
    for (Answer answer : {Answer::Ok, Answer::Cancel}) {
        Rig r;
        r.backend.serials = {"AAA111", "BBB222"};
        r.connection.setPreferredSerialNo("CCC333");
        r.prompt.answers = {answer};
        EXPECT_EQ(r.connection.FindAndOpen(), answer == Answer::Ok);
        ASSERT_EQ(r.prompt.shown.size(), 1u);
        EXPECT_EQ(r.prompt.shown[0].text,
                  "Could not find the preferred Tarnex S/N of CCC333\r\n"
                  "Click OK to use any other Tarnex that's connected.");
        EXPECT_EQ(r.prompt.shown[0].buttons, Buttons::OkCancel);
        EXPECT_EQ(r.connection.ConnectedSerialNo(), answer == Answer::Ok ? "AAA111" : "");
        EXPECT_EQ(r.io.DeviceStatus(),
                  answer == Answer::Ok ? DeviceStatusCode::Ok : DeviceStatusCode::InvalidSerialNo);
    }
    {  // a preference of fewer than three characters is no preference
        Rig r;
        r.backend.serials = {"AAA111"};
        r.connection.setPreferredSerialNo("XY");
        ASSERT_TRUE(r.connection.FindAndOpen());
        EXPECT_TRUE(r.prompt.shown.empty());
    }
}

// Each option goes as a single byte and is answered by its decimal value as text. 20 goes as
// "\x14" and is answered "20". Both purges run before the command letter is written.
TEST(Protocol, ArmSendsTheLetterAndBothOptionBytes) {
    Rig r;
    r.openConfigured();
    r.backend.answers["M"] = {"M"};
    r.backend.answers["\x14"] = {"2", "0"};  // an answer may come in pieces
    r.backend.answers[","] = {"44"};         // option 300 is sent as its low 8 bits, 44
    EXPECT_EQ(r.connection.SendCommand("M", 20, 300), DeviceStatusCode::Ok);
    EXPECT_EQ(r.backend.writes, (std::vector<std::string>{"M", "\x14", ","}));
    EXPECT_EQ(r.backend.calls[0], "purgeTx");
    EXPECT_EQ(r.backend.calls[1], "purgeRx");

    // "20R" does not count as the acknowledgement, and the trailing R is remembered for the
    // caller.
    r.backend.answers["\x14"] = {"20R"};
    EXPECT_EQ(r.connection.SendCommand("M", 20, 10), DeviceStatusCode::NoOptionAck);
    EXPECT_TRUE(r.connection.OptionAnsweredWithR());
}

TEST(Protocol, StopWaitsASecondForItsAnswer) {
    Rig r;
    r.openConfigured();
    // The stop letter "X" is acknowledged with "R".
    r.backend.answers["X"] = {"R"};
    EXPECT_EQ(r.connection.SendCommand("X"), DeviceStatusCode::Ok);
    r.backend.answers.erase("X");
    const uint64_t t0 = r.clock.tickMs();
    // Without an answer, the command waits about one second and gives NoCommandAck.
    EXPECT_EQ(r.connection.SendCommand("X"), DeviceStatusCode::NoCommandAck);
    // Two pauses and the answer time, read by read (each read waits up to 60 ms).
    EXPECT_GE(r.clock.tickMs() - t0, 40u + 1000u);
    EXPECT_LE(r.clock.tickMs() - t0, 40u + 1000u + 60u);
    r.backend.writes.clear();
    // An empty command writes nothing but still purges.
    EXPECT_EQ(r.connection.SendCommand(""), DeviceStatusCode::Ok);  // only the purges
    EXPECT_TRUE(r.backend.writes.empty());
}

TEST(Protocol, ResetWaitsFifteenSecondsForAnR) {
    Rig r;
    r.openConfigured();
    // The first read is empty, the second has no R, and an R anywhere in the third read ends the
    // wait.
    r.backend.incoming = {"", "..", "xRx"};
    EXPECT_TRUE(r.connection.ResetUnit());
    EXPECT_EQ(r.backend.calls[0], "setDtr");
    EXPECT_EQ(r.backend.calls[1], "clearDtr");

    const uint64_t t0 = r.clock.tickMs();
    EXPECT_FALSE(r.connection.ResetUnit());
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::ResetTimeout);
    const uint64_t spent = r.clock.tickMs() - t0;
    // With nothing arriving, the wait lasts 15 s plus one 20 ms pause. It may overrun by at most
    // one 60 ms read.
    EXPECT_GE(spent, 15000u + 20u);
    EXPECT_LE(spent, 15000u + 20u + 60u);
}

TEST(Protocol, UserAbortEndsEveryWaitAtOnce) {
    Rig r;
    r.openConfigured();
    // Once an abort has been requested, every later wait ends at once and each operation reports
    // failure.
    r.io.requestAbort();
    const uint64_t t0 = r.clock.tickMs();
    EXPECT_FALSE(r.io.WaitMs(1000));
    EXPECT_FALSE(r.connection.ResetUnit());
    EXPECT_FALSE(r.connection.ConnectUnit());
    EXPECT_LE(r.clock.tickMs() - t0, 60u);  // at most one read time-out
}

TEST(Protocol, TransferRequestsBlockByBlockAndEndsWithZ) {
    Rig r;
    r.openConfigured();
    // This gives 327 commas, split as 204 + 123.
    const auto blocks = BlocksOf(40);  // 327 fields: a block of 204 commas and a "Z" block
    ASSERT_EQ(blocks.size(), 2u);
    r.serveBlocks(blocks, 3);
    r.transfer.ReadDataSet();
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::Ok);
    // Each block is asked for with one request, and the transfer ends by writing the "Z" done
    // mark.
    EXPECT_EQ(r.backend.writes, (std::vector<std::string>{kFirst, kNext, "Z"}));
    EXPECT_TRUE(r.transfer.DataSetChecksumOk());
    EXPECT_EQ(r.transfer.DataSetFieldTotal(), 204);
    EXPECT_EQ(r.transfer.DataSetText(), blocks[0] + blocks[1]);
    EXPECT_EQ(r.burst.BurstShotCount, 40);
    EXPECT_EQ(r.burst.MicC[40], 0u);  // 999999: no trigger
    EXPECT_EQ(r.transfer.FirmwareVersion(), "1.2.3");
    EXPECT_EQ(r.backend.readTimeoutMs, 60u);  // back to the short time-out
}

// A bad checksum gives three transfers in all, each closed with "Z". The two retries run with a
// read time-out 50 ms longer than the first.
TEST(Protocol, ABadChecksumIsRetriedTwiceWithALongerTimeout) {
    Rig r;
    r.openConfigured();
    // Only the long time-out is raised, to 300 ms. The short one keeps its current value.
    r.io.setReadTimeouts(300, r.io.ReadTimeoutShort());
    r.backend.answers[kFirst] = {WithBadChecksum(BlocksOf(3)[0])};
    std::vector<uint32_t> timeouts;
    r.backend.onWrite = [&](const std::string& t) {
        if (t == kFirst) timeouts.push_back(r.backend.readTimeoutMs);
    };
    r.transfer.ReadDataSet();
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::BadChecksum);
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
    ok.transfer.ReadDataSet();
    EXPECT_EQ(ok.io.DeviceStatus(), DeviceStatusCode::Ok);
    EXPECT_EQ(ok.countWrites(kFirst), 2u);
    EXPECT_EQ(ok.burst.BurstShotCount, 3);
}

TEST(Protocol, AFailedTransferIsNotRetried) {
    Rig r;
    r.openConfigured();
    auto blocks = BlocksOf(40);
    // 205 commas are one more than a block may hold.
    blocks[1] = std::string(205, ',');  // a second block with too many commas
    r.serveBlocks(blocks);
    r.transfer.ReadDataSet();
    EXPECT_EQ(r.transfer.TransferFailCode(), DeviceStatusCode::TooManyFields);
    // The transfer's own failure is TooManyFields, but the done step reports the device status as
    // BadChecksum.
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::BadChecksum);
    EXPECT_TRUE(r.transfer.DataSetFailed());
    EXPECT_EQ(r.countWrites(kFirst), 1u);
    EXPECT_EQ(r.countWrites("Z"), 1u);  // the done mark is sent all the same
}

// Up to ten empty reads in a row are waited out, and the transfer remembers that it saw one. An
// eleventh ends the transfer with NoData, which is reported as TooFewFields.
TEST(Protocol, EmptyReadsAreCountedAndMoreThanTenEndTheTransfer) {
    Rig r;
    r.openConfigured();
    const auto blocks = BlocksOf(40);
    // Ten empty reads in the middle of the first block are waited out.
    r.backend.answers[kFirst] = {blocks[0].substr(0, 50), "", "", "", "", "", "", "", "", "", "",
                                 blocks[0].substr(50)};
    // The rest of the set is served for the single kNext request.
    r.backend.answers[kNext] = {blocks[1]};
    r.transfer.ReadDataSet();
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::Ok);
    EXPECT_TRUE(r.transfer.DataSetSawEmptyRead());

    // Eleven are not.
    Rig s;
    s.openConfigured();
    s.backend.answers[kFirst] = {
        blocks[0].substr(0, 50), "", "", "", "", "", "", "", "", "", "", "", blocks[0].substr(50)};
    s.transfer.ReadDataSet();
    EXPECT_EQ(s.transfer.TransferFailCode(), DeviceStatusCode::NoData);
    EXPECT_EQ(s.io.DeviceStatus(), DeviceStatusCode::TooFewFields);
}

TEST(Protocol, NoReadOutlastsTheTransferBound) {
    // At the longest read time-out ten empty reads take 20 s. The bound is checked before every
    // read and the last read is cut to what is left of it, so a silent unit ends at the header's
    // bound, reported by what arrived (nothing: too few fields).
    Rig r;
    // The long read time-out of 2000 ms is set before opening, so the transfer uses it.
    r.io.setReadTimeouts(2000, 60);
    r.openConfigured();
    const uint64_t start = r.clock.tickMs();
    r.transfer.ReadDataSet();
    // The transfer takes exactly the bound given for 4 and not a tick more, because the last read
    // was cut short.
    EXPECT_EQ(r.clock.tickMs() - start, DataSetTransfer::TransferBoundMs(4));
    EXPECT_EQ(r.transfer.TransferFailCode(), DeviceStatusCode::NoData);
    EXPECT_EQ(r.io.DeviceStatus(), DeviceStatusCode::TooFewFields);
}

// Every code from 1 to 32 as the protocol reports it. Codes 16 to 22 end a transfer, which the
// done step then reports as 32 or 23, except a unit still sending when the transfer's time bound
// ran out, which stays 22; the table shows both.
TEST(Protocol, EveryDeviceStatusCode) {
    using Setup = std::function<void(Rig&)>;
    using Action = std::function<void(Rig&)>;
    // Each action is the exchange under test. Results are read afterwards from the device status
    // and the transfer's fail code.
    auto connect = [](Rig& r) { r.connection.ConnectUnit(); };
    auto reset = [](Rig& r) {
        r.openConfigured();
        r.connection.ResetUnit();
    };
    auto ready = [](Rig& r) {
        r.openConfigured();
        r.connection.ReadyTest();
    };
    auto transfer = [](Rig& r) {
        r.openConfigured();
        r.transfer.ReadDataSet();
    };
    auto arm = [](Rig& r) {
        r.openConfigured();
        r.connection.SendCommand("M", 20, 10);
    };
    // These 40 shots make two blocks, so a case can break the first request, the next request or
    // the second block.
    const auto blocks = BlocksOf(40);
    using C = DeviceStatusCode;
    // `code` is the final device status and `transferCode` is the transfer's own failure code,
    // with Ok when no transfer failed.
    const struct {
        DeviceStatusCode code;
        DeviceStatusCode transferCode;
        Setup setup;
        Action action;
    } cases[] = {
        {C::LookingError, C::Ok, [](Rig& r) { r.backend.fail("count", DrvIoError); }, connect},
        {C::NoHardware, C::Ok, [](Rig& r) { r.backend.serials.clear(); }, connect},
        {C::FindError, C::Ok,
         [](Rig& r) {
             r.connection.setPreferredSerialNo("PREF01");
             // The serial-number read fails while a preference is set, which gives FindError.
             r.backend.fail("serial", DrvIoError, -1);
         },
         connect},
        {C::OpenError, C::Ok, [](Rig& r) { r.backend.fail("open", DrvDeviceNotOpened); }, connect},
        {C::ConfigureError, C::Ok, [](Rig& r) { r.backend.fail("baud", DrvInvalidBaudRate); },
         connect},
        {C::CloseError, C::Ok, [](Rig& r) { r.backend.fail("close", DrvIoError); },
         [](Rig& r) {
             r.openConfigured();
             r.connection.CloseUnit(false);
         }},
        {C::ResetReadError, C::Ok, [](Rig&) {},
         [](Rig& r) {
             r.openConfigured();
             // The read fails only after the link is configured, so it hits the wait for the
             // reset's "R".
             r.backend.fail("read", DrvIoError, -1);
             r.connection.ResetUnit();
         }},
        {C::ResetTimeout, C::Ok, [](Rig&) {}, reset},
        {C::ClearResetError, C::Ok, [](Rig& r) { r.backend.fail("clearDtr", DrvIoError); }, reset},
        {C::SetResetError, C::Ok, [](Rig& r) { r.backend.fail("setDtr", DrvIoError); }, reset},
        {C::ReadError, C::Ok,
         [](Rig& r) {
             // The read fails only after "E" is written, so the ready test's discarding read
             // passes and the read of its answer fails (ReadError). Failing before "E", as in the
             // next case but one, gives ReadyReadError.
             r.backend.onWrite = [&r](const std::string& t) {
                 if (t == "E") r.backend.fail("read", DrvIoError);
             };
         },
         ready},
        {C::ReadyWriteError, C::Ok, [](Rig& r) { r.backend.writeFailures["E"] = DrvIoError; },
         ready},
        {C::ReadyReadError, C::Ok, [](Rig&) {},
         [](Rig& r) {
             r.openConfigured();
             r.backend.fail("read", DrvIoError);
             r.connection.ReadyTest();
         }},
        {C::InvalidSerialNo, C::Ok,
         [](Rig& r) {
             r.connection.setPreferredSerialNo("PREF01");
             // Cancel refuses the other unit, so nothing is opened.
             r.prompt.answers = {Answer::Cancel};
         },
         connect},
        {C::DoneCharError, C::Ok,
         [&](Rig& r) {
             r.serveBlocks(blocks);
             // The whole set arrives; only the closing "Z" fails.
             r.backend.writeFailures["Z"] = DrvIoError;
         },
         transfer},
        {C::TooFewFields, C::FirstRequestError,
         [](Rig& r) { r.backend.writeFailures[kFirst] = DrvIoError; }, transfer},
        {C::TooFewFields, C::UserAborted, [&](Rig& r) { r.serveBlocks(blocks); },
         [](Rig& r) {
             r.openConfigured();
             // The abort is requested before the transfer starts, so the transfer stops at its
             // first wait.
             r.io.requestAbort();
             r.transfer.ReadDataSet();
         }},
        {C::TooFewFields, C::DataSetReadError,
         [&](Rig& r) {
             r.serveBlocks(blocks);
             r.backend.onWrite = [&r](const std::string& t) {
                 // The read fails as soon as the first request is out.
                 if (t == kFirst) r.backend.fail("read", DrvIoError);
             };
         },
         transfer},
        {C::BadChecksum, C::NextRequestError,
         [&](Rig& r) {
             r.serveBlocks(blocks);
             // The first block arrives, but the request for the second one fails.
             r.backend.writeFailures[kNext] = DrvIoError;
         },
         transfer},
        {C::BadChecksum, C::RequestCountError,
         [&](Rig& r) {
             r.serveBlocks(blocks);
             // Only 50 of the 51 request characters go out.
             r.backend.shortWrites[kNext] = 50;
         },
         transfer},
        {C::TooFewFields, C::TooManyFields,
         [](Rig& r) { r.backend.answers[kFirst] = {std::string(205, ',')}; }, transfer},
        {C::BadChecksum, C::NoData,
         [&](Rig& r) {
             // The second block is cut to 20 characters and never reaches its "Z".
             r.serveBlocks({blocks[0], blocks[1].substr(0, 20)});
         },
         transfer},
        // A byte a second: the header never comes in within its own bound, and the unit, heard
        // all the while, is reported as too slow rather than by what little arrived.
        {C::NoData, C::NoData,
         [](Rig& r) {
             // One "R" arrives each full second of virtual time, so the unit is heard throughout
             // but the header never completes.
             r.clock.onAdvance([&r](uint64_t tick) {
                 if (tick % 1000 == 0) r.backend.incoming.push_back("R");
             });
         },
         transfer},
        {C::BadChecksum, C::Ok,
         [&](Rig& r) {
             // The set arrives whole, but the checksum in its last block is wrong.
             r.serveBlocks({blocks[0], WithBadChecksum(blocks[1])});
         },
         transfer},
        {C::WriteCharError, C::Ok,
         [](Rig& r) {
             r.backend.answers["M"] = {"M"};
             // The letter is acknowledged, but writing the first option byte fails.
             r.backend.writeFailures["\x14"] = DrvIoError;
         },
         arm},
        {C::PurgeInError, C::Ok, [](Rig& r) { r.backend.fail("purgeRx", DrvIoError); }, arm},
        {C::PurgeOutError, C::Ok, [](Rig& r) { r.backend.fail("purgeTx", DrvIoError); }, arm},
        {C::WriteStringError, C::Ok, [](Rig& r) { r.backend.writeFailures["M"] = DrvIoError; },
         arm},
        {C::NoCommandAck, C::Ok, [](Rig&) {}, arm},
        {C::NoOptionAck, C::Ok,
         [](Rig& r) {
             r.backend.answers["M"] = {"M"};
             // The option 20 is answered "21", which is not its decimal echo.
             r.backend.answers["\x14"] = {"21"};
         },
         arm},
        {C::NotResponding, C::Ok, [](Rig& r) { r.backend.answers["E"] = {"EX"}; }, ready},
        {C::StatusReadError, C::Ok, [](Rig& r) { r.backend.fail("queue", DrvIoError); },
         [](Rig& r) {
             r.openConfigured();
             // The queue-status call fails, so the link watch reports StatusReadError.
             EXPECT_FALSE(r.connection.CheckLink());
         }},
        {C::TooFewFields, C::Ok, [](Rig& r) { r.backend.answers[kFirst] = {"RM,0,0,5,Z"}; },
         transfer},
    };
    std::set<DeviceStatusCode> reached;
    for (const auto& c : cases) {
        SCOPED_TRACE("case of code " + std::to_string(CodeNumber(c.code)) + "/" +
                     std::to_string(CodeNumber(c.transferCode)));
        Rig r;
        c.setup(r);
        c.action(r);
        EXPECT_EQ(r.io.DeviceStatus(), c.code)
            << "expected " << DeviceErrorTextOf(c.code) << ", got "
            << DeviceErrorTextOf(r.io.DeviceStatus());
        EXPECT_EQ(r.transfer.TransferFailCode(), c.transferCode) << "code " << c.code;
        // Both codes of each case are collected. Reaching 32 distinct codes shows that every code
        // from 1 to 32 occurs in the table.
        reached.insert(c.code);
        if (c.transferCode != C::Ok) reached.insert(c.transferCode);
    }
    EXPECT_EQ(reached.size(), 32u);
}

}  // namespace
}  // namespace tnx
