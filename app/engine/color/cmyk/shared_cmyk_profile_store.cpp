/*
 * Answers profile lookups from the embedded profiles first and the library second. An embedded
 * profile enters the map only after its identifier, its parsing and a trial transform have all
 * succeeded, and listeners hear of changes after the maps are updated.
 */
#include "engine/color/cmyk/shared_cmyk_profile_store.h"

#include "framework/logging/log.h"
#include "engine/color/cmyk/cmyk_transform.h"
#include "engine/color/icc/icc_profile.h"

namespace vd {

const std::shared_ptr<SharedCmykProfileStore>& SharedCmykProfileStore::instance() {
    static const auto store = std::make_shared<SharedCmykProfileStore>(std::make_shared<CmykProfileLibrary>());
    return store;
}

SharedCmykProfileStore::SharedCmykProfileStore(std::shared_ptr<const CmykProfileLibrary> library)
    : _library(std::move(library)) {}

std::optional<std::string> SharedCmykProfileStore::bytesFor(std::string_view profileId) const {
    if (const auto it = _embedded.find(profileId); it != _embedded.end()) return it->second;
    return _library->bytesFor(profileId);
}

bool SharedCmykProfileStore::registerEmbedded(const std::string& profileId, const std::string& bytes) {
    try {
        // The hash is taken over the bytes as passed in, before parsing, while the parsed
        // profile's own bytes are what gets stored.
        if (profileId != "user:" + iccContentHash(bytes)) return false;
        const std::optional<IccProfile> profile = IccProfile::parse(bytes);
        if (!profile || !CmykTransform::create(*profile)) return false;
        _embedded[profileId] = profile->bytes();
        // The mark goes before the notification, so a listener asking isMissing already sees the
        // new state.
        _missing.erase(profileId);
        notifyListeners();
        return true;
    } catch (const std::exception& error) {
        logDebug("CmykProfileStore", "Embedded CMYK profile rejected - " + std::string(error.what()));
        return false;
    }
}

void SharedCmykProfileStore::markMissing(const std::string& profileId) {
    if (_missing.insert(profileId).second) notifyListeners();
}

}  // namespace vd
