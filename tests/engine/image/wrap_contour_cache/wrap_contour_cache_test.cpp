// The outlines text wraps around in contour mode: a smart object's painted raster, a mask cutting
// a picture, and a picture replaced under the same layer.
#include "engine/image/wrap_contour_cache/wrap_contour_cache.h"
#include "layers/image/image_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "layers/text_wrap/pass/wrap_obstacles.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/smart_object/smart_object_raster_cache.h"

#include "support/settle_task.h"

#include <QImage>

#include <gtest/gtest.h>

namespace vd {
namespace {

constexpr QRectF kBox(0, 0, 100, 100);

TextWrap contourWrap() {
    TextWrap wrap;
    wrap.mode = TextWrapMode::contour;
    return wrap;
}

// 100 x 100 pixels, opaque only in the columns [from, to).
std::shared_ptr<const QImage> columns(int from, int to) {
    auto picture = std::make_shared<QImage>(100, 100, QImage::Format_RGBA8888_Premultiplied);
    picture->fill(Qt::transparent);
    for (int y = 0; y < 100; ++y)
        for (int x = from; x < to; ++x) picture->setPixelColor(x, y, Qt::red);
    return picture;
}

LayerCommon commonOf(const std::string& id) {
    LayerCommon common;
    common.id = id;
    common.bounds = kBox;
    return common;
}

std::shared_ptr<const ImageLayer> imageLayer(const std::string& id, std::optional<LayerMask> mask = std::nullopt) {
    ImageLayerFields fields;
    fields.sourceWidth = 100;
    fields.sourceHeight = 100;
    return std::make_shared<const ImageLayer>(commonOf(id), QByteArray("unused"), fields, LayerDeformations{},
                                              std::nullopt, std::move(mask), contourWrap());
}

// The outline's box once the export's wait has made it.
QRectF outlineBox(const LayerPtr& layer) {
    WrapContourCache& cache = WrapContourCache::instance();
    Task<void> ensuring = cache.ensure({layer});
    test::settle(ensuring);
    const std::optional<std::vector<QPolygonF>> polygons = cache.polygonsFor(*layer);
    if (!polygons || polygons->empty()) return QRectF();
    return polygonsBounds(*polygons);
}

void expectBox(const QRectF& seen, const QRectF& wanted) {
    EXPECT_NEAR(seen.left(), wanted.left(), 0.5);
    EXPECT_NEAR(seen.right(), wanted.right(), 0.5);
    EXPECT_NEAR(seen.top(), wanted.top(), 0.5);
    EXPECT_NEAR(seen.bottom(), wanted.bottom(), 0.5);
}

TEST(WrapContourCache, ASmartObjectWrapsByTheRasterItPaints) {
    SmartObjectFields fields;
    fields.source.size = QSizeF(100, 100);
    fields.textWrap = contourWrap();
    const auto smart = std::make_shared<const SmartObjectLayer>(commonOf("smart"), fields);
    WrapContourCache& cache = WrapContourCache::instance();
    EXPECT_FALSE(cache.polygonsFor(*smart)) << "no raster yet: it wraps as its box";
    const uint64_t before = cache.generation();
    SmartObjectRasterCache::instance().put("smart", columns(0, 40), fields.source);
    EXPECT_GT(cache.generation(), before) << "the raster landing asks for the wrap again";
    expectBox(outlineBox(smart), QRectF(0, 0, 40, 100));
    SmartObjectRasterCache::instance().remove("smart");
    cache.remove("smart");
}

TEST(WrapContourCache, AMaskCutsThePictureItCovers) {
    QByteArray alpha(100 * 100, '\0');
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) alpha[y * 100 + x] = char(255);
    const auto layer = imageLayer("masked", LayerMask(alpha, 100, 100, kBox));
    ImageLayerCache::instance().put("masked", columns(0, 100));
    expectBox(outlineBox(layer), QRectF(50, 0, 50, 100));
    // Without the mask the same picture gives the whole box: the mask is part of the key.
    const auto unmasked = imageLayer("masked");
    expectBox(outlineBox(unmasked), kBox);
    ImageLayerCache::instance().remove("masked");
    WrapContourCache::instance().remove("masked");
}

// The first picture is let go before the second is made, so the allocator may well hand the
// second the first one's address: its outline must still be its own.
TEST(WrapContourCache, APictureReplacedUnderTheSameLayerGetsItsOwnOutline) {
    const auto layer = imageLayer("replaced");
    ImageLayerCache::instance().put("replaced", columns(0, 30));
    expectBox(outlineBox(layer), QRectF(0, 0, 30, 100));
    ImageLayerCache::instance().remove("replaced");
    ImageLayerCache::instance().put("replaced", columns(60, 100));
    expectBox(outlineBox(layer), QRectF(60, 0, 40, 100));
    ImageLayerCache::instance().remove("replaced");
    WrapContourCache::instance().remove("replaced");
}

}  // namespace
}  // namespace vd
