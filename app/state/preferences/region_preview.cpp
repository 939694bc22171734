/*
 * Works out the locale in which content is requested. The chosen preview is filtered through the
 * account's roles, and what is left either names the locale or gives way to the backend locale.
 * Each provider watches the ones it depends on, so a change of role, choice or language reaches
 * contentLocaleProvider.
 */
#include "state/preferences/region_preview.h"

#include <nlohmann/json.hpp>  // analytics_service.h holds JSON by value

#include "core/l10n/language_providers.h"
#include "state/services/analytics_providers.h"

namespace vd {

std::string toString(RegionPreview preview) {
    switch (preview) {
        case RegionPreview::vietnam:
            return "RegionPreview.vietnam";
        case RegionPreview::international:
            return "RegionPreview.international";
        case RegionPreview::off:
            break;
    }
    return "RegionPreview.off";
}

const NotifierProvider<RegionPreviewNotifier> regionPreviewProvider;

CommunityRoles LastCommunityRolesNotifier::build(Ref& ref) {
    // While no roles are available the pointer is null and _last stays as it was; before a first
    // load that is a default CommunityRoles.
    if (const CommunityRoles* loaded = ref.watch(communityRolesProvider).valueOrNull()) _last = *loaded;
    return _last;
}

const NotifierProvider<LastCommunityRolesNotifier> lastCommunityRolesProvider;

const Provider<bool> canPreviewRegionProvider([](Ref& ref) {
    const CommunityRoles& roles = ref.watch(lastCommunityRolesProvider);
    return roles.admin || roles.publisher;
});

const Provider<RegionPreview> effectiveRegionPreviewProvider([](Ref& ref) {
    const RegionPreview chosen = ref.watch(regionPreviewProvider);
    // The choice itself stays in regionPreviewProvider, so it applies again once a role allows it.
    return ref.watch(canPreviewRegionProvider) ? chosen : RegionPreview::off;
});

const Provider<std::string> contentLocaleProvider([](Ref& ref) -> std::string {
    const RegionPreview preview = ref.watch(effectiveRegionPreviewProvider);
    std::string backendLocale = ref.watch(backendLocaleProvider);
    switch (preview) {
        case RegionPreview::vietnam:
            return "vi";
        case RegionPreview::international:
            return "en";
        case RegionPreview::off:
            break;
    }
    return backendLocale;
});

}  // namespace vd
