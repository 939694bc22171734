// The export resolution and the enhanced anti-aliasing switch, kept in the preference store.
// The stored value is read when the holder is built; a choice made afterwards wins and is
// written back. Reads and writes never fail outward.
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "services/export/state/showcase_export_kinds.h"

namespace vd {

inline constexpr const char* kShowcaseExportResolutionKey = "tessaryn_showcase_export_res";
inline constexpr const char* kShowcaseExportEnhancedAaKey = "tessaryn_showcase_export_enhanced_aa";

class ShowcaseExportResolutionNotifier : public Notifier<ShowcaseExportResolution> {
  public:
    ShowcaseExportResolution build(Ref& ref) override;
    void set(ShowcaseExportResolution resolution);
};

class ShowcaseExportAntialiasingNotifier : public Notifier<bool> {
  public:
    bool build(Ref& ref) override;
    void set(bool enhanced);
};

extern const NotifierProvider<ShowcaseExportResolutionNotifier> showcaseExportResolutionProvider;
extern const NotifierProvider<ShowcaseExportAntialiasingNotifier> showcaseExportAntialiasingProvider;

}  // namespace vd
