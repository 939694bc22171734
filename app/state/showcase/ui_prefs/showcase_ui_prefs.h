// Choices of the Showcase screen kept between runs in the preference store: the inspector tab,
// the timeline panel's height and fold snapping. Scroll offsets of the tabs last for one run.
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "state/showcase/ui_prefs/showcase_inspector_tab.h"

#include <map>
#include <optional>

namespace vd {

class ShowcaseInspectorTabNotifier : public Notifier<ShowcaseInspectorTab> {
  public:
    static constexpr const char* kPreferenceKey = "tessaryn_showcase_inspector_tab";

    // The stored tab, else templates.
    ShowcaseInspectorTab build(Ref& ref) override;
    // Stores the tab only when it changes.
    void select(ShowcaseInspectorTab tab);

    double rememberOffset(ShowcaseInspectorTab tab, double offset);
    std::optional<double> offsetOf(ShowcaseInspectorTab tab) const;

  private:
    std::map<ShowcaseInspectorTab, double> _offsets;
};

// None: the screen's default height. The screen sets the state while the divider is dragged.
class ShowcaseTimelineHeightNotifier : public Notifier<std::optional<double>> {
  public:
    static constexpr const char* kPreferenceKey = "tessaryn_showcase_timeline_height";

    std::optional<double> build(Ref& ref) override;
    void setHeight(std::optional<double> height) { setState(height); }
    // Stores the height when there is one.
    void save();
};

class ShowcaseFoldSnapNotifier : public Notifier<bool> {
  public:
    static constexpr const char* kPreferenceKey = "tessaryn_showcase_fold_snap";

    bool build(Ref& ref) override;
    // Stores the value only when it changes.
    void setValue(bool value);
};

extern const NotifierProvider<ShowcaseInspectorTabNotifier> showcaseInspectorTabProvider;
extern const NotifierProvider<ShowcaseTimelineHeightNotifier> showcaseTimelineHeightProvider;
extern const NotifierProvider<ShowcaseFoldSnapNotifier> showcaseFoldSnapProvider;

}  // namespace vd
