#!/usr/bin/env python3
"""Lays out group.tnx, the stored group of the `tarnx-cli show` tests, byte by byte from the
record layout, independently of the program's own record and computation code.

Test "Lot 7": the template (group 0, no shots) and group 1, eight shots of a 3000 ft/s bullet
fired 0.1 s apart at a 36-inch target 100 ft away, in the reference air (59 °F, 78 %, 29.53 in Hg,
where sound travels at 1120.27 ft/s), expected velocity at the target 2800 ft/s. Every time is
counted in the unit's 32/33 µs ticks, as the unit reports it. Microphone times come from the
Mach cone of a bullet flying square to the target.

    shot 1, 2, 3   clean, located
    shot 4         microphone B silent: located from the other three (kind 23)
    shot 5         crossing at (30, 0), beyond the frame: outside (kind 15)
    shot 6         microphones A and C silent: no location, timed by the first microphone
    shot 7         omitted by the operator
    shot 8         screen 2 at the same count as screen 1: no velocity (kind 11)

    python3 tests/data/compute/make_group.py
"""
import math
import os
import struct

SIZE = 40534
TICK = 0.969696969697 / 1000000
C, V, L = 1120.27, 2800.0, 36.0


def short_string(text, n):
    b = text.encode("cp1252")
    return bytes([len(b)]) + b + b" " * (n - len(b))


def counted(t):
    return math.floor(t / TICK) * TICK


def record(group, shots):
    r = bytearray(SIZE)
    r[0:11] = short_string("TestTNXB10", 10)
    r[12:43] = short_string("Lot 7", 30)
    struct.pack_into("<h", r, 43, group)
    for offset, value in [(87, 10.0), (95, 2.0), (103, 100.0), (111, L), (119, V), (127, 59.0),
                          (135, 78.0), (143, 0.0), (151, 29.53), (159, 45000.5)]:
        struct.pack_into("<d", r, offset, value)
    struct.pack_into("<h", r, 167, len(shots))
    r[462 + 2] = r[462 + 4] = 1
    for i in (12, 14, 18, 19, 20):
        r[472 + i] = 1

    def put(channel, shot, value):
        struct.pack_into("<d", r, 14469 + 3208 * (channel - 1) + 8 * (shot - 1), value)

    h = L / 2
    corners = [(-h, h), (-h, -h), (h, -h), (h, h)]  # A, B, C, D
    cos_mach = C / V
    for n, shot in enumerate(shots, 1):
        s1 = 0.25 + 0.1 * (n - 1)
        put(1, n, counted(s1))
        put(2, n, counted(s1) if shot.get("same_screens") else counted(s1 + 2.0 / 3000))
        crossing = s1 + 95.0 / 2900  # 95 ft from screen 1 at the mean velocity
        x, y = shot["at"]
        first = 0.0
        for k, (mx, my) in enumerate(corners):
            if "ABCD"[k] in shot.get("silent", ""):
                continue
            rf = math.hypot(x - mx, y - my) / 12
            s = rf * cos_mach / math.sqrt(1 - cos_mach ** 2)  # emission point upstream, ft
            t = counted(crossing - s / V + math.sqrt(s * s + rf * rf) / C)
            put(3 + k, n, t)
            first = t if first == 0.0 else min(first, t)
        put(7, n, first)
        if shot.get("omit"):
            r[1236 + n - 1] = 1
    return bytes(r)


shots = [
    {"at": (1.5, -2.25)},
    {"at": (-3.0, 4.0)},
    {"at": (0.5, 0.75)},
    {"at": (2.0, 1.0), "silent": "B"},
    {"at": (30.0, 0.0)},
    {"at": (0.0, 0.0), "silent": "AC"},
    {"at": (9.0, 9.0), "omit": True},
    {"at": (-1.0, -1.0), "same_screens": True},
]
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "group.tnx"), "wb") as f:
    f.write(record(0, []))
    f.write(record(1, shots))
