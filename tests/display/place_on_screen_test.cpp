#include "display/place_on_screen.h"

#include <gtest/gtest.h>

namespace tnx {
namespace {

struct PlaceCase {
    const char* name;
    QPoint stored;
    QSize frame;
    QRect desktop;
    QPoint expected;
};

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

}  // namespace
}  // namespace tnx
