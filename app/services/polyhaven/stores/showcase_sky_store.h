// Bakes the visible sky cube (KTX) of an online-library HDRI from its 2k .hdr, under
// showcase/sky. Normalised skies match the IBL bake's scale ("ph:" environments); raw skies keep
// the picture's own scale (catalog environments). A sky is kept as "<base>-<digest12>.ktx", the
// first 12 digits of its bytes' SHA-256, and answered only while it still holds them and passes
// the renderer's KTX check; one that does not is removed and baked again.
#pragma once

#include "framework/async/task.h"
#include "services/hdri/bake/showcase_ibl_bake.h"
#include "services/hdri/library/hdri_source.h"

#include <QByteArray>
#include <QFuture>
#include <QPromise>

#include <cstdint>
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

    // A kept sky larger than this is not read: a 2k picture bakes to some 14 MB.
    static constexpr std::int64_t kMaxSkyBytes = std::int64_t{64} << 20;

    ShowcaseSkyStore(HdriSource& client, std::filesystem::path appData, Bake bake = {});

    // The sky's KTX bytes, or none when it cannot be made (also for an id that is not a plain
    // asset id). A kept sky is read and checked on a worker.
    QFuture<std::optional<QByteArray>> ensure(const std::string& assetId, bool normalised);

    const std::filesystem::path& folder() const { return _folder; }
    static std::string baseNameOf(const std::string& assetId, bool normalised);

  private:
    using Promise = QPromise<std::optional<QByteArray>>;
    Task<void> run(std::string assetId, std::string baseName, bool normalised, std::shared_ptr<Promise> promise);
    Task<std::optional<QByteArray>> ensureSky(std::string assetId, std::string baseName, bool normalised);
    Task<std::optional<QByteArray>> bakeSky(std::string assetId, std::string baseName, bool normalised);

    HdriSource& _client;
    std::filesystem::path _folder;
    Bake _bake;
    std::map<std::string, QFuture<std::optional<QByteArray>>> _inFlight;
};

}  // namespace vd
