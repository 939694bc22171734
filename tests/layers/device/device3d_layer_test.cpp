// The device layer's derived queries, copies, material overrides and model digest.
#include "layers/device/device3d_layer.h"
#include "core/utils/sha1_hex.h"
#include "core/json/layer_read_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// The model bytes are just the text "glb", so these tests rest on the layer's fields and not on a
// parsed model.
std::shared_ptr<const Device3DLayer> device(std::optional<std::string> catalogId, Device3DKind kind) {
    LayerCommon common;
    common.id = "D";
    common.name = "Phone";
    Device3DFields fields;
    fields.glbBytes = std::make_shared<const QByteArray>("glb");
    fields.catalogId = std::move(catalogId);
    fields.kind = kind;
    return std::make_shared<Device3DLayer>(common, fields);
}

TEST(Device3DLayer, CutoutShadingAndCopies) {
    EXPECT_EQ(device("phone_plateau", Device3DKind::device)->screenCutout(), ScreenCutout::island);
    // The word island inside an id decides nothing: this id gives no cutout, while phone_plateau
    // above gives the island.
    EXPECT_EQ(device("Phone_Island", Device3DKind::device)->screenCutout(), ScreenCutout::none);
    EXPECT_EQ(device("phone_duo", Device3DKind::device)->screenCutout(), ScreenCutout::duoCover);
    // With no catalogue id on either layer, the kind alone makes the difference here.
    EXPECT_FALSE(device(std::nullopt, Device3DKind::prop)->flatShade());
    EXPECT_TRUE(device(std::nullopt, Device3DKind::aiObject)->flatShade());

    const auto layer = device(std::nullopt, Device3DKind::device);
    // The clear flag wins over a value given in the same call, so poseId ends up empty despite
    // "a". Fields not named keep their values, as fov does at 35.
    const auto copy = layer->copyWith({.yaw = 1.0, .poseId = "a", .clearPoseId = true});
    EXPECT_FALSE(copy->fields().poseId);
    EXPECT_EQ(copy->fields().yaw, 1.0);
    EXPECT_EQ(copy->fields().fov, 35.0);
    EXPECT_EQ(copy->fields().glbBytes, layer->fields().glbBytes);  // shared, never copied
}

TEST(Device3DMaterialOverride, JsonAndText) {
    // 4278190080 is 0xFF000000, opaque black. It does not fit a signed 32-bit integer, and the
    // fraction is cut off, not refused.
    const Device3DMaterialOverride black = Device3DMaterialOverride::fromJson(Json::parse(R"({"color":4278190080.7})"));
    EXPECT_EQ(black.color, 4278190080u);
    EXPECT_FALSE(black.roughness || black.metallic);
    EXPECT_EQ(black.toJson().dump(), R"({"color":4278190080})");
    // The colour is required, while roughness and metallic may be absent, as in the first case.
    EXPECT_THROW(Device3DMaterialOverride::fromJson(Json::parse(R"({"roughness":0.3})")), LayerTypeError);
    EXPECT_EQ((Device3DMaterialOverride{0xFFFFFFFFu, 0.5, std::nullopt}).toString(), "4294967295/0.5/null");
    // An absent roughness is a state of its own and differs from one that is set.
    EXPECT_NE((Device3DMaterialOverride{1, 0.5, std::nullopt}),
              (Device3DMaterialOverride{1, std::nullopt, std::nullopt}));
}

TEST(ModelDigest, EqualBytesShareADigestAndTheMemoKeepsNothingAlive) {
    auto first = std::make_shared<const QByteArray>("model");
    const std::string digest = modelDigest(first);
    // The digest is the first 20 of the 40 hex digits of the SHA-1. It depends on content, so a
    // second buffer with equal bytes gives the same text.
    EXPECT_EQ(digest, sha1Hex("model").substr(0, 20));
    EXPECT_EQ(modelDigest(std::make_shared<const QByteArray>("model")), digest);
    // The weak pointer sees whether the memo holds a strong reference. Once first is reset, no
    // owner is left in the test, so the buffer must be gone. If it stayed alive, each model ever
    // digested would stay in memory.
    const std::weak_ptr<const QByteArray> watch = first;
    first.reset();
    EXPECT_TRUE(watch.expired());
    // A new buffer, possibly at the freed address, gets its own digest.
    EXPECT_EQ(modelDigest(std::make_shared<const QByteArray>("other")), sha1Hex("other").substr(0, 20));
}

}  // namespace
}  // namespace vd
