// The process's CMYK profile store: the library on disk plus the profiles that arrived embedded
// in opened projects, and the identifiers that could not be found. The project archive registers
// and reads profiles through it; the proof cache listens to it. UI thread only.
#pragma once

#include "framework/notify/change_notifier.h"
#include "engine/color/cmyk/cmyk_profile_library.h"
#include "engine/project_archive/project_side_stores.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace vd {

class SharedCmykProfileStore : public CmykProfileStore, public ChangeNotifier {
  public:
    // Created on first use with the default library; lives as long as the process.
    static const std::shared_ptr<SharedCmykProfileStore>& instance();

    explicit SharedCmykProfileStore(std::shared_ptr<const CmykProfileLibrary> library);

    // The embedded bytes of a registered identifier, else the library's answer.
    std::optional<std::string> bytesFor(std::string_view profileId) const override;
    // Stores the stripped bytes when the identifier is "user:" and their content hash and the
    // profile makes a CMYK transform; clears its missing mark and notifies. False otherwise.
    bool registerEmbedded(const std::string& profileId, const std::string& bytes) override;
    // Notifies only when the identifier was not marked yet.
    void markMissing(const std::string& profileId) override;

    bool isMissing(const std::string& profileId) const { return _missing.contains(profileId); }

  private:
    std::shared_ptr<const CmykProfileLibrary> _library;
    std::map<std::string, std::string, std::less<>> _embedded;
    std::set<std::string> _missing;
};

}  // namespace vd
