#pragma once
// The workbook's "Dispersion" sheet (setting DispersionSheet): the dispersion figures of the
// group as numbers in the units of the run, one figure a row, an interval as its two bounds,
// then the angular sizes at the test's distance. Numbers are kept unrounded so that the sheet
// can be calculated with; a figure the group is too small for reads "----".

#include "xls/workbook.h"

namespace tnx {

struct TestRecord;
struct UnitSystem;
class ParameterTable;
class ShotResults;

inline constexpr const char* kDispersionSheetName = "Dispersion";

void FillDispersionSheet(xls::Sheet& sheet, const TestRecord& rec, const ShotResults& results,
                         const UnitSystem& units, const ParameterTable& table);

}  // namespace tnx
