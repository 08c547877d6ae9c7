/*
 * Turns a DispersionStats into display strings. A Formatter bundles the unit system, the number
 * separators and the Target parameter's decimals, and DispersionValueTexts uses it to build one
 * labelled line per figure and four rows of angular sizes. Lengths arrive in inches and are
 * converted to the small-length display unit before they are formatted. Absent values, and
 * intervals with either end absent, become the "----" marker instead of a number.
 */
#include "compute/dispersion_texts.h"

#include "core/number_format.h"

namespace tnx {

namespace {

constexpr const char* kMissing = "----";

struct Formatter {
    const UnitSystem& units;
    NumberSeparators sep;
    int lengthDecimals;

    // Formats at width 15 with the given decimals and the table's separators. An absent value is
    // never passed to FormatFixed.
    std::string number(double v, int decimals) const {
        return IsPresent(v) ? FormatFixed(v, 15, decimals, sep) : kMissing;
    }
    std::string length(double inches) const {
        if (!IsPresent(inches)) return kMissing;
        return number(units.toDisplay(UnitKind::SmallLength, inches), lengthDecimals);
    }
    std::string velocity(double fps) const {
        if (!IsPresent(fps)) return kMissing;
        return number(units.toDisplay(UnitKind::Velocity, fps), 1);
    }
    // An interval is shown whole or not at all.
    template <typename Part>
    std::string interval(const Interval& i, Part part) const {
        if (!IsPresent(i.Low) || !IsPresent(i.High)) return kMissing;
        // Part is the length or velocity wrapper, so each end gets the same unit conversion and
        // decimals as a single figure.
        return part(i.Low) + " to " + part(i.High);
    }
};

}  // namespace

DispersionTexts DispersionValueTexts(const DispersionStats& d, double distanceFeet,
                                     const UnitSystem& units, const ParameterTable& table) {
    // Lengths take the Target parameter's DPFormat, the decimals that impact positions are shown
    // with.
    const Formatter f{units, table.separators(), table.entry(Parameter::Target).DPFormat};
    const std::string& len = units.LabelDist5;
    const std::string& vel = units.label(UnitKind::Velocity);
    // Wrappers that let interval() apply the Formatter's conversion to each end.
    const auto length = [&f](double v) { return f.length(v); };
    const auto velocity = [&f](double v) { return f.velocity(v); };

    DispersionTexts t;
    t.lengthUnit = len;
    // The centre needs both coordinates; with either one absent, the whole field is the marker
    // rather than half a pair.
    const std::string center = IsPresent(d.CenterX) && IsPresent(d.CenterY)
                                   ? f.length(d.CenterX) + " / " + f.length(d.CenterY)
                                   : kMissing;
    t.lines = {
        {"Located Shots:", std::to_string(d.Shots), ""},
        {"Center (Horz / Vert):", center, len},
        {"Center Offset:", f.length(d.CenterOffset), len},
        {"CEP 50%:", f.length(d.Cep50), len},
        {"CEP 90%:", f.length(d.Cep90), len},
        {"Rayleigh Sigma:", f.length(d.RayleighSigma), len},
        {"Sigma 90% CI:", f.interval(d.RayleighSigmaCi90, length), len},
        {"Rayleigh CEP 50%:", f.length(d.RayleighCep50), len},
        {"Rayleigh CEP 90%:", f.length(d.RayleighCep90), len},
        {"Figure of Merit:", f.length(d.FigureOfMerit), len},
        {"Box Diagonal:", f.length(d.BoundingBoxDiagonal), len},
        {"Velocity SD 90% CI:", f.interval(d.VelocitySdCi90, velocity), vel},
    };

    t.anglesHeading = "Angular sizes at " +
                      table.FormatParameter(Parameter::MuzlToTrgt, distanceFeet) + " " +
                      table.unitLabel(Parameter::MuzlToTrgt);
    const std::array<std::pair<const char*, double>, 4> sizes = {
        {{"Group Size", d.GroupSize},
         {"Mean Radius", d.MeanRadius},
         {"CEP 50%", d.Cep50},
         {"Figure of Merit", d.FigureOfMerit}}};
    // Kept in the same order as sizes, so that index i pairs a linear size with its MOA and mrad
    // angles.
    const std::array<std::pair<double, double>, 4> angles = {
        {{d.Moa.GroupSize, d.Mrad.GroupSize},
         {d.Moa.MeanRadius, d.Mrad.MeanRadius},
         {d.Moa.Cep50, d.Mrad.Cep50},
         {d.Moa.FigureOfMerit, d.Mrad.FigureOfMerit}}};
    for (size_t i = 0; i < sizes.size(); ++i)
        t.angles[i] = {sizes[i].first, f.length(sizes[i].second), f.number(angles[i].first, 2),
                       f.number(angles[i].second, 2)};
    return t;
}

}  // namespace tnx
