#pragma once
// A computed group for the display tests and the redraw benchmark: a 36-inch target, screens 2 ft
// apart, standard air, and shots whose microphone times come from the geometry of the shock wave,
// so that the computation places each impact where the fixture put it. Included by relative path
// only, so the benchmark can share it.

#include <cmath>
#include <memory>

#include "../compute/compute_fixture.h"
#include "compute/group_statistics.h"
#include "compute/shot_computation.h"
#include "core/parameter_table.h"
#include "core/program_settings.h"
#include "core/status_codes.h"
#include "core/unit_system.h"
#include "display/display_context.h"

namespace tnx::testing {

struct DisplayWorld {
    TestRecord record{};
    ShotResults results;
    GroupStats stats;
    ProgramSettings settings;
    UnitSystem units;
    ParameterTable parameters;
    StatusCodes status;
    DisplayContext ctx{record, results, stats, settings, units, parameters};

    DisplayWorld() {
        ClearTestRecord(record, 45000.0, "Max Avg Press", "Avg Velocity");
        record.TestName = "Lot 7 acceptance";
        record.GroupNo = 3;
        record.MuzlToScr1 = 10;
        record.Scr1ToScr2 = 2;
        record.MuzlToTrgt = 100;
        record.TrgtSize = 36;
        record.TrgtVel = 2800;
        record.Temp = 59;
        record.Humid = 78;
        record.Baro = 29.53;
        parameters.setUnits(&units);
        parameters.entry(Parameter::Target).DPFormat = 2;
    }

    // Shot n fired at screen-1 time s1 with `velocity` ft/s, crossing the target at (x, y)
    // inches; the microphone times come from the physical geometry of the shock wave.
    void putShot(int n, double s1, double velocity, double x, double y) {
        const double t0 = s1 + (record.MuzlToTrgt - record.MuzlToScr1) / velocity;
        PutShot(record, n, s1, velocity, x, y, t0, GroupSetup::For(record).SpeedOfSound);
    }

    // Shot n without any microphone time: no location, no target values.
    void putSilentShot(int n, double s1, double velocity) {
        record.time(ChScreen1, n) = s1;
        record.time(ChScreen2, n) = s1 + record.Scr1ToScr2 / velocity;
        for (int ch = ChMicA; ch <= ChFirstMic; ++ch) record.time(ch, n) = 0;
        if (record.ShotCount < n) record.ShotCount = static_cast<int16_t>(n);
    }

    // A burst of `count` shots at 600 rounds per minute scattered about (1, -0.5) inches by up to
    // about 4 inches, the same every time.
    void putBurst(int count) {
        for (int n = 1; n <= count; ++n) {
            const double a = n * 2.399963, r = 4.0 * std::sqrt((n % 97) / 97.0);
            putShot(n, 0.1 * n, 2850 + (n * 37) % 100, 1 + r * std::cos(a), -0.5 + r * std::sin(a));
        }
    }

    void compute() {
        ComputeGroupShots(record, GroupSetup::For(record), results, status);
        ComputeGroupStatistics(record, results, ctx.positionDecimals(), stats);
    }
};

inline std::unique_ptr<DisplayWorld> MakeWorld() {
    return std::make_unique<DisplayWorld>();
}

}  // namespace tnx::testing
