/*
 * Checks small shared helpers. Padding and cutting count characters rather than UTF-8 bytes.
 * FileNameForm swaps characters that are unsafe in file names for letters. Dates are numbers of
 * days with the time of day as a fraction. FormatDateTime handles tokens and quoted literals.
 * VirtualClock advances one millisecond per step without real time passing, and ScriptedPrompt
 * records each message and gives its scripted answers in order.
 */
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/date_time.h"
#include "core/prompt.h"
#include "core/text_util.h"
#include "support/scripted_prompt.h"

namespace tnx {
namespace {

TEST(TextUtil, PaddingCuttingAndParts) {
    EXPECT_EQ(PadRight("abc", 5), "abc  ");
    EXPECT_EQ(PadRight("abcdef", 3), "abc");
    EXPECT_EQ(PadLeft("42", 5), "   42");
    // PadLeft cuts text longer than the width from the right end, keeping the first characters.
    EXPECT_EQ(PadLeft("123456", 4), "1234");
    EXPECT_EQ(PadLeft("abc", 256), "abc");
    EXPECT_EQ(PadRight("°C", 3), "°C ");  // a degree sign is one character
    // µ is two bytes in UTF-8 but counts as one character, so two characters are "µS".
    EXPECT_EQ(LeftStr("µSec.", 2), "µS");
    EXPECT_EQ(RightStr("Group 12", 2), "12");
    EXPECT_EQ(BeforeFirst("850 fps", " "), "850");
    EXPECT_EQ(BeforeFirst("none", ","), "none");
    EXPECT_EQ(Trim("\t  name \r\n"), "name");
    EXPECT_TRUE(SameName(" Test A ", "test a"));
    EXPECT_FALSE(SameName("Test A", "Test B"));
}

TEST(TextUtil, FileNameFormReplacesEveryUnsafeCharacter) {
    EXPECT_EQ(FileNameForm("a b.c*d\\e:f?g<h>i/j|k"), "a_bDcAdBeCfQgLhGiSjPk");
    // Parent-folder steps lose every dot and slash, so the result cannot leave the folder it is
    // joined to.
    EXPECT_EQ(FileNameForm("../../etc"), "DDSDDSetc");
}

TEST(DateTime, DecodeRoundsToMillisecondsAndHandlesNegativeValues) {
    // The fraction lies within a millisecond of 1.0, so it rounds to day 1, which is 31 December
    // 1899 at midnight. Day 0 is 30 December.
    DateTimeParts p = DecodeDateTime(0.99999999999);
    EXPECT_EQ(p.year, 1899);
    EXPECT_EQ(p.month, 12);
    EXPECT_EQ(p.day, 31);
    EXPECT_EQ(p.hour, 0);
    // For a negative value the whole part picks the day and the fraction's size gives the time, so
    // -0.25 is 06:00 on 30 December, not 18:00 on the 29th.
    p = DecodeDateTime(-0.25);
    EXPECT_EQ(p.day, 30);
    EXPECT_EQ(p.hour, 6);
    EXPECT_EQ(EncodeDate(2024, 3, 5), 45356.0);
    // Counting from day 0 on 30 December 1899: 31 December is 1, 1 January 1900 is 2, and 2 + 31 +
    // 28 = 61, so February 1900 has no leap day here.
    EXPECT_EQ(EncodeDate(1900, 3, 1), 61.0);
}

TEST(DateTime, FormatTokens) {
    // The 999 ms show in no token and do not round the seconds up from 09.
    DateTime t = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 999);
    EXPECT_EQ(FormatDateTime("yyyymmddhhnnss", t), "20240305070809");
    EXPECT_EQ(FormatDateTime("M/d/yyyy", t), "3/5/2024");
    EXPECT_EQ(FormatDateTime("dd.MM.yyyy", t), "05.03.2024");
    EXPECT_EQ(FormatDateTime("hh\":\"nn", t), "07:08");
    EXPECT_EQ(FormatDateTime("hh:mm", t), "07:08");  // m right after an hour token is minutes
    // h without a leading zero plus am/pm gives a 12-hour clock: 15:04 becomes "3:04 pm".
    EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(15, 4, 0)), "3:04 pm");
    EXPECT_EQ(FormatDateTime("dd mmm yy 'at' hh", t), "05 Mar 24 at 07");
    EXPECT_EQ(IsoDateTime(t), "2024-03-05T07:08:09");
}

TEST(Clock, VirtualClockWaitsWithoutRealTimeAndStopsOnAbort) {
    // The clock starts at tick 1000; the last assertion shows that moment as day 45000.0.
    VirtualClock clock(1000);
    int seen = 0;
    clock.onAdvance([&](uint64_t) { ++seen; });
    // A 15000 ms wait takes 15000 one-millisecond steps, calling the advance handler each time and
    // ending at tick 16000.
    EXPECT_TRUE(clock.wait(15000));
    EXPECT_EQ(clock.tickMs(), 16000u);
    EXPECT_EQ(seen, 15000);
    bool stop = false;
    clock.onAdvance([&](uint64_t t) { stop = t >= 16010; });
    // The abort is seen after the step to 16010, so the wait returns false ten steps in, long
    // before 960000 ms.
    EXPECT_FALSE(clock.wait(960000, [&] { return stop; }));
    EXPECT_EQ(clock.tickMs(), 16010u);
    EXPECT_NEAR(clock.now() - 45000.0, 15010 / 86400000.0, 1e-9);
}

TEST(Prompt, ScriptedPromptRecordsTextsAndAnswersInOrder) {
    ScriptedPrompt p;
    p.answers = {Answer::No};
    EXPECT_EQ(p.message(MessageKind::Confirmation, "Save?\r\nNow", Buttons::YesNo), Answer::No);
    // With the single scripted answer used up, the Abort/Retry message still returns Abort.
    EXPECT_EQ(p.message(MessageKind::Error, "Retry?", Buttons::AbortRetry), Answer::Abort);
    ASSERT_EQ(p.shown.size(), 2u);
    EXPECT_EQ(p.shown[0].text, "Save?\r\nNow");
    EXPECT_EQ(p.lastText(), "Retry?");
}

}  // namespace
}  // namespace tnx
