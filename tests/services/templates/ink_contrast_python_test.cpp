// Every look's reported ink contrast recomputed by Python from the ground under the glyph probes,
// the decor and the ink: the guidelines' formula written independently of ours.
#include "services/templates/appicon_guard.h"
#include "services/templates/appicon_looks.h"
#include "services/templates/appicon_palette_math.h"
#include "services/templates/appicon_style_families.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace vd {
namespace {

constexpr const char* kJudge = R"(
import json, sys
def lin(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
def lum(c):
    return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2])
def rgba(argb):
    return [((argb >> s) & 255) / 255 for s in (16, 8, 0, 24)]
def ratio(ink, ground):
    if ink[3] < 1:
        ink = [ground[i] + (ink[i] - ground[i]) * ink[3] for i in range(3)] + [1]
    a, b = lum(ink), lum(ground)
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)
worst_gap = 0
for look in json.load(sys.stdin):
    ink = rgba(look["ink"])
    worst = float("inf")
    for g in look["grounds"]:
        g = rgba(g)
        if "decor" in look:
            d, t = rgba(look["decor"]), min(max(look["opacity"], 0), 1)
            g = [g[i] + (d[i] - g[i]) * t for i in range(4)]
        worst = min(worst, ratio(ink, g))
    if worst < look["minimum"] - 1e-9:
        print("below minimum", look)
    worst_gap = max(worst_gap, abs(worst - look["reported"]))
print("gap %.2e" % worst_gap)
)";

TEST(AppIconInkContrast, ReportedFiguresMatchAnIndependentComputation) {
    const std::vector<BrandPalette> palettes{BrandPalette::normalize({}),
                                             BrandPalette::normalize({0xFFFF8A3Cu, 0xFFFF3D7Fu}),
                                             BrandPalette::normalize({0xFF12C2E9u, 0xFF2A6EF5u})};
    nlohmann::json looks = nlohmann::json::array();
    for (const BrandPalette& palette : palettes) {
        for (int64_t seed = 1; seed <= 200; ++seed) {
            for (const IconCandidate& look : buildIconLooks(palette, 3, seed)) {
                nlohmann::json entry{{"ink", look.glyphInk},
                                     {"reported", look.inkContrast},
                                     {"minimum", iconStyleFamilyById(look.family).minInkContrast}};
                for (const QPointF& uv : glyphProbeUvs(look.foregroundScale))
                    entry["grounds"].push_back(palette_math::fillColorAt(look.background, uv));
                if (look.decor) {
                    entry["decor"] = look.decor->color;
                    entry["opacity"] = look.decor->opacity;
                }
                looks.push_back(entry);
            }
        }
    }
    ASSERT_GT(looks.size(), 1500u);
    const std::string verdict = test::runPython(kJudge, looks.dump());
    // Our sums run in doubles from 8-bit channels as Python's do; only rounding may differ.
    ASSERT_EQ(verdict.rfind("gap ", 0), 0u) << verdict;
    EXPECT_LT(std::stod(verdict.substr(4)), 1e-9) << verdict;
}

}  // namespace
}  // namespace vd
