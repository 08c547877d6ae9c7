// The chi-square quantiles and the numeric integration come from Boost.Math (header-only): its
// quantiles are accurate to a few units in the last place over every degree of freedom a group
// can have, which a hand-made inversion of the incomplete gamma function would have to prove
// first, and nothing of it is needed at run time.
#include "compute/dispersion.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <numbers>
#include <vector>

namespace tnx {

namespace {

namespace bm = boost::math;

// Errors come back as NaN, never as exceptions: a figure that cannot be had is simply absent.
using NoThrow = bm::policies::policy<bm::policies::domain_error<bm::policies::ignore_error>,
                                     bm::policies::overflow_error<bm::policies::ignore_error>,
                                     bm::policies::evaluation_error<bm::policies::ignore_error>,
                                     bm::policies::rounding_error<bm::policies::ignore_error>>;

double OrNoValue(double v) {
    return std::isfinite(v) ? v : NoValue;
}

// P(Z1^2 + mu Z2^2 > t), 0 <= mu <= 1, written as one integral over the direction of (Z1, Z2):
// in polar form the squared radius is exponential with mean 2, so the tail along direction theta
// is exp(-t / (2 (cos^2 + mu sin^2))). At mu = 1 this is exp(-t/2); at mu = 0 it is Craig's form
// of erfc(sqrt(t/2)), the chi-square tail of one degree of freedom. The integrand is smooth but
// narrows near theta = pi/2 as mu falls, so the rule subdivides where it must.
double EllipticalTail(double t, double mu) {
    const auto tail = [t, mu](double theta) {
        const double c = std::cos(theta), s = std::sin(theta);
        return std::exp(-t / (2 * (c * c + mu * s * s)));
    };
    const double integral = bm::quadrature::gauss_kronrod<double, 31>::integrate(
        tail, 0.0, std::numbers::pi / 2, 15, 1e-14);
    return integral * 2 / std::numbers::pi;
}

double SampleSd(std::span<const double> v) {
    double mean = 0;
    for (double x : v) mean += x;
    mean /= static_cast<double>(v.size());
    double squares = 0;
    for (double x : v) squares += (x - mean) * (x - mean);
    return std::sqrt(squares / static_cast<double>(v.size() - 1));
}

// s * sqrt(dof / chi2(q; dof)) for the lower (q = 0.95) and upper (q = 0.05) 90 % bounds of a
// standard deviation s with dof degrees of freedom.
Interval SdInterval90(double s, double dof) {
    Interval ci;
    ci.Low = OrNoValue(s * std::sqrt(dof / ChiSquareQuantile(0.95, dof)));
    ci.High = OrNoValue(s * std::sqrt(dof / ChiSquareQuantile(0.05, dof)));
    return ci;
}

void SetAngles(double size, double distanceFeet, double& moa, double& mrad) {
    if (!IsPresent(size) || !(distanceFeet > 0) || !std::isfinite(distanceFeet)) return;
    const double angle = std::atan(size / (12 * distanceFeet));  // radians
    moa = angle * 180 * 60 / std::numbers::pi;
    mrad = angle * 1000;
}

}  // namespace

double ChiSquareQuantile(double q, double k) {
    if (!(q > 0 && q < 1) || !(k > 0) || !std::isfinite(k)) return std::nan("");
    return bm::quantile(bm::chi_squared_distribution<double, NoThrow>(k), q);
}

double CorrelatedNormalRadius(double l1, double l2, double p) {
    if (!(p > 0 && p < 1) || !std::isfinite(l1) || !std::isfinite(l2)) return std::nan("");
    l1 = std::max(l1, 0.0);
    l2 = std::max(l2, 0.0);
    if (l1 < l2) std::swap(l1, l2);
    if (l1 == 0) return 0;  // every impact in one point
    const double mu = l2 / l1;
    // In units of l1 the root lies between the answers of the two extreme shapes: a line
    // (mu = 0, one degree of freedom) and a circle (mu = 1, two). The bracket is widened a
    // little so that rounding at either extreme cannot hide the change of sign.
    const double lo = ChiSquareQuantile(p, 1) * 0.99;
    const double hi = -2 * std::log1p(-p) * 1.01;
    const auto excess = [mu, p](double t) { return EllipticalTail(t, mu) - (1 - p); };
    std::uintmax_t iterations = 100;
    const auto root = bm::tools::toms748_solve(excess, lo, hi, bm::tools::eps_tolerance<double>(48),
                                               iterations, NoThrow());
    const double t = (root.first + root.second) / 2;
    return std::sqrt(t * l1);
}

DispersionStats ComputeDispersion(std::span<const double> horz, std::span<const double> vert,
                                  std::span<const double> velocities, double distanceFeet,
                                  const GroupGeometry& geometry) {
    DispersionStats d;
    const size_t n = std::min(horz.size(), vert.size());
    d.Shots = static_cast<int>(n);
    d.Velocities = static_cast<int>(velocities.size());
    if (velocities.size() >= 3) {
        const double dof = static_cast<double>(velocities.size() - 1);
        d.VelocitySdCi90 = SdInterval90(SampleSd(velocities), dof);
    }
    if (n < 2) return d;

    const double count = static_cast<double>(n);
    double cx = 0, cy = 0;
    for (size_t i = 0; i < n; ++i) cx += horz[i], cy += vert[i];
    cx /= count;
    cy /= count;
    double sxx = 0, syy = 0, sxy = 0;
    double minX = horz[0], maxX = horz[0], minY = vert[0], maxY = vert[0];
    for (size_t i = 0; i < n; ++i) {
        const double dx = horz[i] - cx, dy = vert[i] - cy;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
        minX = std::min(minX, horz[i]);
        maxX = std::max(maxX, horz[i]);
        minY = std::min(minY, vert[i]);
        maxY = std::max(maxY, vert[i]);
    }
    d.CenterX = cx;
    d.CenterY = cy;
    d.CenterOffset = std::hypot(cx, cy);

    // Eigenvalues of the sample covariance matrix [a c; c b]; the smaller one as det / larger,
    // which keeps its digits when the group is a near-perfect line.
    const double a = sxx / (count - 1), b = syy / (count - 1), c = sxy / (count - 1);
    const double l1 = (a + b) / 2 + std::hypot((a - b) / 2, c);
    const double l2 = l1 > 0 ? std::max(0.0, (a * b - c * c) / l1) : 0.0;
    d.Cep50 = OrNoValue(CorrelatedNormalRadius(l1, l2, 0.5));
    d.Cep90 = OrNoValue(CorrelatedNormalRadius(l1, l2, 0.9));

    const double sigma2 = (sxx + syy) / (2 * (count - 1));
    d.RayleighSigma = std::sqrt(sigma2);
    d.RayleighCep50 = d.RayleighSigma * std::sqrt(2 * std::log(2.0));
    d.RayleighCep90 = d.RayleighSigma * std::sqrt(2 * std::log(10.0));
    if (n >= 3) d.RayleighSigmaCi90 = SdInterval90(d.RayleighSigma, 2 * (count - 1));

    const double width = maxX - minX, height = maxY - minY;
    d.FigureOfMerit = (width + height) / 2;
    d.BoundingBoxDiagonal = std::hypot(width, height);
    d.GroupSize = geometry.GroupSize;
    d.MeanRadius = geometry.MeanRadius;

    SetAngles(d.GroupSize, distanceFeet, d.Moa.GroupSize, d.Mrad.GroupSize);
    SetAngles(d.MeanRadius, distanceFeet, d.Moa.MeanRadius, d.Mrad.MeanRadius);
    SetAngles(d.Cep50, distanceFeet, d.Moa.Cep50, d.Mrad.Cep50);
    SetAngles(d.FigureOfMerit, distanceFeet, d.Moa.FigureOfMerit, d.Mrad.FigureOfMerit);
    return d;
}

DispersionStats ComputeDispersion(const TestRecord& rec, const ShotResults& results) {
    const LocatedImpacts impacts = LocatedShots(rec, results);
    const std::vector<double> velocities = QualifyingVelocities(rec, results);
    const GroupGeometry geometry = ComputeGeometry(impacts.horz, impacts.vert);
    return ComputeDispersion(impacts.horz, impacts.vert, velocities, rec.MuzlToTrgt, geometry);
}

}  // namespace tnx
