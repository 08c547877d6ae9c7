#!/usr/bin/python3
"""Reference dispersion figures for tests/compute/dispersion_test.cpp, computed with numpy and
scipy independently of the program: the correlated-normal CEP by integrating over Z1 with the
error function (the program integrates over the direction instead), eigenvalues by LAPACK, and
chi-square quantiles by scipy.stats.

    /usr/bin/python3 tests/data/compute/make_dispersion.py > tests/data/compute/dispersion.txt

Each group is written as its shots (Horz, Vert, Velocity, Omit; "-" for a missing value, as a
shot with silent microphones or a failed screen has) followed by the figures expected over the
shots the program takes: not omitted and located for positions, not omitted with a velocity above
0 for the velocity interval. "null" marks a figure that must be absent.
"""
import math

import numpy as np
from scipy import integrate, optimize, special, stats


def cep(l1, l2, p):
    # P(l1 Z1^2 + l2 Z2^2 <= t) = integral over |z| <= sqrt(t/l1) of phi(z) erf(...) dz
    def cdf(t):
        a = math.sqrt(t / l1)

        def f(z):
            rest = max(t - l1 * z * z, 0.0)
            return stats.norm.pdf(z) * special.erf(math.sqrt(rest / (2 * l2)))

        return integrate.quad(f, -a, a, epsabs=1e-15, epsrel=1e-13, limit=500)[0]

    hi = l1 * stats.chi2.ppf(p, 2) * 1.1 + l2
    t = optimize.brentq(lambda t: cdf(t) - p, 1e-12 * hi, hi, xtol=1e-16, rtol=1e-14)
    return math.sqrt(t)


def figures(shots, distance):
    xs = np.array([s[0] for s in shots if not s[3] and s[0] is not None and s[1] is not None])
    ys = np.array([s[1] for s in shots if not s[3] and s[0] is not None and s[1] is not None])
    vs = np.array([s[2] for s in shots if not s[3] and s[2] is not None and s[2] > 0])
    n, m = len(xs), len(vs)
    out = {}
    names = ["CenterX", "CenterY", "CenterOffset", "Cep50", "Cep90", "RayleighSigma",
             "RayleighSigmaCi90.Low", "RayleighSigmaCi90.High", "RayleighCep50", "RayleighCep90",
             "FigureOfMerit", "BoundingBoxDiagonal", "GroupSize", "MeanRadius"]
    for k in ("GroupSize", "MeanRadius", "Cep50", "FigureOfMerit"):
        names += ["Moa." + k, "Mrad." + k]
    names += ["VelocitySdCi90.Low", "VelocitySdCi90.High"]
    for k in names:
        out[k] = None
    if m >= 3:
        s = np.std(vs, ddof=1)
        out["VelocitySdCi90.Low"] = s * math.sqrt((m - 1) / stats.chi2.ppf(0.95, m - 1))
        out["VelocitySdCi90.High"] = s * math.sqrt((m - 1) / stats.chi2.ppf(0.05, m - 1))
    if n < 2:
        return n, m, out
    cx, cy = xs.mean(), ys.mean()
    out["CenterX"], out["CenterY"] = cx, cy
    out["CenterOffset"] = math.hypot(cx, cy)
    lam = np.linalg.eigvalsh(np.cov(np.vstack([xs, ys]), ddof=1))
    l2, l1 = max(lam[0], 0.0), lam[1]
    out["Cep50"], out["Cep90"] = cep(l1, l2, 0.5), cep(l1, l2, 0.9)
    r2 = (xs - cx) ** 2 + (ys - cy) ** 2
    sigma = math.sqrt(r2.sum() / (2 * (n - 1)))
    out["RayleighSigma"] = sigma
    if n >= 3:
        k = 2 * (n - 1)
        out["RayleighSigmaCi90.Low"] = math.sqrt(k * sigma ** 2 / stats.chi2.ppf(0.95, k))
        out["RayleighSigmaCi90.High"] = math.sqrt(k * sigma ** 2 / stats.chi2.ppf(0.05, k))
    out["RayleighCep50"] = sigma * math.sqrt(2 * math.log(2))
    out["RayleighCep90"] = sigma * math.sqrt(2 * math.log(10))
    w, h = xs.max() - xs.min(), ys.max() - ys.min()
    out["FigureOfMerit"] = (w + h) / 2
    out["BoundingBoxDiagonal"] = math.hypot(w, h)
    pts = np.vstack([xs, ys]).T
    out["GroupSize"] = max(math.dist(p, q) for p in pts for q in pts)
    out["MeanRadius"] = np.sqrt(r2).mean()
    for k in ("GroupSize", "MeanRadius", "Cep50", "FigureOfMerit"):
        a = math.atan(out[k] / (12 * distance))
        out["Moa." + k] = a * 180 * 60 / math.pi
        out["Mrad." + k] = a * 1000
    return n, m, out


