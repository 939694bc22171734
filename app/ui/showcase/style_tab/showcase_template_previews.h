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
using ShowcaseTemplatePreviewRender = std::function<Task<std::optional<QImage>>(ShowcaseTemplate)>;

// No renderer by default: previews come only from the shipped assets and the cache folder.
extern const Provider<ShowcaseTemplatePreviewRender> showcaseTemplatePreviewRenderProvider;
// Where rendered previews are kept; the application's cache folder by default.
extern const Provider<QString> showcaseTemplatePreviewFolderProvider;

// Only ids of letters, digits, "_" and "-" name a file.
bool showcaseTemplatePreviewIdIsSafe(const std::string& id);

// The picture of a template, loaded (or rendered and stored) once per process and id.
Task<std::optional<QImage>> showcaseTemplatePreview(ProviderContainer& providers, ShowcaseTemplate templ);

}  // namespace vd
