// The holder of the chosen theme, its provider and the derived active palette.
#pragma once

#include "core/theme/app_theme_id.h"
#include "core/theme/tessaryn_palette.h"
#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "framework/providers/provider.h"

#include <string_view>

namespace vd {

class AppThemeNotifier : public Notifier<AppThemeId> {
  public:
    static constexpr std::string_view preferenceKey = "tessaryn_app_theme";

    // The stored theme, or Classic Dark when none is stored or its name is unknown.
    AppThemeId build(Ref& ref) override;

    // Publishes id, then stores its name; nothing happens when id is already current.
    void setTheme(AppThemeId id);

    // The id with exactly this name, or Classic Dark.
    static AppThemeId parse(std::string_view name);
};

extern const NotifierProvider<AppThemeNotifier> appThemeProvider;

// The palette of the current theme; every themed control watches it.
extern const Provider<TessarynPalette> tessarynPaletteProvider;

}  // namespace vd
