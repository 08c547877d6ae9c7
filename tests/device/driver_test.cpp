// The driver layer: failure messages, ShowDriverErrors and the fixed buffers.

#include "device/driver.h"

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/prompt.h"
#include "support/scripted_backend.h"
#include "support/scripted_prompt.h"

namespace tnx {
namespace {

// The text is the call name, " - " and a phrase for statuses 1 to 6, with the dots exactly as
// listed. Any other status, such as 7 or 18, gives only the call name.
TEST(Driver, FailureTextNamesTheCallAndTheStatus) {
    const struct {
        int status;
        const char* text;
    } cases[] = {
        {1, "FT_Read - Invalid Handle..."},
        {2, "FT_Read - Device Not Found...."},
        {3, "FT_Read - Device Not Opened..."},
        {4, "FT_Read - General IO Error..."},
        {5, "FT_Read - Insufficient Resources..."},
        {6, "FT_Read - Invalid Parameter ..."},
        {7, "FT_Read"},
        {18, "FT_Read"},
    };
    for (const auto& c : cases) EXPECT_EQ(Driver::FailureText("FT_Read", c.status), c.text);
}

// A failing call always returns its status. ShowDriverErrors only decides whether an Error message
// with an OK button is also shown.
TEST(Driver, FailuresAreShownUntilTheSearchSilencesThem) {
    VirtualClock clock;
    ScriptedPrompt prompt;
    ScriptedBackend backend(clock);
    Driver driver(backend, prompt);

    backend.fail("purgeTx", DrvIoError, -1);
    EXPECT_EQ(driver.PurgeTx(), DrvIoError);
    ASSERT_EQ(prompt.shown.size(), 1u);
    // The shown text comes from FailureText, here with "FT_Purge TX" as the call name.
    EXPECT_EQ(prompt.shown[0].text, "FT_Purge TX - General IO Error...");
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(prompt.shown[0].buttons, Buttons::Ok);

    EXPECT_EQ(driver.PurgeRx(), DrvOk);  // success shows nothing
    // After this, failures are only returned, as the next purge shows.
    driver.setShowDriverErrors(false);
    EXPECT_EQ(driver.PurgeTx(), DrvIoError);  // still returned, no longer shown
    EXPECT_EQ(prompt.shown.size(), 1u);
}

TEST(Driver, SerialNumbersPassThroughA49CharacterBuffer) {
    // Serial numbers pass through a 49-character buffer: longer text is cut to 49 characters, and
    // an embedded NUL ends the text early.
    EXPECT_EQ(Driver::SerialBufferText(std::string(60, 'S')), std::string(49, 'S'));
    EXPECT_EQ(Driver::SerialBufferText(std::string("AB\0CD", 5)), "AB");

    VirtualClock clock;
    ScriptedPrompt prompt;
    ScriptedBackend backend(clock);
    backend.serials = {std::string(49, 'S')};
    Driver driver(backend, prompt);
    // The 60-character request is cut to 49 characters and so matches the listed 49-character
    // serial.
    EXPECT_EQ(driver.Open_USB_Device_By_Serial_Number(std::string(60, 'S')), DrvOk);
    EXPECT_TRUE(driver.DeviceOpen());
}

// A machine without a device is not a failure: the count is 0 with status Ok.
TEST(Driver, NoDeviceCountsZeroWithStatusOk) {
    VirtualClock clock;
    ScriptedPrompt prompt;
    ScriptedBackend backend(clock);
    Driver driver(backend, prompt);
    ASSERT_EQ(driver.GetFTDeviceCount(), DrvOk);
    // The scripted backend starts with at least one serial number listed.
    ASSERT_GT(driver.DeviceCount(), 0u);
    backend.serials.clear();
    EXPECT_EQ(driver.GetFTDeviceCount(), DrvOk);
    EXPECT_EQ(driver.DeviceCount(), 0u);
}

// Text longer than kBufferSize is refused as a whole: 0 is written, the status is not Ok, and the
// backend receives nothing. Text of exactly kBufferSize is sent in full.
TEST(Driver, TextLongerThanTheTransmitBufferIsNotSent) {
    VirtualClock clock;
    ScriptedPrompt prompt;
    ScriptedBackend backend(clock);
    Driver driver(backend, prompt);
    driver.setShowDriverErrors(false);
    EXPECT_EQ(driver.Write(std::string(Driver::kBufferSize + 1, 'N')), 0u);
    EXPECT_NE(driver.LastIoStatus(), DrvOk);
    EXPECT_TRUE(backend.writes.empty());
    EXPECT_EQ(driver.Write(std::string(Driver::kBufferSize, 'N')), Driver::kBufferSize);
    EXPECT_EQ(driver.LastIoStatus(), DrvOk);
}

}  // namespace
}  // namespace tnx
