// The preview pictures of the templates grid. A template's picture is its first frame: the one
// shipped with the application when there is one, else one rendered earlier into the cache
// folder, else it is rendered on first use through the preview renderer (a seam the host fills
// with the Showcase renderer) and kept in the cache folder. Until a picture exists the tile
// shows its placeholder glyph.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "services/showcase/library/showcase_template.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace vd {

// Renders the first frame of a template as a 16:9 picture; none when it cannot.
using ShowcaseTemplatePreviewRender =
    std::function<Task<std::optional<QImage>>(ProviderContainer& providers, ShowcaseTemplate templ)>;

// The Showcase renderer through the scene lease, once the screen's live viewport shows its scene
// (the renderer is then known to run, and the first screen is not kept waiting); none when no
// viewport is shown or its scene never comes.
extern const Provider<ShowcaseTemplatePreviewRender> showcaseTemplatePreviewRenderProvider;

// The template applied to the starter Showcase of its device (the default phone, the foldable for
// foldable-only templates), its frame at 0 ms rendered 480 x 270 through a lease of the scene.
// Renders run one at a time. None when the catalog, the lease or the render fails.
Task<std::optional<QImage>> showcaseRenderTemplatePreview(ProviderContainer& providers, ShowcaseTemplate templ);
// Where rendered previews are kept; the application's cache folder by default.
extern const Provider<QString> showcaseTemplatePreviewFolderProvider;

// Only ids of letters, digits, "_" and "-" name a file.
bool showcaseTemplatePreviewIdIsSafe(const std::string& id);

// The picture of a template, loaded (or rendered and stored) once per process and id.
Task<std::optional<QImage>> showcaseTemplatePreview(ProviderContainer& providers, ShowcaseTemplate templ);

}  // namespace vd
