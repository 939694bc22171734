// The effect renderer as start-up plugs it in: the layer model's reach, the compositor's fill
// opacity, and the effect cache dropping a layer's passes when its picture or mask image changes,
// when a group's visibility is applied, and all of them when the document state is replaced.
#include "vireldeck_app/app/effect_renderer_installs.h"
#include "engine/compositor/compositor_seams.h"
#include "layers/base/layer_seams.h"
#include "layers/mask/layer_mask.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/mask/layer_mask_cache.h"
#include "state/documents/document/document_layer_services.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(EffectRendererInstalls, PicturesMasksAndTheDocumentReachTheEffectCache) {
    installEffectRenderer();
    EXPECT_DOUBLE_EQ(effectOutwardReach({DropShadowEffect{}}, 10, 10), 32);
    ASSERT_TRUE(CompositorSeams::current().renderWithEffects);
    ASSERT_TRUE(CompositorSeams::current().compositeAlphaFor);

    LayerEffectCache& cache = LayerEffectCache::instance();
    cache.clear();
    // "<clears>.0" for every layer now; one invalidation makes it "<clears>.1".
    const std::string fresh = cache.generationTag("any");
    const std::string once = fresh.substr(0, fresh.size() - 1) + "1";
    ImageLayerCache::instance().put("picture",
                                    std::make_shared<const QImage>(4, 4, QImage::Format_RGBA8888_Premultiplied));
    EXPECT_EQ(cache.generationTag("picture"), once) << "a new picture drops the layer's passes";

    LayerMask mask(QByteArray(16, char(200)), 4, 4, QRectF(0, 0, 4, 4), true, false, 1, 0, 0);
    static_cast<void>(test::settle(LayerMaskCache::instance().decodeFor("masked", mask)));
    EXPECT_EQ(cache.generationTag("masked"), once) << "a new mask image drops them too";

    cache.put("kept|c|k|p0", QImage(2, 2, QImage::Format_RGBA8888_Premultiplied), {});
    DocumentLayerServices::current().clearLayerEffects();
    EXPECT_EQ(cache.entryCount(), 0u);
}

}  // namespace
}  // namespace vd
