#pragma once
// Dispersion figures of a group, as ammunition and weapon acceptance judges automatic fire: the
// circular error probable of the correlated normal model, the Rayleigh sigma with its 90 %
// confidence interval, the figure of merit, the bounding box, sizes as angles at the range, and
// the 90 % interval of the velocity SD. They are taken over the same shots as the summary
// (located, not omitted; velocities as the velocity block takes them) and computed in double
// precision from unrounded values; only the displays round.
//
// A figure that needs more shots than the group has is NoValue (shown "----", null in JSON),
// never 0: two located shots for a figure, three for an interval.

#include <span>

#include "compute/group_statistics.h"
#include "compute/shot_results.h"
#include "core/test_record.h"

namespace tnx {

struct Interval {
    double Low = NoValue;
    double High = NoValue;
};

// Angles subtended at the muzzle-to-target distance by four linear sizes; each NoValue when the
// size or the distance is missing.
struct AngularSizes {
    double GroupSize = NoValue;
    double MeanRadius = NoValue;
    double Cep50 = NoValue;
    double FigureOfMerit = NoValue;
};

struct DispersionStats {
    int Shots = 0;       // located shots the figures are taken over
    int Velocities = 0;  // velocities behind VelocitySdCi90
    // Inches, x to the right and y up, from the target centre (the point of aim).
    double CenterX = NoValue, CenterY = NoValue;  // Center: the mean impact
    double CenterOffset = NoValue;                // distance of Center from the target centre
    double Cep50 = NoValue, Cep90 = NoValue;      // correlated normal, exact to 1e-6 relative
    double RayleighSigma = NoValue;
    Interval RayleighSigmaCi90;
    double RayleighCep50 = NoValue, RayleighCep90 = NoValue;
    double FigureOfMerit = NoValue;                    // mean of the box's width and height
    double BoundingBoxDiagonal = NoValue;              // diagonal of the box around the impacts
    double GroupSize = NoValue, MeanRadius = NoValue;  // as GroupStats, absent below two shots
    AngularSizes Moa, Mrad;                            // minutes of angle and milliradians
    Interval VelocitySdCi90;                           // ft/s
};

// The figures over the given impacts (inches) and velocities (ft/s) at `distanceFeet` from the
// muzzle to the target. `geometry` is ComputeGeometry of the same impacts, which the caller
// usually has already.
DispersionStats ComputeDispersion(std::span<const double> horz, std::span<const double> vert,
                                  std::span<const double> velocities, double distanceFeet,
                                  const GroupGeometry& geometry);

// The figures of the group in the record, over the shots the summary takes: impacts of shots
// that are not omitted and have both coordinates, velocities above 0 of shots not omitted.
DispersionStats ComputeDispersion(const TestRecord& rec, const ShotResults& results);

// The radius r with P(l1 Z1^2 + l2 Z2^2 <= r^2) = p for independent standard normal Z1, Z2 and
// variances l1, l2 >= 0 (the eigenvalues of the impacts' covariance matrix); 0 < p < 1.
double CorrelatedNormalRadius(double l1, double l2, double p);

// The q-quantile of chi-square with k degrees of freedom; 0 < q < 1, k >= 1.
double ChiSquareQuantile(double q, double k);

}  // namespace tnx
