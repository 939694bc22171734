// The floating panel in which the user picks the Showcase's studio backdrop at leisure: a theme
// fill, a stock photo or a picture file. Each pick is one undo step "Backdrop" in the Showcase
// history of the screen the panel was opened from.
#pragma once

#include "ui/showcase/backdrop/showcase_picker_panel_body.h"

#include <QString>

class QWidget;

namespace vd {

class ProviderContainer;

inline constexpr const char* kShowcaseBackdropQueryKey = "tessaryn_showcase_backdrop_query";

class ShowcaseBackdropPanel {
  public:
    static inline const QString id = QStringLiteral("showcase-backdrop");
    // Nothing without an edit scope above `context`. The open panel, or none.
    static ShowcasePickerPanelBody* show(QWidget* context, ProviderContainer& container);
    static void close();
    // What the panel is made of, for the panel and for tests.
    static ShowcasePickerPanelOptions options();
};

// The panel's note: one line, and a second when a colour grade would shift the picked colour.
QString showcaseBackdropPanelNote(const ShowcaseTimeline* timeline);

// Opens the picker panel that `options` describe over `context`, its body in a new edit scope with
// the history and command context of the scope above `context`; none without such a scope.
ShowcasePickerPanelBody* showShowcasePickerPanel(QWidget* context, ProviderContainer& container,
                                                 ShowcasePickerPanelOptions options);

}  // namespace vd
