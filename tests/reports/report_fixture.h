/*
 * Builds one report group whose shot values are set directly rather than computed from timings.
 * shots() or missingShots() fills the record and results, then recomputes the group statistics.
 * env() and group() then hand those members to the drawing code as views, so the fixture must
 * outlive whatever uses them.
 */
#pragma once
// A group made up for the report tests: a record with its shots' computed values set directly, so
// a test says exactly what each cell must show.

#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <string>

#include "compute/group_statistics.h"
#include "core/parameter_table.h"
#include "core/program_settings.h"
#include "core/test_record.h"
#include "core/unit_system.h"
#include "reports/report_input.h"

namespace tnx::test {

struct ReportFixture {
    // Kept on the heap and handed out by reference through group().
    std::unique_ptr<TestRecord> rec = std::make_unique<TestRecord>();
    std::unique_ptr<ShotResults> results = std::make_unique<ShotResults>();
    GroupStats stats;
    ProgramSettings settings;
    ParameterTable table;
    UnitSystem units;
    QImage logo;

    ReportFixture() {
        // These header values are what the report tests look for in the printed text, for example
        // "Lot 7", "M240" and "147.00".
        ClearTestRecord(*rec, 45000.5, "Max Avg Press", "Avg Velocity");
        rec->TestName = "Lot 7";
        rec->GroupNo = 3;
        rec->Operator = "J. Smith";
        rec->TestBay = "Bay 2";
        rec->MuzlToScr1 = 4;
        rec->Scr1ToScr2 = 4;
        rec->MuzlToTrgt = 300;
        rec->TrgtSize = 48;
        rec->TrgtVel = 2500;
        rec->Temp = 59;
        rec->Humid = 50;
        rec->Baro = 29.92;
        rec->Gun.GunName = "M240";
        rec->Gun.RateOfFire = 950;
        rec->Load.LoadName = "M80 Ball";
        rec->Load.BullWgt = 147;
        settings.DateFormat = "M/d/yyyy";
        // The reciprocals are computed before the table is given a pointer to this member.
        units.computeReciprocals();
        table.setUnits(&units);
        logo = QImage(64, 32, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
    }

    // n shots with every value present, shot `omitted` (0 = none) left out.
    void shots(int n, int omitted = 0) {
        rec->ShotCount = static_cast<int16_t>(n);
        for (int i = 1; i <= n; ++i) {
            // Shots are numbered from 1. Shot 2, for example, gets muzzle time 0.063, MuzzleROF
            // 952, Velocity 2752 and TargetTime 0.06312.
            ShotResult& r = (*results)[i];
            r.MuzzleTime = 0.063 * (i - 1);
            // Shot 1 has no earlier shot, so both rates of fire are NoValue.
            r.MuzzleROF = i == 1 ? NoValue : 950 + i % 5;
            r.Velocity = 2750 + i % 7;
            r.TargetTime = 0.063 * (i - 1) + 0.00012;
            r.TargetROF = i == 1 ? NoValue : 948 + i % 3;
            r.Horz = 1.5 * std::sin(i * 1.3);
            r.Vert = 1.5 * std::cos(i * 0.7);
            // Channels 1 to 6 only; for shot 1, channel 1 reads 1.2 + 0.0001 = 1.2001 s.
            for (int ch = 1; ch <= 6; ++ch) rec->time(ch, i) = 0.063 * (i - 1) + 0.0001 * ch + 1.2;
            results->setComputed(i, true);
        }
        // The omit mark is set before the statistics, so the omitted shot is left out of them.
        if (omitted) rec->omit(omitted) = 1;
        ComputeGroupStatistics(*rec, *results, 2, stats);
    }

    // Every value missing, as a group whose unit heard nothing.
    void missingShots(int n) {
        rec->ShotCount = static_cast<int16_t>(n);
        for (int i = 1; i <= n; ++i) {
            (*results)[i] = ShotResult{};
            // -1 marks a channel with no event, set on all eight channels.
            for (int ch = 1; ch <= 8; ++ch) rec->time(ch, i) = -1;
        }
        ComputeGroupStatistics(*rec, *results, 2, stats);
    }

    // The default path is the file name that shows on the report.
    ReportEnvironment env(const std::string& file = "/data/TestData.tnx") const {
        return ReportEnvironment{settings, table, units, file, logo};
    }
    ReportGroup group() const { return ReportGroup{*rec, *results, stats}; }
};

}  // namespace tnx::test
