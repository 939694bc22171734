// What starting a Showcase needs from its neighbours: the asset catalog once it is known, and
// the open icon design rendered as a picture. The catalog holders and the editor override these.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"

#include <QImage>

#include <functional>

namespace vd {

// The latest loaded catalog, else the one that ships with the application.
extern const FutureProvider<ShowcaseAssetCatalog> showcaseReadyCatalogProvider;

// The current design of the open document in the studio's active variant, sizePx square; a null
// image when there is nothing to render.
using ShowcaseIconRender = std::function<Task<QImage>(int sizePx)>;
extern const Provider<ShowcaseIconRender> showcaseIconRenderProvider;

}  // namespace vd
