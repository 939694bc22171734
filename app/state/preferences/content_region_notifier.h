// The holder of the content region preference.
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "state/preferences/content_region.h"

#include <string_view>

namespace vd {

class ContentRegionNotifier : public Notifier<ContentRegion> {
  public:
    static constexpr std::string_view preferenceKey = "tessaryn_content_region";

    // The stored region (the store answers at once); a failing store is logged and leaves
    // automatic.
    ContentRegion build(Ref& ref) override;
    // Start-up's region, published at once.
    void seed(ContentRegion region);

    bool seeded() const { return _seeded; }

  private:
    bool _seeded = false;
};

extern const NotifierProvider<ContentRegionNotifier> contentRegionProvider;

}  // namespace vd
