#include "core/theme/app_theme_notifier.h"

#include "core/config/preference_store_provider.h"
#include "core/theme/app_theme_option.h"
#include "core/theme/tessaryn_colors.h"

#include <string>

namespace vd {

AppThemeId AppThemeNotifier::build(Ref& ref) {
    // The store answers at once, so the stored theme is the first state and no other theme
    // shows while it loads.
    const std::shared_ptr<PreferenceStore> preferences = ref.read(preferenceStoreProvider);
    const std::optional<std::string> stored = preferences->getString(std::string(preferenceKey));
    return stored ? parse(*stored) : AppThemeId::classicDark;
}

void AppThemeNotifier::setTheme(AppThemeId id) {
    if (id == state()) return;
    setState(id);
    ref().read(preferenceStoreProvider)->setString(std::string(preferenceKey), std::string(appThemeIdName(id)));
}

AppThemeId AppThemeNotifier::parse(std::string_view name) {
    return appThemeIdFromName(name).value_or(AppThemeId::classicDark);
}

const NotifierProvider<AppThemeNotifier> appThemeProvider;

// The process-wide accent is published as the palette is derived, before any watcher of the
// palette runs: controls that read TessarynColors while they recolour see the new theme's accent.
const Provider<TessarynPalette> tessarynPaletteProvider([](Ref& ref) {
    const TessarynPalette& palette = appThemeOption(ref.watch(appThemeProvider)).palette;
    TessarynColors::applyTheme(palette);
    return palette;
});

}  // namespace vd
