// The Showcase screen of one project as the window hosts it, shown at 1280 x 800 over the display
// suites' overrides (showcase_display_fixture.h); its workspace is opened by the suite. For the
// suites that link the Showcase screen.
#pragma once

#include "support/showcase_display_fixture.h"

#include "framework/providers/provider_container.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/screen/showcase_standalone_host.h"

#include <QLabel>

#include <functional>
#include <utility>

namespace vd {

struct ShowcaseDisplayHost {
    explicit ShowcaseDisplayHost(std::function<QImage(int sizePx)> icon)
        : providers(showcaseDisplayOverrides(std::move(icon))),
          studio(providers.notifier(appIconStudioProvider)),
          edits(studio),
          host(providers, CommandContext{.appIconStudio = &edits},
               [] { return new QLabel(QStringLiteral("Untitled project")); }) {
        host.resize(1280, 800);
        host.show();
    }

    ProviderContainer providers;
    AppIconStudioController& studio;
    AppIconStudioControllerEdits edits;
    ShowcaseStandaloneHost host;
};

}  // namespace vd
