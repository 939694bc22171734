#include "engine/adjustment/adjustment_installs.h"

#include "framework/assets/asset_paths.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/adjustments/image_adjustments.h"
#include "engine/adjustment/color_matrix.h"
#include "engine/adjustment/graded_image.h"
#include "engine/adjustment/image_adjustments_shader.h"
#include "engine/adjustment/lut_filter.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/image/layer_cache/image_layer_seams.h"
#include "engine/image/lut/lut_texture_cache.h"
#include "engine/image/lut/tone_curve_lut_cache.h"

namespace vd {
namespace {

constexpr QStringView kAssetsPrefix = u"assets/";

ImageLayerGrade imageLayerGradeParts() {
    ImageLayerGrade grade;
    grade.composedMatrix = [](const ImageAdjustments& adjustments) { return composedMatrixFor(adjustments); };
    grade.buildShader = [](const ImageAdjustments& adjustments, const QImage& picture, QSizeF size, const QImage* lut,
                           const QImage* toneCurves) -> std::optional<Shader> {
        const double intensity = lut ? adjustments.lutIntensity : 0;
        return ImageAdjustmentsShader::instance().buildShader(adjustments, toneCurves, size, picture, lut, intensity);
    };
    grade.isReady = [] { return ImageAdjustmentsShader::instance().isReady(); };
    return grade;
}

}  // namespace

std::optional<QString> builtInLutAsset(std::string_view lutId) {
    const std::optional<LutFilter> filter = lutFilterById(lutId);
    if (!filter) return std::nullopt;
    QString relative = filter->assetPath();
    if (relative.startsWith(kAssetsPrefix)) relative.remove(0, kAssetsPrefix.size());
    return assetPath(relative);
}

Task<void> warmAdjustmentLayer(WarmRecord record) {
    const auto* layer = dynamic_cast<const AdjustmentLayer*>(record.layer.get());
    if (!layer) co_return;
    const ImageAdjustments& adjustments = layer->adjustments();
    if (adjustments.needsShaderPath()) ensureAdjustmentShaderReady();
    if (adjustments.lutId) {
        Task<ImagePtr> loading = LutTextureCache::instance().ensure(*adjustments.lutId);
        co_await loading;
    }
    if (adjustments.toneCurves && !adjustments.toneCurves->isIdentity()) {
        Task<ImagePtr> building = ToneCurveLutCache::instance().ensure(layer->id(), *adjustments.toneCurves);
        co_await building;
    }
}

Subscription installAdjustmentGrading() {
    LutTextureCache::instance().setBuiltInLuts(&builtInLutAsset);
    // The program is compiled in: loading it only registers it, so start-up does not wait.
    ImageAdjustmentsShader::instance().ensureReady();
    setImageLayerGrade(imageLayerGradeParts());
    Subscription warmers = installExportCacheWarmers(ExportCacheWarmers{.warmLayer = &warmAdjustmentLayer});
    return Subscription([warmers = std::make_shared<Subscription>(std::move(warmers))] {
        setImageLayerGrade({});
        LutTextureCache::instance().setBuiltInLuts({});
        warmers->close();
    });
}

}  // namespace vd
