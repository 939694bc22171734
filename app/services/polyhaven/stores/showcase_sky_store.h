// Bakes the visible sky cube (KTX) of an online-library HDRI from its 2k .hdr, under
// showcase/sky. Normalised skies match the IBL bake's scale ("ph:" environments); raw skies keep
// the picture's own scale (catalog environments).
#pragma once

#include "framework/async/task.h"
#include "services/hdri/bake/showcase_ibl_bake.h"
#include "services/hdri/library/hdri_source.h"

#include <QByteArray>
#include <QFuture>
#include <QPromise>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vd {

// Lives as long as its provider: the client and the store must outlive every operation started.
class ShowcaseSkyStore {
  public:
    using Bake = std::function<Task<QByteArray>(QByteArray hdrBytes, std::optional<SkyNormalisation> normalise)>;

    ShowcaseSkyStore(HdriSource& client, std::filesystem::path appData, Bake bake = {});

    // The sky KTX, or none when it cannot be made (also for an id that is not a plain asset id).
    QFuture<std::optional<std::filesystem::path>> ensure(const std::string& assetId, bool normalised);

    const std::filesystem::path& folder() const { return _folder; }
    static std::string baseNameOf(const std::string& assetId, bool normalised);

  private:
    using Promise = QPromise<std::optional<std::filesystem::path>>;
    Task<void> run(std::string assetId, std::string baseName, bool normalised, std::shared_ptr<Promise> promise);
    Task<std::optional<std::filesystem::path>> ensureSky(std::string assetId, std::string baseName, bool normalised);

    HdriSource& _client;
    std::filesystem::path _folder;
    Bake _bake;
    std::map<std::string, QFuture<std::optional<std::filesystem::path>>> _inFlight;
};

}  // namespace vd
