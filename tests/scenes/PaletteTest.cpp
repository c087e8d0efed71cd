/*
 * Converts colours to CIE Lab as a given kind of eye would see them and measures how far apart two
 * of them are. Lab does the conversion, including the simulated colour blindness, and DeltaE2000
 * compares two of its results. The formula is first checked against known figures, then applied to
 * the group colours read from the game's own palette, so a changed material is measured as it
 * stands. The last test needs no colour: it copies the group templates into a world and looks at
 * the mesh kinds they carry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/look/MeshRenderer.h"
#include "engine/world/World.h"
#include "scenes/Templates.h"
#include "support/TestWorld.h"

// The groups' colours measured as a player sees them: every pair's colour difference (CIEDE2000)
// for normal vision and for simulated protanopia, deuteranopia and tritanopia (full-strength
// dichromacy, the physiological model's matrices on linear RGB), against each other, the water
// and the neutral tiles.

namespace {

using Vec3d = std::array<double, 3>;
using Mat3 = std::array<Vec3d, 3>;

// When simulated is false the matrix is skipped. The normal entry leaves it all zero, which would
// turn every colour black if it were applied.
struct Vision {
    const char* name;
    bool simulated;
    Mat3 m;
};

// The rows of each matrix sum to about 1, so greys and white come through unchanged; protan's
// first row is 0.152286 + 1.052583 - 0.204868. The order matters, because the reference test picks
// normal as entry 0 and deutan as entry 2.
const Vision kVisions[] = {
    {"normal", false, {}},
    {"protan",
     true,
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deutan",
     true,
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritan",
     true,
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Linearising comes first, because both the vision matrices and the conversion to XYZ work on
// linear light.
Vec3d Lab(engine::Color color, const Vision& vision) {
    Vec3d rgb{Linear(color.r), Linear(color.g), Linear(color.b)};
    if (vision.simulated) {
        // Collected in a second triple, because each row needs all three original channels. The
        // clamp is needed since rows have negative entries: pure blue gives protan's red channel
        // -0.204868, which becomes 0.
        Vec3d seen{};
        for (int i = 0; i < 3; ++i)
            seen[i] = std::clamp(
                vision.m[i][0] * rgb[0] + vision.m[i][1] * rgb[1] + vision.m[i][2] * rgb[2], 0.0,
                1.0);
        rgb = seen;
    }
    // The divisors are the white point's X and Z, its Y being 1. White therefore gives x = y = z =
    // 1, which comes out as lightness 100 with a and b at zero.
    const double x = (0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2]) / 0.95047;
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = (0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2]) / 1.08883;
    // A cube root with a straight piece below about 0.00886. Both pieces give 6/29 at the join,
    // and black gives 16/116, so that its lightness is exactly 0.
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double Radians(double degrees) {
    return degrees * M_PI / 180.0;
}

// The hue angle in degrees, moved from atan2's range to 0 up to 360: b = -1 with a = 0 gives -90
// and so 270. A colour without chroma has no hue and counts as 0.
double Hue(double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = std::atan2(b, a) * 180.0 / M_PI;
    return h < 0.0 ? h + 360.0 : h;
}

// CIEDE2000 with unit weights.
double DeltaE2000(const Vec3d& p, const Vec3d& q) {
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    // Stretches the a axis for dull colours. At mean chroma 0 the factor g is 0.5, at 25 it is
    // about 0.146, and for vivid colours it nears 0. Chroma and hue are then taken again from the
    // stretched values.
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p[1], a2 = (1.0 + g) * q[1];
    const double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
    const double h1 = Hue(p[2], a1), h2 = Hue(q[2], a2);
    const double dL = q[0] - p[0], dC = c2p - c1p;
    double dh = 0.0;
    // Takes the short way round the circle: from 350 to 10 degrees the raw -340 becomes 20. If
    // either colour is neutral its hue means nothing and the difference stays 0.
    if (c1p * c2p != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2.0));
    const double lMean = (p[0] + q[0]) / 2.0, cMean = (c1p + c2p) / 2.0;
    // With a neutral colour in the pair its hue is 0, so the plain sum is already the other
    // colour's hue. Otherwise the mean must lie on the shorter arc: 300 and 20 differ by 280 and
    // sum to 320, giving 340 rather than 160.
    double hMean = h1 + h2;
    if (c1p * c2p != 0.0) {
        if (std::abs(h1 - h2) <= 180.0)
            hMean = (h1 + h2) / 2.0;
        else
            hMean = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
    const double t =
        1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
        0.32 * std::cos(Radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * hMean - 63.0));
    // Peaks at 30 degrees for a mean hue of 275, in the blues, and fades quickly on both sides. It
    // feeds the rt term, which ties chroma and hue differences together there.
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cMeanP7 = std::pow(cMean, 7.0);
    const double rc = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7.0)));
    // Lightness differences count fully around a mean of 50, where sl is 1, and less towards black
    // and white: at 100 sl is about 1.75.
    const double sl = 1.0 + 0.015 * (lMean - 50.0) * (lMean - 50.0) /
                                std::sqrt(20.0 + (lMean - 50.0) * (lMean - 50.0));
    const double sc = 1.0 + 0.045 * cMean, sh = 1.0 + 0.015 * cMean * t;
    const double rt = -std::sin(Radians(2.0 * dTheta)) * rc;
    return std::sqrt((dL / sl) * (dL / sl) + (dC / sc) * (dC / sc) + (dH / sh) * (dH / sh) +
                     rt * (dC / sc) * (dH / sh));
}

// A string that does not parse gives a default-made Color, without failing the test.
engine::Color Hex(const char* hex) {
    return engine::Color::FromHex(hex).value_or(engine::Color{});
}

// The formula against published reference pairs (Sharma, Wu and Dalal's test data).
TEST(Palette, TheColourDifferenceMatchesItsReferenceValues) {
    struct Pair {
        Vec3d a, b;
        double expected;
    };
    // These are Lab values, not RGB. The first pair lies in the blues, where the rotation term
    // matters, and the second has an exactly neutral partner, which takes the zero-chroma
    // branches.
    const Pair pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, -1.0, 2.0}, {50.0, 0.0, 0.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    };
    for (const Pair& p : pairs) EXPECT_NEAR(DeltaE2000(p.a, p.b), p.expected, 1e-4);
    // A simulated dichromat cannot tell red from green where a normal eye can.
    const Vision& deutan = kVisions[2];
    const engine::Color red{0.8f, 0.2f, 0.1f, 1.0f}, green{0.45f, 0.45f, 0.1f, 1.0f};
    EXPECT_GT(DeltaE2000(Lab(red, kVisions[0]), Lab(green, kVisions[0])), 20.0);
    EXPECT_LT(DeltaE2000(Lab(red, deutan), Lab(green, deutan)), 10.0);
}

// Every pair of the eight group colours, and each against the water and the neutral tiles, for
// each vision: the whole table is printed, and its smallest figure meets the bar.
TEST(Palette, EveryPairOfGroupColoursStaysApartForEveryVision) {
    constexpr double kLeastBetweenGroups = 15.0;
    constexpr double kLeastFromTheScenery = 16.0;
    const scenes::Palette& palette = scenes::GamePalette();
    ASSERT_EQ(palette.tiles.size(), 8u);
    std::vector<engine::Color> groups;
    for (const engine::Material* m : palette.tiles) groups.push_back(m->GetColor());
    // The two water colours are written out here and must follow the water by hand; the neutral
    // tile is read from the palette.
    const struct {
        const char* name;
        engine::Color color;
    } scenery[] = {{"water", Hex("#1F6FA3")},
                   {"plain water", Hex("#2B7BB0")},
                   {"neutral tile", palette.defaultTile->GetColor()}};

    double leastPair = 1e9, leastScenery = 1e9;
    for (const Vision& v : kVisions) {
        std::printf("%s:\n      ", v.name);
        for (size_t j = 0; j < groups.size(); ++j) std::printf(" %5zu", j);
        std::printf("\n");
        for (size_t i = 0; i < groups.size(); ++i) {
            std::printf("  %2zu  ", i);
            for (size_t j = 0; j < groups.size(); ++j) {
                // The difference is the same both ways round, so half the table is enough: 28
                // pairs for eight colours. The dashes keep the columns in line.
                if (j <= i) {
                    std::printf("     -");
                    continue;
                }
                const double d = DeltaE2000(Lab(groups[i], v), Lab(groups[j], v));
                std::printf(" %5.1f", d);
                leastPair = std::min(leastPair, d);
                // EXPECT rather than ASSERT, so a pair that falls short still leaves the rest of
                // the table printed.
                EXPECT_GE(d, kLeastBetweenGroups) << v.name << ": colours " << i << " and " << j;
            }
            for (const auto& s : scenery) {
                const double d = DeltaE2000(Lab(groups[i], v), Lab(s.color, v));
                leastScenery = std::min(leastScenery, d);
                EXPECT_GE(d, kLeastFromTheScenery)
                    << v.name << ": colour " << i << " and the " << s.name;
            }
            std::printf("\n");
        }
    }
    std::printf("least between groups %.1f, least from the water and neutral tiles %.1f\n",
                leastPair, leastScenery);
}

}  // namespace

namespace {

// Sides told apart by shape: the player's group floats in a ring, an enemy flies a flag, the
// boss wears a crown; none carries another's mark.
TEST(SideMarks, EachKindOfGroupCarriesItsOwnShape) {
    struct Case {
        const engine::Template& group;
        std::vector<engine::MeshKind> has, hasNot;
    };
    using K = engine::MeshKind;
    // The boss flies a flag like an enemy, so it is the crown that sets the two apart.
    const Case cases[] = {
        {scenes::Templates::PlayerGroup(), {K::Ring}, {K::Flag, K::Crown}},
        {scenes::Templates::EnemyGroup(), {K::Flag}, {K::Ring, K::Crown}},
        {scenes::Templates::BossGroup(), {K::Flag, K::Crown}, {K::Ring}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.name);
        // A new world for each case, holding just the group under test.
        testing_support::TestWorld t;
        engine::SceneObject& root = engine::Copy(c.group, nullptr, engine::Vec3{0.0f});
        std::vector<engine::MeshKind> kinds;
        for (engine::MeshRenderer* r : root.GetBehavioursInChildren<engine::MeshRenderer>())
            kinds.push_back(r->mesh);
        for (K k : c.has)
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << ToString(k);
        for (K k : c.hasNot)
            EXPECT_EQ(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << ToString(k);
    }
}

}  // namespace
