/*
 * Writes the dispersion figures into a sheet: a Figure/Value/Unit header on row 1, one row per
 * figure from row 2, a blank row, and then the distance and the angular sizes. Lengths and
 * velocities are converted to display units only when present, so a missing figure keeps its
 * marker and PutFigure writes "----" for it.
 */
#include "reports/dispersion_sheet.h"

#include <string>

#include "compute/dispersion.h"
#include "core/parameter_table.h"
#include "core/unit_system.h"

namespace tnx {

namespace {

void Put(xls::Sheet& s, int row, int column, const std::string& text, bool bold = false) {
    xls::Cell& c = s.cell(row, column);
    c.setValue(text);
    c.setBold(bold);
}

// A figure as a number, or "----" where the group has none.
void PutFigure(xls::Sheet& s, int row, int column, double value) {
    // A present value becomes a number cell so the sheet can calculate with it; anything else
    // becomes the text "----".
    if (IsPresent(value))
        s.cell(row, column).setValue(value);
    else
        Put(s, row, column, "----");
}

}  // namespace

void FillDispersionSheet(xls::Sheet& s, const TestRecord& rec, const ShotResults& results,
                         const UnitSystem& u, const ParameterTable& table) {
    static constexpr double kWidths[] = {200, 120, 80, 80};
    for (int c = 0; c < 4; ++c) s.setColumnWidth(c, kWidths[c]);
    const DispersionStats d = ComputeDispersion(rec, results);
    const std::string& len = u.LabelDist5;
    const std::string& vel = u.LabelVel;
    // A missing value passes through unconverted so that PutFigure still recognises it as missing.
    const auto length = [&u](double v) {
        return IsPresent(v) ? u.toDisplay(UnitKind::SmallLength, v) : v;
    };
    const auto velocity = [&u](double v) {
        return IsPresent(v) ? u.toDisplay(UnitKind::Velocity, v) : v;
    };

    Put(s, 1, 0, "Figure", true);
    Put(s, 1, 1, "Value", true);
    Put(s, 1, 2, "Unit", true);
    struct Row {
        const char* label;
        double value;
        const std::string* unit;
    };
    // The counts are stored as doubles so that every row shares one value type; these two rows
    // have no unit cell.
    const Row rows[] = {
        {"Located Shots", static_cast<double>(d.Shots), nullptr},
        {"Velocities", static_cast<double>(d.Velocities), nullptr},
        {"Center Horz", length(d.CenterX), &len},
        {"Center Vert", length(d.CenterY), &len},
        {"Center Offset", length(d.CenterOffset), &len},
        {"CEP 50%", length(d.Cep50), &len},
        {"CEP 90%", length(d.Cep90), &len},
        {"Rayleigh Sigma", length(d.RayleighSigma), &len},
        {"Rayleigh Sigma 90% CI Low", length(d.RayleighSigmaCi90.Low), &len},
        {"Rayleigh Sigma 90% CI High", length(d.RayleighSigmaCi90.High), &len},
        {"Rayleigh CEP 50%", length(d.RayleighCep50), &len},
        {"Rayleigh CEP 90%", length(d.RayleighCep90), &len},
        {"Figure of Merit", length(d.FigureOfMerit), &len},
        {"Bounding Box Diagonal", length(d.BoundingBoxDiagonal), &len},
        {"Group Size", length(d.GroupSize), &len},
        {"Mean Radius", length(d.MeanRadius), &len},
        {"Velocity SD 90% CI Low", velocity(d.VelocitySdCi90.Low), &vel},
        {"Velocity SD 90% CI High", velocity(d.VelocitySdCi90.High), &vel},
    };
    int row = 2;
    // The 18 figure rows fill rows 2 to 19, leaving row at 20. The increment below skips that row,
    // so row 20 stays blank and the heading goes on row 21.
    for (const Row& r : rows) {
        Put(s, row, 0, r.label, true);
        PutFigure(s, row, 1, r.value);
        if (r.unit) Put(s, row, 2, *r.unit, true);
        ++row;
    }

    // The angular sizes at the muzzle-to-target distance.
    ++row;
    Put(s, row, 0, "Angular Sizes at", true);
    // The distance as the setup page shows it, with that parameter's own unit label rather than
    // the small-length label.
    s.cell(row, 1).setValue(table.shownValue(Parameter::MuzlToTrgt, rec.MuzlToTrgt));
    Put(s, row, 2, table.unitLabel(Parameter::MuzlToTrgt), true);
    ++row;
    Put(s, row, 1, len, true);
    Put(s, row, 2, "MOA", true);
    Put(s, row, 3, "mrad", true);
    const struct {
        const char* label;
        double size, moa, mrad;
    } angles[] = {
        {"Group Size", d.GroupSize, d.Moa.GroupSize, d.Mrad.GroupSize},
        {"Mean Radius", d.MeanRadius, d.Moa.MeanRadius, d.Mrad.MeanRadius},
        {"CEP 50%", d.Cep50, d.Moa.Cep50, d.Mrad.Cep50},
        {"Figure of Merit", d.FigureOfMerit, d.Moa.FigureOfMerit, d.Mrad.FigureOfMerit},
    };
    // The angle rows land on rows 23 to 26, under the column heads on row 22. Only the size is
    // converted; the MOA and mrad values are written as computed.
    for (const auto& a : angles) {
        ++row;
        Put(s, row, 0, a.label, true);
        PutFigure(s, row, 1, length(a.size));
        PutFigure(s, row, 2, a.moa);
        PutFigure(s, row, 3, a.mrad);
    }
}

}  // namespace tnx
