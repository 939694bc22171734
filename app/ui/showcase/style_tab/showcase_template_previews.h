// The preview pictures of the templates grid. A template's picture is the first of its frames that
// shows the device whole (showcase_template_preview_frame.h): the one shipped with the application
// when there is one, else one rendered earlier into the cache folder, else it is rendered on first
// use through the preview renderer (a seam the host fills with the Showcase renderer) and kept in
// the cache folder. Until a picture exists the tile shows its placeholder glyph.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "services/showcase/library/showcase_template.h"

#include <QImage>
#include <QString>

#include <cstdint>

#include <functional>
#include <optional>
#include <string>

namespace vd {

// Renders a template's preview frame as a 16:9 picture; none when it cannot.
using ShowcaseTemplatePreviewRender =
    std::function<Task<std::optional<QImage>>(ProviderContainer& providers, ShowcaseTemplate templ)>;

// The Showcase renderer through the scene lease, once the screen's live viewport shows its scene
// (the renderer is then known to run, and the first screen is not kept waiting); none when no
// viewport is shown or its scene never comes.
extern const Provider<ShowcaseTemplatePreviewRender> showcaseTemplatePreviewRenderProvider;

// What a template's preview shows: the template applied to the starter Showcase of its device (the
// default phone, the foldable for foldable-only templates), framed 16:9, at its preview moment.
struct ShowcaseTemplatePreviewShot {
    ShowcaseTimeline timeline;
    std::string deviceId;
    int64_t tMs = 0;
};
// None while the catalog is not there or lacks the device.
std::optional<ShowcaseTemplatePreviewShot> showcaseTemplatePreviewShot(ProviderContainer& providers,
                                                                       const ShowcaseTemplate& templ);

// That shot rendered 480 x 270 through a lease of the scene.
// Renders run one at a time. None when the catalog, the lease or the render fails.
Task<std::optional<QImage>> showcaseRenderTemplatePreview(ProviderContainer& providers, ShowcaseTemplate templ);
// Where rendered previews are kept; the application's cache folder by default.
extern const Provider<QString> showcaseTemplatePreviewFolderProvider;

// Only ids of letters, digits, "_" and "-" name a file.
bool showcaseTemplatePreviewIdIsSafe(const std::string& id);

// The picture of a template, loaded (or rendered and stored) once per process and id.
Task<std::optional<QImage>> showcaseTemplatePreview(ProviderContainer& providers, ShowcaseTemplate templ);

}  // namespace vd
