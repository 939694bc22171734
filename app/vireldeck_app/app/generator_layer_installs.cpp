#include "vireldeck_app/app/generator_layer_installs.h"

#include "framework/lifetime/subscription.h"
#include "framework/logging/log.h"
#include "layers/generator/generator_layer.h"
#include "layers/generator/generator_raster_cache.h"
#include "layers/group/group_layer.h"
#include "services/effects/effect_cache_key.h"
#include "services/image/backdrop/backdrop_snapshot_cache.h"
#include "services/effects/effect_seams.h"
#include "services/export/flatten/export_cache_warm.h"
#include "services/fonts/font_generation.h"
#include "services/fonts/sources/installed_font_registry.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>

#include <cstdint>
#include <map>
#include <string>

namespace vd {
namespace {

// A generator layer that fails to bake shows nothing; the export goes on without it.
Task<void> warmGeneratorLayer(WarmRecord record) {
    const auto* layer = dynamic_cast<const GeneratorLayer*>(record.layer.get());
    if (!layer || !layer->recipe().isSupported() || layer->bounds().isEmpty()) co_return;
    try {
        co_await GeneratorRasterCache::instance().bakeNow(layer->id(), layer->recipe(), layer->rasterSize());
    } catch (const std::exception& error) {
        logFailure("GeneratorLayers", "a generator raster did not bake for an export", error);
    }
}

void collectGeneratorKeys(const EditorLayer& layer, std::string& buffer) {
    if (dynamic_cast<const GeneratorLayer*>(&layer)) {
        const std::optional<std::string> key = GeneratorRasterCache::instance().displayedKeyFor(layer.id());
        buffer += layer.id() + (key ? *key : std::string("-")) + ";";
    } else if (const auto* group = dynamic_cast<const GroupLayer*>(&layer)) {
        for (const LayerPtr& child : group->children()) collectGeneratorKeys(*child, buffer);
    }
}

std::string generatorTag(const EditorLayer& layer) {
    const bool holder = dynamic_cast<const GeneratorLayer*>(&layer) || dynamic_cast<const GroupLayer*>(&layer);
    if (!holder || !GeneratorRasterCache::instance().hasAnyRaster()) return {};
    std::string buffer;
    collectGeneratorKeys(layer, buffer);
    return buffer.empty() ? std::string() : "|g=" + hashText(buffer);
}

// Whether text draws in the family now: a face the toolkit holds under that name (shipped,
// embedded or on the system) or an installed family that is live. Asked again once the font
// generation moves, since any registration may make a family usable.
bool fontIsUsable(const std::string& family) {
    static std::uint64_t generation = 0;
    static std::map<std::string, bool> memo;
    if (const std::uint64_t now = FontGeneration::current(); now != generation) {
        generation = now;
        memo.clear();
    }
    if (const auto found = memo.find(family); found != memo.end()) return found->second;
    const QString name = QString::fromStdString(family);
    const bool usable = QFontDatabase::hasFamily(name) || QFontDatabase::hasFamily(QFont::substitute(name)) ||
                        InstalledFontRegistry::instance().isLiveInEngine(family);
    return memo.emplace(family, usable).first->second;
}

}  // namespace

void installGeneratorLayers() {
    GeneratorRasterCache::setFontProbe(fontIsUsable);
    EffectSeams seams = EffectSeams::current();
    seams.generatorTag = generatorTag;
    EffectSeams::install(std::move(seams));
    static const Subscription warmers = installExportCacheWarmers(ExportCacheWarmers{.warmLayer = warmGeneratorLayer});
    // What lies below a layer may hold a generator whose raster just changed.
    static const Subscription backdrops = BackdropSnapshotCache::instance().clearOn(GeneratorRasterCache::instance());
}

}  // namespace vd
