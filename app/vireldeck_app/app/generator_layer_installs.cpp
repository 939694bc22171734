#include "vireldeck_app/app/generator_layer_installs.h"

#include "core/fonts/font_generation.h"
#include "engine/effects/effect_cache_key.h"
#include "engine/effects/effect_seams.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/image/backdrop/backdrop_snapshot_cache.h"
#include "framework/lifetime/subscription.h"
#include "framework/logging/log.h"
#include "layers/generator/generator_layer.h"
#include "layers/generator/generator_raster_cache.h"
#include "layers/group/group_layer.h"
#include "services/fonts/sources/font_availability.h"
#include "services/fonts/sources/font_family_key.h"
#include "services/fonts/sources/installed_font_registry.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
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

// The families the toolkit draws in now, lower-cased: its own (shipped, embedded, registered
// installed ones and the host's) and the names registered faces stand in for.
std::set<std::string> toolkitFamilies() {
    std::set<std::string> names;
    for (const QString& family : QFontDatabase::families()) names.insert(fontFamilyKey(family.toStdString()));
    for (const QString& name : QFont::substitutions())
        if (QFontDatabase::hasFamily(QFont::substitute(name))) names.insert(fontFamilyKey(name.toStdString()));
    return names;
}

// Whether text draws in the family now: one shipped with the application or known to the
// toolkit, or an installed family once it is live. Asked again once the font generation moves,
// since any registration may make a family usable.
bool fontIsUsable(const std::string& family) {
    static std::optional<std::uint64_t> generation;
    static std::set<std::string> families;
    static std::map<std::string, bool> memo;
    if (const std::uint64_t now = FontGeneration::current(); now != generation) {
        generation = now;
        families = toolkitFamilies();
        memo.clear();
    }
    if (const auto found = memo.find(family); found != memo.end()) return found->second;
    bool usable = false;
    switch (fontAvailabilityOf(family, families)) {
        case FontAvailability::bundled:
        case FontAvailability::system:
            usable = true;
            break;
        case FontAvailability::installed:
            // A family that another identity holds live still draws, in that face.
            usable =
                InstalledFontRegistry::instance().isLiveInEngine(family) || families.contains(fontFamilyKey(family));
            break;
        case FontAvailability::downloadable:
        case FontAvailability::unavailable:
            break;
    }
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
