// The icon picture a Showcase puts on the device's home screen: its own icon picture when it names
// one that loads, else the open design rendered.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace vd {

// The picture file at a path cropped to its centred square and scaled to sizePx, or none; read
// off the UI thread.
using ShowcaseOwnIconLoad = std::function<Task<std::optional<QImage>>(const QString& path, int sizePx)>;
extern const Provider<ShowcaseOwnIconLoad> showcaseOwnIconLoadProvider;

// Told the path of an own icon picture that did not load.
using ShowcaseMissingIcon = std::function<void(const std::string& path)>;

// A render function for the home screen: the own icon named by the studio's Showcase when it
// loads (onMissing hears of one that does not), otherwise showcaseIconRenderProvider's design.
ShowcaseIconRender showcaseIconPictureRender(ProviderContainer& providers, ShowcaseMissingIcon onMissing = {});

}  // namespace vd