def normal_group(rng, n, sx, sy, rho, cx, cy):
    cov = [[sx * sx, rho * sx * sy], [rho * sx * sy, sy * sy]]
    pts = rng.multivariate_normal([cx, cy], cov, size=n)
    vel = rng.normal(2800, 15, size=n)
    return [[float(p[0]), float(p[1]), float(v), 0] for p, v in zip(pts, vel)]


def main():
    rng = np.random.default_rng(20261215)
    groups = []
    groups.append(("three", 100.0, normal_group(rng, 3, 1.0, 1.5, 0.2, 0.3, -0.4)))
    groups.append(("ten", 300.0, normal_group(rng, 10, 2.0, 1.2, -0.5, 1.0, 2.0)))
    groups.append(("thirty_seven", 600.0, normal_group(rng, 37, 3.0, 3.3, 0.1, -2.0, 0.5)))
    groups.append(("four_hundred", 1000.0, normal_group(rng, 400, 4.0, 2.5, 0.3, 0.0, 0.0)))
    # A burst walking along a line: lambda1 / lambda2 near 1e6.
    g = normal_group(rng, 25, 1.0, 1.0, 0.0, 0.0, 0.0)
    for i, s in enumerate(g):
        t = (i - 12) * 0.8
        s[0], s[1] = 3 * t + s[0] * 0.002, 2 * t + s[1] * 0.002
    groups.append(("elongated", 200.0, g))
    # Omitted shots, which none of the figures may take, among velocities that the interval takes.
    g = normal_group(rng, 12, 1.5, 1.5, 0.0, 0.5, 0.5)
    for i in (2, 7, 11):
        g[i][3] = 1
        g[i][0] += 40  # far off, so a figure that took them would be plainly wrong
    groups.append(("omitted", 300.0, g))
    # Silent microphones: no location, but the velocity still counts; one shot without velocity.
    g = normal_group(rng, 9, 2.0, 1.0, 0.4, -1.0, 1.0)
    for i in (0, 4):
        g[i][0] = g[i][1] = None
    g[6][2] = None
    groups.append(("silent", 300.0, g))
    # Too few for the figures: one located shot, two velocities.
    g = normal_group(rng, 2, 1.0, 1.0, 0.0, 0.0, 0.0)
    g[1][0] = g[1][1] = None
    groups.append(("one_located", 300.0, g))
    # Two shots: figures, but no interval.
    groups.append(("two", 300.0, normal_group(rng, 2, 1.0, 1.0, 0.0, 0.0, 0.0)))

    def num(v):
        return "-" if v is None else repr(float(v))

    for name, distance, shots in groups:
        n, m, out = figures(shots, distance)
        print(f"group {name} {distance!r} {len(shots)}")
        for s in shots:
            print("shot", num(s[0]), num(s[1]), num(s[2]), s[3])
        print("located", n, "velocities", m)
        for k, v in out.items():
            print("expect", k, "null" if v is None else repr(float(v)))
        print("end")


main()
