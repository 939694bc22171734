/*
 * Checks that pen strokes and their optional nib shape survive JSON, copying and conversion to pen
 * input. Stroke JSON holds points, fill and width as required keys, and the rest fall back to
 * defaults. A shape writes just what differs from its defaults. Malformed input ends in
 * std::invalid_argument, apart from a shape that is not a map, which is ignored.
 */
#include "layers/stroke/stroke.h"
#include "layers/stroke/arrow_cap.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(StrokeShape, WritesOnlyWhatDiffers) {
    EXPECT_EQ(StrokeShape{}.toJson().dump(), "{}");
    // Angle and amp have no use without contrast, so on their own they are not written. The next
    // check sets a contrast of 0.5, and the same 30 and 2 appear.
    EXPECT_EQ((StrokeShape{.nibAngle = 30, .nibAmp = 2}.toJson().dump()), "{}");
    EXPECT_EQ((StrokeShape{0.1, 30, 0.5, 2, 0.25, true}.toJson().dump()),
              R"({"variance":0.1,"nibAngle":30.0,"nibContrast":0.5,"nibAmp":2.0,"openAt":0.25,"flatEnds":true})");
    const StrokeShape read = StrokeShape::fromJson(Json::parse(R"({"nibContrast":0.5})"));
    // Keys that are absent take the field defaults, so a short text equals a shape with that one
    // field set.
    EXPECT_EQ(read, (StrokeShape{.nibContrast = 0.5}));
    EXPECT_EQ(StrokeShape::fromJson(read.toJson()), read);
    // The number 1 does not pass for true.
    EXPECT_THROW(StrokeShape::fromJson(Json::parse(R"({"flatEnds":1})")), std::invalid_argument);
    EXPECT_THROW(StrokeShape::fromJson(Json::parse(R"({"variance":"x"})")), std::invalid_argument);
}

TEST(Stroke, PressuresGoToTheirPointsByIndex) {
    // There are three points but two pressures, so the last point must go without one rather than
    // borrow a neighbour's or read past the list.
    const Stroke stroke{.points = {{0, 0}, {1, 1}, {2, 2}}, .pressures = std::vector<double>{0.2, 0.4}};
    EXPECT_TRUE(stroke.hasRealPressure());
    const std::vector<PenInputPoint> input = stroke.toPointVectors();
    ASSERT_EQ(input.size(), 3u);
    EXPECT_EQ(input[1], (PenInputPoint{1, 1, 0.4}));
    EXPECT_FALSE(input[2].pressure);
    // A list that is present but empty does not count as real pressure.
    EXPECT_FALSE(Stroke{.pressures = std::vector<double>{}}.hasRealPressure());
}

TEST(Stroke, JsonRoundTripAndKeyOrder) {
    const Json json = Json::parse(
        R"({"points":[[0.0,0.0],[10.5,-3.0]],"fillStyle":{"type":"solid","color":4278190335},"strokeWidth":6.0,)"
        R"("smoothing":0.3,"streamline":0.6,"thinning":0.1,"pressureSensitive":false,"opacity":0.5,"blendMode":24,)"
        R"("taperStart":true,"taperEnd":false,"pressures":[0.5,1.0],"shape":{"flatEnds":true}})");
    const Stroke stroke = Stroke::fromJson(json);
    // The blend mode travels as a number, and 24 must map to multiply; a shifted enum would change
    // stored strokes.
    EXPECT_EQ(stroke.blendMode, BlendMode::multiply);
    EXPECT_EQ(Stroke::fromJson(stroke.toJson()), stroke);
    // Equal strokes must hash alike, or hashed lookups would miss them.
    EXPECT_EQ(Stroke::fromJson(stroke.toJson()).hash(), stroke.hash());
    std::vector<std::string> keys;
    // The JSON is held in a variable because items() refers to it, and a temporary would be gone
    // while the loop runs.
    const Json written = stroke.toJson();
    for (const auto& item : written.items()) keys.push_back(item.key());
    // Keys come out in the order they are written, not sorted by name, so reordering the writer
    // breaks this check.
    EXPECT_EQ(keys, (std::vector<std::string>{"points", "fillStyle", "strokeWidth", "smoothing", "streamline",
                                              "thinning", "pressureSensitive", "opacity", "blendMode", "taperStart",
                                              "taperEnd", "pressures", "shape"}));
    // Defaults of the optional keys; a nib that is not a map is no nib.
    const Stroke minimal = Stroke::fromJson(
        Json::parse(R"({"points":[],"fillStyle":{"type":"solid","color":0},"strokeWidth":2,"shape":5})"));
    // Points and fill are given, and the shape of 5 is dropped without an error.
    EXPECT_EQ(minimal, (Stroke{.fillStyle = SolidFill{0}, .strokeWidth = 2}));
}

TEST(Stroke, RefusesBadInput) {
    // The first three texts lack one required key each. The others have a point with one
    // coordinate, a coordinate that is text, blend modes beyond either end of the range, and a
    // pressure that is text.
    for (const char* text : {
             R"({"fillStyle":{"type":"solid","color":0},"strokeWidth":2})",
             R"({"points":[],"strokeWidth":2})",
             R"({"points":[],"fillStyle":{"type":"solid","color":0}})",
             R"({"points":[[1]],"fillStyle":{"type":"solid","color":0},"strokeWidth":2})",
             R"({"points":[[1,"a"]],"fillStyle":{"type":"solid","color":0},"strokeWidth":2})",
             R"({"points":[],"fillStyle":{"type":"solid","color":0},"strokeWidth":2,"blendMode":29})",
             R"({"points":[],"fillStyle":{"type":"solid","color":0},"strokeWidth":2,"blendMode":-1})",
             R"({"points":[],"fillStyle":{"type":"solid","color":0},"strokeWidth":2,"pressures":["x"]})",
         })
        EXPECT_THROW(Stroke::fromJson(Json::parse(text)), std::invalid_argument) << text;
}

TEST(Stroke, CopyWithAppliesEveryArgumentAndClears) {
    const Stroke stroke{.pressures = std::vector<double>{1}, .shape = StrokeShape{.flatEnds = true}};
    // An empty argument keeps the stroke's own value, so fill and width change here while the
    // shape carries over.
    const Stroke copy = stroke.copyWith({}, FillStyle(SolidFill{0xFFFF0000u}), 9);
    EXPECT_EQ(copy.fillStyle, FillStyle(SolidFill{0xFFFF0000u}));
    EXPECT_EQ(copy.strokeWidth, 9);
    EXPECT_EQ(copy.shape, stroke.shape);
    // Since an empty argument means keep, it cannot clear a field. The two trailing flags do that,
    // for pressures and shape.
    const Stroke cleared = stroke.copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, true, true);
    EXPECT_FALSE(cleared.pressures);
    EXPECT_FALSE(cleared.shape);
}

TEST(ArrowCap, Names) {
    EXPECT_EQ(arrowCapFromName("triangleNode"), ArrowCap::triangleNode);
    // An unknown name gives nothing rather than a default cap.
    EXPECT_FALSE(arrowCapFromName("arrow"));
    // toString puts the type before the name, while arrowCapName gives the bare name that
    // arrowCapFromName reads.
    EXPECT_EQ(toString(ArrowCap::openV), "ArrowCap.openV");
    EXPECT_EQ(arrowCapName(ArrowCap::none), "none");
}

}  // namespace
}  // namespace vd
