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

// The open document's composite icon in the studio's active variant, sizePx wide (square for a
// square design), on a transparent background, its playing pictures at the animation clock's
// present time; the design itself, never the Showcase's own icon picture. A render failure is
// thrown.
using ShowcaseIconRender = std::function<Task<QImage>(int sizePx)>;
extern const Provider<ShowcaseIconRender> showcaseIconRenderProvider;

}  // namespace vd
