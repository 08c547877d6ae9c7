#include "compute/dispersion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "compute_fixture.h"
#include "support/test_paths.h"

namespace tnx {
namespace {

// One group of tests/data/compute/dispersion.txt: its shots and the figures scipy gives for them.
struct ReferenceGroup {
    std::string name;
    double distance = 0;
    struct Shot {
        double horz, vert, velocity;
        bool omit;
    };
    std::vector<Shot> shots;
    int located = 0, velocities = 0;
    std::vector<std::pair<std::string, double>> expected;  // NoValue where absent
};

double ReadValue(const std::string& text) {
    if (text == "-" || text == "null") return NoValue;
    return std::stod(text);
}

std::vector<ReferenceGroup> ReadReference() {
    std::ifstream in(tnx::test::TestDataDir() + "/compute/dispersion.txt");
    std::vector<ReferenceGroup> groups;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "group") {
            groups.emplace_back();
            words >> groups.back().name >> groups.back().distance;
        } else if (tag == "shot") {
            std::string h, v, vel;
            int omit = 0;
            words >> h >> v >> vel >> omit;
            groups.back().shots.push_back({ReadValue(h), ReadValue(v), ReadValue(vel), omit != 0});
        } else if (tag == "located") {
            std::string skip;
            words >> groups.back().located >> skip >> groups.back().velocities;
        } else if (tag == "expect") {
            std::string name, value;
            words >> name >> value;
            groups.back().expected.emplace_back(name, ReadValue(value));
        }
    }
    return groups;
}

double Figure(const DispersionStats& d, const std::string& name) {
    static const std::map<std::string, double DispersionStats::*> plain = {
        {"CenterX", &DispersionStats::CenterX},
        {"CenterY", &DispersionStats::CenterY},
        {"CenterOffset", &DispersionStats::CenterOffset},
        {"Cep50", &DispersionStats::Cep50},
        {"Cep90", &DispersionStats::Cep90},
        {"RayleighSigma", &DispersionStats::RayleighSigma},
        {"RayleighCep50", &DispersionStats::RayleighCep50},
        {"RayleighCep90", &DispersionStats::RayleighCep90},
        {"FigureOfMerit", &DispersionStats::FigureOfMerit},
        {"BoundingBoxDiagonal", &DispersionStats::BoundingBoxDiagonal},
        {"GroupSize", &DispersionStats::GroupSize},
        {"MeanRadius", &DispersionStats::MeanRadius}};
    if (auto it = plain.find(name); it != plain.end()) return d.*(it->second);
    const auto dot = name.find('.');
    const std::string head = name.substr(0, dot), tail = name.substr(dot + 1);
    if (head == "RayleighSigmaCi90")
        return tail == "Low" ? d.RayleighSigmaCi90.Low : d.RayleighSigmaCi90.High;
    if (head == "VelocitySdCi90")
        return tail == "Low" ? d.VelocitySdCi90.Low : d.VelocitySdCi90.High;
    const AngularSizes& a = head == "Moa" ? d.Moa : d.Mrad;
    if (tail == "GroupSize") return a.GroupSize;
    if (tail == "MeanRadius") return a.MeanRadius;
    if (tail == "Cep50") return a.Cep50;
    if (tail == "FigureOfMerit") return a.FigureOfMerit;
    ADD_FAILURE() << "unknown figure " << name;
    return 0;
}

// Groups of 3, 10, 37 and 400 shots, a near-perfect line (lambda1 / lambda2 near 1e6), omitted
// shots far off, shots with silent microphones or without a velocity, and groups too small for
// some figures, through the record as the summary takes it: every figure within 1e-6 relative
// of scipy, and absent exactly where scipy has none.
TEST(Dispersion, AgreesWithAnIndependentReference) {
    const std::vector<ReferenceGroup> groups = ReadReference();
    ASSERT_EQ(groups.size(), 9u);
    for (const ReferenceGroup& g : groups) {
        SCOPED_TRACE(g.name);
        auto rec = testing::MakeRecord();
        ShotResults results;
        rec->MuzlToTrgt = g.distance;
        rec->ShotCount = static_cast<int16_t>(g.shots.size());
        for (size_t i = 0; i < g.shots.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            results[n].Horz = g.shots[i].horz;
            results[n].Vert = g.shots[i].vert;
            results[n].Velocity = g.shots[i].velocity;
            rec->omit(n) = g.shots[i].omit ? 1 : 0;
        }
        const DispersionStats d = ComputeDispersion(*rec, results);
        EXPECT_EQ(d.Shots, g.located);
        EXPECT_EQ(d.Velocities, g.velocities);
        ASSERT_EQ(g.expected.size(), 24u);
        for (const auto& [name, want] : g.expected) {
            const double got = Figure(d, name);
            if (want == NoValue)
                EXPECT_EQ(got, NoValue) << name;
            else
                EXPECT_NEAR(got, want, 1e-6 * std::fabs(want) + 1e-13) << name;
        }
    }
}

// The two shapes whose radius is known in closed form bound every other: a circle (chi-square of
// two degrees of freedom) and a line (one); the order of the variances does not matter, a group
// in one point has radius 0, and a nearly flat ellipse lands on the line's answer.
TEST(Dispersion, CorrelatedNormalRadiusMeetsTheClosedForms) {
    const double z75 = 0.67448975019608171;  // normal quantile of 0.75: P(|Z| <= z75) = 0.5
    const double z95 = 1.6448536269514722;   // of 0.95: P(|Z| <= z95) = 0.9
    struct Case {
        double l1, l2, p, want;
    };
    const Case cases[] = {
        {1, 1, 0.5, std::sqrt(2 * std::log(2.0))},
        {2.25, 2.25, 0.9, 1.5 * std::sqrt(2 * std::log(10.0))},
        {4, 0, 0.5, 2 * z75},
        {0, 9, 0.9, 3 * z95},
        {1, 1e-14, 0.9, z95},
        {0, 0, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.l1 << " " << c.l2 << " " << c.p);
        EXPECT_NEAR(CorrelatedNormalRadius(c.l1, c.l2, c.p), c.want, 1e-9 * c.want + 1e-15);
    }
    // Between the two shapes the radius grows with the smaller variance.
    EXPECT_LT(CorrelatedNormalRadius(1, 0.2, 0.5), CorrelatedNormalRadius(1, 0.5, 0.5));
    EXPECT_TRUE(std::isnan(CorrelatedNormalRadius(1, 1, 1.0)));
}

TEST(Dispersion, NoDistanceMeansNoAngles) {
    const std::vector<double> horz = {0, 1, 2}, vert = {0, 1, 0}, none;
    const GroupGeometry geometry = ComputeGeometry(horz, vert);
    for (double distance : {0.0, -5.0, std::nan("")}) {
        const DispersionStats d = ComputeDispersion(horz, vert, none, distance, geometry);
        EXPECT_GT(d.Cep50, 0);
        EXPECT_EQ(d.Moa.GroupSize, NoValue);
        EXPECT_EQ(d.Mrad.Cep50, NoValue);
        EXPECT_EQ(d.VelocitySdCi90.Low, NoValue);
    }
}

}  // namespace
}  // namespace tnx
