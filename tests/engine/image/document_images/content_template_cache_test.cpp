// A content-along-path template picture reaches the image layer cache once, from the layer codec
// and from the export warmer, and only while the cache lacks it.
#include "engine/image/content_template_cache/content_template_cache.h"

#include "layers/content_path/content_along_path_layer.h"
#include "layers/image/image_layer.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/image/content_template_cache/document_image_warmer.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "services/project/layer_codec.h"
#include "services/project/template_image_hook.h"
#include "support/image_bytes.h"
#include "support/settle_task.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace vd {
namespace {

QByteArray greenPng() {
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    return test::pngOf(image);
}

// The bounds and the source size both repeat the 6 x 4 of the PNG, so the layer describes its
// picture truthfully.
std::shared_ptr<const ImageLayer> templateLayer(std::string id) {
    LayerCommon common;
    common.id = std::move(id);
    common.bounds = QRectF(0, 0, 6, 4);
    return std::make_shared<ImageLayer>(
        std::move(common), greenPng(),
        ImageLayerFields{.sourceWidth = 6, .sourceHeight = 4, .fileName = "template.png"});
}

TEST(ContentTemplates, ATemplatePictureIsDecodedOnceAndOnlyWhenAbsent) {
    int decodes = 0;
    // A cache of the test's own, with the real decoder behind a counter. The shared instance could
    // already hold pictures and would not count.
    ImageLayerCache cache([&decodes](QByteArray bytes, double drawnScale) {
        ++decodes;
        return decodeImageSrgb(std::move(bytes), DecodeOptions{.drawnScale = drawnScale});
    });
    const auto item = templateLayer("template");
    ContentTemplateCache::wire(*item, cache);
    // wire() does not wait for the decode. The event loop has to run until the picture arrives,
    // for at most 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.contains("template"); }, 20000));
    EXPECT_EQ(cache.get("template")->size(), QSize(6, 4));
    ContentTemplateCache::wire(*item, cache);
    // Gives work queued by the second call a chance to run, so that a needless decode would be
    // counted before the check below.
    QCoreApplication::processEvents();
    EXPECT_EQ(decodes, 1);
}

TEST(ContentTemplates, TheCodecTellsItsHookOfAnImageTemplateAndTheWarmerDecodesIt) {
    const auto item = templateLayer("warmed-template");
    std::vector<std::string> told;
    {
        // The hook lasts as long as its subscription, so it ends with this block and the warming
        // below is not recorded. `told` is declared outside to be read afterwards.
        const Subscription hook =
            installTemplateImageRead([&told](const ImageLayer& read) { told.push_back(read.id()); });
        LayerCommon common;
        common.id = "along";
        ContentAlongPathFields fields;
        fields.itemTemplate = item;
        fields.path = VectorPath{{PathAnchor{{0, 0}}, PathAnchor{{50, 0}}}, false};
        const ContentAlongPathLayer along(common, fields);
        LayerJson written = layerToJson(along);
        // Hands the codec the asset bytes it wrote itself, found by name, so the round trip needs
        // no project on disk. An unknown name gives no value instead of an empty array.
        const AssetLoader assets = [&written](const std::string& name) -> std::optional<QByteArray> {
            const auto found = written.assets.find(name);
            if (found == written.assets.end()) return std::nullopt;
            return found->second;
        };
        const LayerPtr read = layerFromJson(written.json, assets);
        ASSERT_EQ(read->kindName(), ContentAlongPathLayer::kind);
    }
    // The hook was in place for both writing and reading, so one entry means that the template was
    // told of exactly once in the round trip.
    EXPECT_EQ(told, std::vector<std::string>{"warmed-template"});

    // The instance is shared by the whole process. Removing the id first makes sure that the final
    // check sees a picture the warmer brought.
    ImageLayerCache::instance().remove("warmed-template");
    LayerCommon common;
    common.id = "along-2";
    ContentAlongPathFields fields;
    fields.itemTemplate = item;
    fields.path = VectorPath{{PathAnchor{{0, 0}}, PathAnchor{{50, 0}}}, false};
    Task<void> warming = warmDocumentImages(WarmRecord{{}, std::make_shared<ContentAlongPathLayer>(common, fields)});
    // Unlike wire(), the warmer returns a task that ends when its pictures are in the cache, so
    // the check can follow at once without polling.
    test::settle(warming);
    EXPECT_TRUE(ImageLayerCache::instance().contains("warmed-template"));
}

}  // namespace
}  // namespace vd
