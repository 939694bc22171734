// The two preset actions of the Showcase: save the current Showcase as a preset file, and open a
// preset file into the Showcase on screen as one undo step "Open preset". The file panels are
// seams a host or a test may replace.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "services/showcase/timeline/showcase_preset.h"
#include "ui/widgets/tessaryn_menu.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class PreferenceStore;
class ProviderContainer;

struct ShowcasePresetSeams {
    // Suggested file name and preset text; answers whether it saved.
    std::function<Task<bool>(std::string suggestedName, std::string text)> save;
    // The chosen file's text, or none when the user cancelled.
    std::function<Task<std::optional<std::string>>()> open;
};

extern const Provider<ShowcasePresetSeams> showcasePresetSeamsProvider;

// The text shown for a result that opens nothing; empty for a preset that opens.
QString showcasePresetErrorText(const ShowcasePresetResult& result);

Task<void> saveShowcasePreset(ProviderContainer& container);
// `context` locates the edit scope the step goes to; nothing is applied once it is gone.
Task<void> openShowcasePreset(ProviderContainer& container, QObject* context);

// The Preset menu: "Save preset..." and "Open preset...", the latter committing through the scope
// of `context`.
std::vector<TessarynMenuEntry> showcasePresetMenuEntries(ProviderContainer& container, QObject* context);

// The default panels: the save panel for ".tnshowcase" (written through a temporary file and a
// rename) and the open panel for preset files, both starting in the folder last used for exports.
Task<bool> saveShowcasePresetFile(std::shared_ptr<PreferenceStore> preferences, std::string suggestedName,
                                  std::string text);
Task<std::optional<std::string>> openShowcasePresetFile(std::shared_ptr<PreferenceStore> preferences);

}  // namespace vd
