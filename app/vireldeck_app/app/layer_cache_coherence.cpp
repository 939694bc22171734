#include "vireldeck_app/app/layer_cache_coherence.h"

#include "framework/lifetime/subscription.h"
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "services/fonts/sources/installed_font_registry.h"
#include "engine/image/backdrop/backdrop_snapshot_cache.h"
#include "engine/image/lut/lut_texture_cache.h"
#include "engine/image/lut/tone_curve_lut_cache.h"
#include "engine/image/textures/frost_noise_texture.h"
#include "engine/image/textures/material_texture_cache.h"
#include "engine/smart_object/smart_filter_raster_cache.h"
#include "engine/smart_object/smart_object_raster_cache.h"

#include <initializer_list>
#include <vector>

namespace vd {

void installLayerCacheCoherence() {
    static const std::vector<Subscription> subscriptions = [] {
        BackdropSnapshotCache& snapshots = BackdropSnapshotCache::instance();
        std::vector<Subscription> made;
        made.push_back(snapshots.clearOn(BevelFieldCache::instance()));
        made.push_back(snapshots.clearOn(StrokeContourCache::instance()));
        made.push_back(snapshots.clearOn(MaterialTextureCache::instance()));
        made.push_back(snapshots.clearOn(FrostNoiseTexture::instance()));
        made.push_back(snapshots.clearOn(SmartObjectRasterCache::instance()));
        made.push_back(snapshots.clearOn(SmartFilterRasterCache::instance()));
        made.push_back(snapshots.clearOn(InstalledFontRegistry::instance()));
        made.push_back(InstalledFontRegistry::instance().addListener([] { LayerEffectCache::instance().clear(); }));
        // A grade drawn before its LUT picture or curve table landed went without it: the passes of
        // the layers holding it and the snapshots beneath whatever lies above show it so.
        for (ChangeNotifier* tables :
             std::initializer_list<ChangeNotifier*>{&LutTextureCache::instance(), &ToneCurveLutCache::instance()}) {
            made.push_back(snapshots.clearOn(*tables));
            made.push_back(tables->addListener([] { LayerEffectCache::instance().clear(); }));
        }
        return made;
    }();
}

}  // namespace vd
