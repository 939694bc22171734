// The perspective warp spec: strict JSON reading that yields nothing on any fault, and the
// envelope of the moved pins.
#include "layers/perspective_warp/perspective_warp_spec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace vd {
namespace {

// The three lists are spliced in as raw JSON text, so a caller passes the brackets too and can
// pass a malformed list. By default rest and pins are both the unit square, four corners as flat
// x,y pairs.
std::string withPlanes(const std::string& planes, const std::string& rest = "[0,0,1,0,1,1,0,1]",
                       const std::string& pins = "[0,0,1,0,1,1,0,1]") {
    return R"({"rest":)" + rest + R"(,"pins":)" + pins + R"(,"planes":)" + planes + "}";
}

TEST(PerspectiveWarpSpecJson, ReadsOnlyWellFormedSpecs) {
    // The list of twelve stays unclosed until thirteen has been copied from it, so the two texts
    // differ by one plane. Twelve planes read and thirteen do not, which pins the limit.
    std::string twelve = "[", thirteen;
    for (int i = 0; i < 12; ++i) twelve += std::string(i ? "," : "") + "[0,1,2,3]";
    thirteen = twelve + ",[0,1,2,3]]";
    twelve += "]";
    EXPECT_TRUE(PerspectiveWarpSpec::fromJson(Json::parse(withPlanes(twelve))));
    EXPECT_FALSE(PerspectiveWarpSpec::fromJson(Json::parse(withPlanes(thirteen))));
    // Four pins have the indices 0 to 3, so a 4 points past the end.
    EXPECT_FALSE(PerspectiveWarpSpec::fromJson(Json::parse(withPlanes("[[0,1,2,4]]"))));
    // A fractional index is cut, not rounded or refused: 1.9 reads as 1.
    EXPECT_EQ(PerspectiveWarpSpec::fromJson(Json::parse(withPlanes("[[0.0,1.9,2,3]]")))->planes,
              (std::vector<PwPlane>{PwPlane{0, 1, 2, 3}}));
    EXPECT_FALSE(PerspectiveWarpSpec::fromJson(Json::parse(withPlanes("[[0,1,2]]"))));
    // Five numbers cannot be paired into points.
    EXPECT_FALSE(PerspectiveWarpSpec::fromJson(Json::parse(withPlanes("[]", "[0,0,1,0,1]"))));
    // Three rest points are well formed, but there are four pins, and the two lists must match.
    EXPECT_FALSE(PerspectiveWarpSpec::fromJson(Json::parse(withPlanes("[]", "[0,0,1,0,1,1]"))));
    EXPECT_FALSE(PerspectiveWarpSpec::fromJson(Json::parse("[]")));

    const std::optional<PerspectiveWarpSpec> empty =
        PerspectiveWarpSpec::fromJson(Json::parse(R"({"rest":[],"pins":[],"planes":[]})"));
    ASSERT_TRUE(empty);
    // Without pins there is nothing to enclose, so the result is the zero rectangle and not the
    // bounds passed in.
    EXPECT_EQ(empty->envelope(QRectF(10, 10, 50, 50)), QRectF(0, 0, 0, 0));

    const PerspectiveWarpSpec spec = *PerspectiveWarpSpec::fromJson(
        Json::parse(withPlanes("[[0,1,2,3]]", "[0,0,1,0,1,1,0,1]", "[-0.1,0,1,0.2,1.2,1,0,1]")));
    EXPECT_EQ(spec.toJson().dump(),
              R"({"rest":[0.0,0.0,1.0,0.0,1.0,1.0,0.0,1.0],"pins":[-0.1,0.0,1.0,0.2,1.2,1.0,0.0,1.0],)"
              R"("planes":[[0,1,2,3]]})");
    EXPECT_EQ(PerspectiveWarpSpec::fromJson(Json::parse(spec.toJson().dump())), spec);
    // Pins are fractions of the bounds. Their x runs from -0.1 to 1.2, which on a width of 100 is
    // -10 to 120, hence a width of 130.
    EXPECT_EQ(spec.envelope(QRectF(0, 0, 100, 10)), QRectF(-10, 0, 130, 10));
    EXPECT_EQ(spec.planes[0].toString(), "PwPlane(0, 1, 2, 3)");
    // A bad list handed over in code throws, while a fault in JSON gives an empty optional.
    EXPECT_THROW(spec.copyWith(std::vector<QPointF>{QPointF(NAN, 0)}), std::invalid_argument);
}

}  // namespace
}  // namespace vd
