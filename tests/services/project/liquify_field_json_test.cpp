// An image layer saved with the older liquify field: it opens as a mesh, saves as "liquifyMesh",
// and a field that cannot convert stops the open naming the layer.
#include "layers/image/image_layer.h"
#include "core/json/layer_read_error.h"
#include "services/project/layer_codec.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>

namespace vd {
namespace {

QByteArray png() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray field(const std::vector<float>& values) {
    QByteArray bytes(qsizetype(values.size() * 4), Qt::Uninitialized);
    for (size_t i = 0; i < values.size(); ++i)
        qToLittleEndian(std::bit_cast<quint32>(values[i]), reinterpret_cast<uchar*>(bytes.data()) + 4 * i);
    return bytes;
}

Json olderImage(Json liquify) {
    Json json = Json::parse(R"({"id":"img","name":"Portrait","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],
        "bounds":[0,0,100,100],"type":"image","assetRef":"assets/img_p.png","sourceWidth":4,"sourceHeight":4,
        "fileName":"p.png"})");
    json["liquify"] = std::move(liquify);
    return json;
}

AssetLoader loaderOf(std::map<std::string, QByteArray> assets) {
    return [assets = std::move(assets)](const std::string& reference) -> std::optional<QByteArray> {
        const auto found = assets.find(reference);
        return found == assets.end() ? std::nullopt : std::optional<QByteArray>(found->second);
    };
}

const Json kField = Json::parse(R"({"assetRef":"liquify/img.field","gridW":2,"gridH":2,"anchorRect":[0,0,100,100]})");

TEST(LiquifyFieldJson, TheOlderFieldOpensAsAMeshAndSavesAsOne) {
    std::map<std::string, QByteArray> assets{{"assets/img_p.png", png()},
                                             {"liquify/img.field", field({4, 0, 8, 2, 0, -4, 12, 6})}};
    const LayerPtr read = layerFromJson(olderImage(kField), loaderOf(assets));
    const auto& image = dynamic_cast<const ImageLayer&>(*read);
    ASSERT_TRUE(image.fields().liquifyMesh);
    EXPECT_TRUE(image.needsLiquifyMeshPath());

    const LayerJson written = layerToJson(*read);
    EXPECT_FALSE(written.json.contains("liquify"));
    ASSERT_TRUE(written.json.contains("liquifyMesh"));
    EXPECT_EQ(written.json["liquifyMesh"]["gridW"], 256);
    EXPECT_EQ(written.json["liquifyMesh"]["anchorRect"].dump(), "[0.0,0.0,100.0,100.0]");
    const LayerPtr again = layerFromJson(written.json, loaderOf(written.assets));
    EXPECT_TRUE(again->equals(*read));

    // A newer mesh beside the older field wins.
    Json both = written.json;
    both["liquify"] = kField;
    std::map<std::string, QByteArray> all = written.assets;
    all["liquify/img.field"] = field({0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(layerFromJson(both, loaderOf(all))->equals(*read));

    // A field that moves nothing opens as no liquify, as a save would leave it.
    assets["liquify/img.field"] = field(std::vector<float>(8, 0.0f));
    const LayerPtr still = layerFromJson(olderImage(kField), loaderOf(assets));
    EXPECT_FALSE(dynamic_cast<const ImageLayer&>(*still).fields().liquifyMesh);
}

TEST(LiquifyFieldJson, AFieldThatCannotConvertNamesTheLayer) {
    std::map<std::string, QByteArray> assets{{"assets/img_p.png", png()},
                                             {"liquify/img.field", field({4, 0, 8, 2, 0, -4})}};
    try {
        layerFromJson(olderImage(kField), loaderOf(assets));
        ADD_FAILURE() << "a field of three samples for a 2x2 grid converted";
    } catch (const LayerIndexError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "layer \"Portrait\" (img): liquify: the field holds 3 samples, fewer than the 2x2 grid needs");
    }
    Json mistyped = kField;
    mistyped["gridH"] = "2";
    EXPECT_THROW(layerFromJson(olderImage(mistyped), loaderOf(assets)), LayerTypeError);
    // Without its field the layer opens without a liquify, as a missing mesh does.
    Json elsewhere = kField;
    elsewhere["assetRef"] = "liquify/other.field";
    const LayerPtr plain = layerFromJson(olderImage(elsewhere), loaderOf(assets));
    EXPECT_FALSE(dynamic_cast<const ImageLayer&>(*plain).fields().liquifyMesh);
}

}  // namespace
}  // namespace vd
