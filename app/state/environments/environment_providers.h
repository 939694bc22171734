// The application-wide holders of the online HDRI library and the installed HDRIs: the client,
// the listing (loaded once, kept for the life of the application), the library, the decoded
// environment maps and the browser's filter, which outlives the browser panel.
#pragma once

#include "framework/providers/providers.h"
#include "services/hdri/library/env_map_cache.h"
#include "services/hdri/library/hdri_library.h"
#include "services/hdri/library/hdri_source.h"
#include "services/polyhaven/client/polyhaven_catalog.h"
#include "services/polyhaven/client/polyhaven_client.h"
#include "services/polyhaven/model/polyhaven_asset.h"
#include "services/polyhaven/model/polyhaven_resolution.h"
#include "state/library/texture_browser_filter.h"

#include <memory>
#include <vector>

namespace vd {

using HdriBrowserFilter = TextureBrowserFilter<PolyHavenResolution>;

extern const Provider<std::shared_ptr<PolyHavenClient>> polyHavenClientProvider;
// Where installs download from: the client above unless a test puts another source in.
extern const Provider<std::shared_ptr<HdriSource>> hdriInstallSourceProvider;
extern const Provider<std::shared_ptr<PolyHavenCatalog>> polyHavenCatalogProvider;
extern const FutureProvider<std::vector<PolyHavenAsset>> polyHavenHdrisProvider;
extern const Provider<std::shared_ptr<HdriLibrary>> hdriLibraryProvider;
extern const Provider<std::shared_ptr<EnvMapCache>> envMapCacheProvider;
extern const NotifierProvider<HdriBrowserFilterNotifier<PolyHavenResolution>> hdriBrowserFilterProvider;

}  // namespace vd
