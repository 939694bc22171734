#include "core/utils/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vd {
namespace {

TEST(NumberText, EcmaScriptFormsAcrossTheNotationBoundaries) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.18, "0.18"},
        {1e-7, "1e-7"},
        {1e21, "1e+21"},
        {1e-6, "0.000001"},
        {1.5e-7, "1.5e-7"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1.2345678901234568e21, "1.2345678901234568e+21"},
        {1.0, "1"},
        {-0.5, "-0.5"},
        {100.25, "100.25"},
        {-0.0, "0"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::nan(""), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(ecmaNumberText(c.value), c.text) << c.text;
}

TEST(NumberText, WireTextKeepsItsOwnExponentForm) {
    EXPECT_EQ(wireNumberText(1000), "1000");
    EXPECT_EQ(wireNumberText(0.25), "0.25");
    EXPECT_EQ(wireNumberText(1e300), "1e+300");
}

}  // namespace
}  // namespace vd
