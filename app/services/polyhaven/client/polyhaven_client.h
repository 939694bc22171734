// The only client of the online HDRI library's API: lists assets, finds the .hdr file of an
// HDRI and downloads files. Stateless between calls; caching is the catalog's and the stores'.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"
#include "services/hdri/library/hdri_source.h"
#include "services/polyhaven/client/polyhaven_config.h"
#include "services/polyhaven/model/polyhaven_asset.h"
#include "services/polyhaven/model/polyhaven_asset_type.h"
#include "services/polyhaven/model/polyhaven_resolution.h"

#include <QByteArray>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace vd {

class PolyHavenClient : public HdriSource {
  public:
    // The largest file download accepts; an 8k .hdr is well below it.
    qint64 maxDownloadBytes = 256LL * 1024 * 1024;

    // apiBaseUrl: where the API is asked, without a trailing slash; PolyHavenConfig's when none.
    explicit PolyHavenClient(std::string version, std::optional<std::string> apiBaseUrl = std::nullopt);
    ~PolyHavenClient() override;

    const std::string& userAgent() const { return _userAgent; }
    std::string apiBaseUrl() const { return _apiBaseUrl.value_or(PolyHavenConfig::apiBaseUrl); }

    // Most downloaded first. Throws PolyHavenException; std::invalid_argument for a row with a
    // member of the wrong kind.
    Task<std::vector<PolyHavenAsset>> listHdris();
    Task<std::vector<PolyHavenAsset>> list(PolyHavenAssetType type);
    // The asked resolution, else the others from the largest down; none when no .hdr is published.
    Task<std::optional<HdriFileRef>> hdriFile(std::string assetId, PolyHavenResolution resolution) override;
    Task<QByteArray> download(std::string url) override;
    void dispose();

    static std::vector<PolyHavenResolution> resolutionOrder(PolyHavenResolution resolution);
    // The url of a {"url": ...} file record; none without a non-empty url. A "size" that is not a
    // number or an "md5" that is not text throws std::invalid_argument.
    static std::optional<std::string> fileUrlOf(const Json& value);

    std::chrono::milliseconds listTimeout{30000};
    std::chrono::milliseconds downloadTimeout{90000};

  private:
    Task<std::optional<Json>> files(std::string assetId);
    Task<QByteArray> apiGet(std::string pathAndQuery);

    std::string _userAgent;
    std::optional<std::string> _apiBaseUrl;
    std::unique_ptr<QNetworkAccessManager> _network;
};

}  // namespace vd
