/*
 * Builds one fixed four-shot group for the export tests: a TestRecord filled field by field, with
 * ShotResults and GroupStats set by hand instead of computed. Tests may change `rec`, `units` or
 * `settings` after construction and before calling `inputs()`, which bundles the current state
 * with a fixed source path and an export kind. `writeAndRead()` writes that bundle as an .xls into
 * the scratch folder and reads it back with xlrd.
 */
#pragma once
// The group the export tests write: four shots with results and statistics set directly, so the
// expected cells and fields are plain to see.

#include <gtest/gtest.h>

#include <memory>

#include "compute/group_statistics.h"
#include "compute/shot_results.h"
#include "core/measure_flags.h"
#include "core/parameter_table.h"
#include "core/program_settings.h"
#include "core/test_record.h"
#include "core/unit_system.h"
#include "reports/workbook_export.h"
#include "xls/xls_test_support.h"

namespace tnx {

// A group of four shots: shot 1 without rates of fire, shot 3 omitted, shot 4 without an
// impact. Results and statistics are set directly so the expected cells are plain to see.
class GroupWorkbook : public ::testing::Test {
  protected:
    GroupWorkbook() {
        TestRecord& r = *rec;
        // Resets the record to defaults before the fields the tests rely on are set.
        r = TestRecord{};
        r.TestName = "M240 Lot 7";
        r.GroupNo = 12;
        r.Operator = "J. Smith";
        r.TestBay = "Bay 3";
        r.MuzlToScr1 = 10;
        r.Scr1ToScr2 = 4;
        r.MuzlToTrgt = 300;
        r.TrgtSize = 48;
        r.TrgtVel = 2500;
        r.Temp = 59;
        r.Humid = 50;
        r.Alt = 0;
        r.Baro = 29.92;
        r.TestDate = 45000.5;  // 3/15/2023 12:00
        r.ShotCount = 4;
        r.Gun.GunName = "M240";
        r.Gun.MfgModel = "FN";
        r.Gun.Caliber = "7.62";
        r.Gun.SerNo = "A123";
        r.Gun.RateOfFire = 950;
        r.Load.LoadName = "M80";
        r.Load.BullWgt = 147;
        r.Load.BC = 0.398;
        r.Load.PowderWgt = 46.5;
        r.Load.LoadNote = "first  line\r\nsecond line\r\n";
        // Every measure is switched on, and shot 3 is then marked omitted.
        for (Measure m : kMeasures) MeasureFlag(r, m) = 1;
        r.omit(3) = 1;
        for (int n = 1; n <= 4; ++n)
            for (int ch = 1; ch <= 6; ++ch) r.time(ch, n) = 0.001234567891 * n + ch * 1e-7;
        r.time(4, 2) = -1;  // microphone A heard nothing

        // Velocity is the third value, which the metric CSV test reads back as 2801.4. Shot 1 has
        // no rates of fire, and shot 4 has no velocity, no target time (-1) and no impact.
        results[1] = {0.0, NoValue, 2801.4, 0.1234567, NoValue, 1.2345, -2.5};
        results[2] = {0.0631579, 950.4, 2799.5, 0.18661, 949.5, -0.255, 3.14159};
        results[3] = {0.126, 952, 2790, 0.249, 951, 0.5, 0.5};
        results[4] = {0.1894, 950.5, NoValue, -1, NoValue, NoValue, NoValue};
        stats.MuzzleROF = {950.6, 0.71, 951, 950, 1};
        stats.Velocity = {2800.45, 1.34, 2801, 2800, 1};
        // TargetROF is wholly NoValue, so its statistics export as empty fields.
        stats.TargetROF = {NoValue, NoValue, NoValue, NoValue, NoValue};
        stats.Horz = {0.48975, 1.05, 1.23, -0.26, 1.49};
        stats.Vert = {0.32, 3.99, 3.14, -2.5, 5.64};
        stats.MeanRadius = 2.875;

        settings.DateFormat = "M/d/yyyy";
        settings.AutoExportTest = true;
        settings.AutoExportFolder = "/exports/";
        // The table keeps a pointer to the fixture's own `units`, so units loaded or replaced by a
        // test are seen through the table.
        table.setUnits(&units);
    }

    WorkbookInputs inputs(ExportKind kind = ExportKind::Standard) {
        return {*rec, results, stats, table, units, settings, "/data/TestData.tnx", kind};
    }

    xls::test::ReadBook writeAndRead(ExportKind kind = ExportKind::Standard) {
        const std::string file = WriteGroupWorkbook(
            inputs(kind), GroupWorkbookName(dir.path().string() + "/", "M240 Lot 7", 12, kind));
        xls::test::ReadBook read = xls::test::readWithXlrd(file);
        // A failed read is reported with the first 2000 characters of the reader's output, and the
        // book is still returned.
        EXPECT_TRUE(read.ok) << read.output.substr(0, 2000);
        return read;
    }

    std::unique_ptr<TestRecord> rec = std::make_unique<TestRecord>();
    ShotResults results;
    GroupStats stats;
    UnitSystem units;
    ParameterTable table;
    ProgramSettings settings;
    xls::test::ScratchDir dir;
};

}  // namespace tnx
