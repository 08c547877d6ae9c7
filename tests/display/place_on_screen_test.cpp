/*
 * Tests for window placement and path eliding. PlaceOnScreen takes a stored top-left point, a
 * frame size and a desktop rectangle, and returns where the window goes. It centres the frame when
 * both coordinates are -99 and otherwise pulls the frame back onto the desktop.
 * PlaceContentOnScreen does the same for a content position inside frame margins. ElidePath
 * shortens a path to a pixel width while keeping its file name.
 */
#include "display/place_on_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "display/elide_path.h"

namespace tnx {
namespace {

struct PlaceCase {
    const char* name;
    QPoint stored;
    QSize frame;
    QRect desktop;
    QPoint expected;
};

// Worked numbers: centred gives (1280-400)/2 = 440 and (1024-200)/2 = 412; the right edge gives
// 1280-400 = 880; the bottom gives 1024-200 = 824; the offset desktop gives 1280+(800-200)/2 =
// 1580 and 24+(600-100)/2 = 274.
TEST(PlaceOnScreen, CentresNeverPlacedWindowsAndKeepsWindowsOnTheDesktop) {
    const QRect desk(0, 0, 1280, 1024);
    const PlaceCase cases[] = {
        {"never placed: centred", {-99, -99}, {400, 200}, desk, {440, 412}},
        {"inside: unchanged", {100, 50}, {400, 200}, desk, {100, 50}},
        {"beyond the right edge", {1100, 50}, {400, 200}, desk, {880, 50}},
        {"beyond the bottom edge", {100, 900}, {400, 200}, desk, {100, 824}},
        {"left of the desktop", {-30, 50}, {400, 200}, desk, {0, 50}},
        {"only x is -99: not centred", {-99, 10}, {400, 200}, desk, {0, 10}},
        {"larger than the desktop: left edge wins", {10, 10}, {1400, 200}, desk, {0, 10}},
        {"desktop not at the origin",
         {-99, -99},
         {200, 100},
         QRect(1280, 24, 800, 600),
         {1580, 274}},
        {"off a desktop not at the origin",
         {0, 0},
         {200, 100},
         QRect(1280, 24, 800, 600),
         {1280, 24}},
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(PlaceOnScreen(c.stored, c.frame, c.desktop), c.expected) << c.name;
}

// The frame here is 302 by 221. At the bottom, 1024-1-200 = 823. Centred, the frame goes to (489,
// 401), so the content goes to (490, 421).
TEST(PlaceOnScreen, TheContentIsStoredAndRestoredAndTheTitleBarStaysOnTheDesktop) {
    const QRect desk(0, 0, 1280, 1024);
    const QMargins frame(1, 20, 1, 1);  // a 20-pixel title bar
    const QSize content(300, 200);
    struct Case {
        const char* name;
        QPoint stored;
        QPoint expected;
    } cases[] = {
        {"inside: where it was", {100, 600}, {100, 600}},
        {"at the top: the title bar comes down onto the desktop", {100, 0}, {100, 20}},
        {"above the desktop (a stored frame of -20)", {100, -20}, {100, 20}},
        {"at the bottom: the bottom border stays on it", {100, 900}, {100, 823}},
        {"never placed: the whole frame centred", {-99, -99}, {490, 421}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceContentOnScreen(c.stored, content, frame, desk), c.expected) << c.name;

    // Closing stores the content position and opening restores it: no creep from one to the next.
    QPoint at(100, 600);
    // Each result is fed back in as the stored point, so a position already on the desktop must
    // come back unchanged every round.
    for (int round = 0; round < 5; ++round) at = PlaceContentOnScreen(at, content, frame, desk);
    EXPECT_EQ(at, QPoint(100, 600));
}

TEST(ElidePath, KeepsTheFileNameAndAsMuchOfItsFolderAsFits) {
    const QFontMetrics fm(QApplication::font());
    const QString path = QStringLiteral("/mnt/range-share/station 2/tests/TestData.tnx");
    const QString ellipsis(QChar(0x2026));
    // A width equal to the path's own advance leaves it whole.
    EXPECT_EQ(ElidePath(path, fm, fm.horizontalAdvance(path)), path);  // fits: whole
    // Each narrower width must give a leading ellipsis, keep "/TestData.tnx" whole and fit within
    // the width.
    for (int less : {10, 60, 120}) {
        const int width = fm.horizontalAdvance(path) - less;
        const QString shown = ElidePath(path, fm, width);
        EXPECT_TRUE(shown.startsWith(ellipsis)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("/TestData.tnx"))) << shown.toStdString();
        EXPECT_LE(fm.horizontalAdvance(shown), width);
    }
    // A name too long by itself keeps its start and its end.
    const QString shown = ElidePath(path, fm, fm.horizontalAdvance(QStringLiteral("TestDa.tnx")));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Te")) && shown.endsWith(QStringLiteral("nx")))
        << shown.toStdString();
}

}  // namespace
}  // namespace tnx
