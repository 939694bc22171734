// Layer animation: defaults left out, clamped times, and a reader that never fails.
#include "layers/base/layer_animation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

LayerMotionPhase inPhase(const char* json) {
    return LayerAnimation::fromJson(Json::parse(json)).in;
}

TEST(LayerAnimationJson, WritesOnlyWhatMoves) {
    EXPECT_TRUE(LayerAnimation{}.toJson().is_null());
    const LayerAnimation fade{LayerMotionPhase{}.copyWith(LayerMotionKind::fade)};
    EXPECT_EQ(fade.toJson().dump(), R"({"in":{"kind":"fade"}})");

    LayerMotionPhase full = LayerMotionPhase{}.copyWith(LayerMotionKind::path, 900, 50, LayerMotionUnit::word,
                                                        VectorPath{{PathAnchor{{0, 0}}, PathAnchor{{1, 1}}}});
    full.direction = TransitionDirection::up;
    full.orient = true;
    const LayerAnimation both{full, LayerMotionPhase{}.copyWith(LayerMotionKind::blur)};
    EXPECT_EQ(both.toJson().dump(),
              R"({"in":{"kind":"path","durationMs":900,"delayMs":50,"direction":"up","unit":"word",)"
              R"("path":{"anchors":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}],"closed":false},"orient":true},)"
              R"("out":{"kind":"blur"}})");
    EXPECT_EQ(LayerAnimation::fromJson(Json::parse(both.toJson().dump())), both);
    EXPECT_EQ(LayerAnimation::fromJson(both.toJson()).hash(), both.hash());
    EXPECT_EQ(layerMotionKindText(LayerMotionKind::typewriter), "LayerMotionKind.typewriter");
}

TEST(LayerAnimationJson, ClampsRoundsAndNeverFails) {
    EXPECT_EQ(inPhase(R"({"in":{"kind":"rise","durationMs":50}})").durationMs, 100);
    EXPECT_EQ(inPhase(R"({"in":{"kind":"rise","durationMs":20000}})").durationMs, 10000);
    EXPECT_EQ(inPhase(R"({"in":{"kind":"rise","delayMs":-5}})").delayMs, 0);
    EXPECT_EQ(inPhase(R"({"in":{"kind":"rise","durationMs":650.5}})").durationMs, 651);
    EXPECT_EQ(inPhase(R"({"in":{"kind":"rise","durationMs":1e300}})").durationMs, 10000);
    EXPECT_TRUE(inPhase(R"({"in":{"kind":"spin","durationMs":900}})").isNone());
    EXPECT_EQ(inPhase(R"({"in":{"kind":"spin","durationMs":900}})"), LayerMotionPhase{});
    const LayerMotionPhase badPath = inPhase(R"({"in":{"kind":"path","path":{"anchors":[{"x":"a"}]},"delayMs":7}})");
    EXPECT_FALSE(badPath.path);
    EXPECT_EQ(badPath.delayMs, 7);
    EXPECT_FALSE(inPhase(R"({"in":{"kind":"fade","orient":"yes"}})").orient);
    EXPECT_EQ(inPhase(R"({"in":{"kind":"fade","direction":"sideways","unit":7}})"),
              LayerMotionPhase{}.copyWith(LayerMotionKind::fade));
    EXPECT_EQ(LayerAnimation::fromJson(Json::parse("[1]")), LayerAnimation{});
}

}  // namespace
}  // namespace vd
