// Previewing another region's content (for accounts with a community role), and the locale
// in which content is asked of the backend.
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "framework/providers/provider.h"
#include "state/services/community_service.h"

#include <string>
#include <string_view>

namespace vd {

enum class RegionPreview { off, vietnam, international };

// "RegionPreview.off" and so on.
std::string toString(RegionPreview preview);

class RegionPreviewNotifier : public Notifier<RegionPreview> {
  public:
    RegionPreview build(Ref&) override { return RegionPreview::off; }
    void set(RegionPreview preview) { setState(preview); }
};

extern const NotifierProvider<RegionPreviewNotifier> regionPreviewProvider;

// The account's community roles as last loaded: a reload or a failed load keeps the previous
// answer; none loaded yet counts as no role.
class LastCommunityRolesNotifier : public Notifier<CommunityRoles> {
  public:
    CommunityRoles build(Ref& ref) override;

  private:
    CommunityRoles _last;
};

extern const NotifierProvider<LastCommunityRolesNotifier> lastCommunityRolesProvider;

// Administrators and template publishers may preview another region.
extern const Provider<bool> canPreviewRegionProvider;
// The chosen preview for an account that may preview, else off.
extern const Provider<RegionPreview> effectiveRegionPreviewProvider;
// "vi" for the Vietnamese preview, "en" for the international one, else the backend locale of
// the application language.
extern const Provider<std::string> contentLocaleProvider;

}  // namespace vd
