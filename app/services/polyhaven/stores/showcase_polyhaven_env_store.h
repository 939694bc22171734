// Turns an online-library HDRI into a Showcase lighting environment: downloads its 1k .hdr,
// bakes the IBL KTX on a worker and keeps it under showcase/ibl_ph as "<id>-<digest12>.ktx" (the
// first 12 digits of its bytes' SHA-256) with a small JSON record "<id>.json". A bake found on disk
// is answered without any request, so baked environments work offline, but only while its KTX
// still holds its digest and passes the renderer's KTX check: one that does not is removed and
// baked again. A KTX kept under the bare "<id>.ktx" by earlier versions is taken over when it passes.
#pragma once

#include "framework/async/task.h"
#include "services/hdri/bake/showcase_ibl_bake.h"
#include "services/hdri/library/hdri_source.h"
#include "services/polyhaven/model/polyhaven_asset.h"
#include "services/polyhaven/stores/showcase_polyhaven_env_record.h"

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
#include <vector>

namespace vd {

struct ShowcaseEnvResult {
    enum class Kind { ready, notFound, unreachable };
    Kind kind = Kind::unreachable;
    std::filesystem::path file{};                     // the KTX, when ready
    std::optional<ShowcaseEnvironmentEntry> entry{};  // when ready

    bool ready() const { return kind == Kind::ready; }
};

// Lives as long as its provider: the client and the store must outlive every operation started.
class ShowcasePolyHavenEnvStore {
  public:
    using Bake = std::function<Task<ShowcaseIblBake>(QByteArray hdrBytes)>;

    // A kept light cube larger than this is not read, as the scene reads none larger either.
    static constexpr std::int64_t kMaxLightBytes = std::int64_t{64} << 20;

    // appData is the application data directory; the store keeps its files in showcase/ibl_ph.
    // By default the bake runs on the worker pool.
    ShowcasePolyHavenEnvStore(HdriSource& client, std::filesystem::path appData, Bake bake = {});

    // Calls for the same asset while one runs share its result. An id that is not a plain
    // asset id is not found, and never reaches the network or the disk.
    QFuture<ShowcaseEnvResult> ensure(const std::string& envId, std::optional<PolyHavenAsset> asset = std::nullopt);
    // Every readable record, the most recently modified first.
    std::vector<ShowcasePolyHavenEnvRecord> list() const;

    const std::filesystem::path& folder() const { return _folder; }

  private:
    Task<void> run(std::string assetId, std::optional<PolyHavenAsset> asset,
                   std::shared_ptr<QPromise<ShowcaseEnvResult>> promise);
    Task<ShowcaseEnvResult> ensureAsset(std::string assetId, std::optional<PolyHavenAsset> asset);

    HdriSource& _client;
    std::filesystem::path _folder;
    Bake _bake;
    std::map<std::string, QFuture<ShowcaseEnvResult>> _inFlight;
};

}  // namespace vd
