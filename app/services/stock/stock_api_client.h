// The stock photo client: searches, curated Showcase backdrops and download reports through the
// backend's cloud functions, and plain downloads of the pictures the backend names. The session
// token is read afresh for every call and never written anywhere. UI thread.
#pragma once

#include "framework/async/task.h"
#include "services/image/appicon_backdrop_store/backdrop_stock_client.h"
#include "services/stock/stock_photo.h"

#include <QByteArray>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class ParseClient;

struct StockSearchResult {
    std::vector<StockPhoto> photos;
    int page = 1;
    bool hasMore = false;
};

class StockApiClient : public BackdropStockClient {
  public:
    using TokenSource = std::function<std::optional<std::string>()>;
    static constexpr int kPerPage = 30;
    static constexpr qint64 kMaxDownloadBytes = 64LL * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;
    static constexpr std::chrono::seconds kDownloadTimeout{60};

    explicit StockApiClient(TokenSource token);
    ~StockApiClient() override;

    // Throws the backend client's ParseException when the call fails.
    Task<StockSearchResult> search(StockProvider provider, std::string query, int page = 1);
    Task<std::vector<StockPhoto>> showcaseBackdrops();
    // Reports an unsplash download that names where to; swallows every failure.
    Task<void> trackDownload(StockPhoto photo);
    // The backdrop store's report: the download address comes from the photo's search reply.
    Task<void> trackDownload(BackdropPhoto photo) override;
    // A GET following at most kMaxRedirects redirects, each checked like the first address; at most
    // kMaxDownloadBytes. Throws StockDownloadException.
    Task<QByteArray> fetchBytes(std::string url) override;
    void close();

  private:
    std::string token() const;
    void remember(const std::vector<StockPhoto>& photos);

    std::unique_ptr<ParseClient> _backend;
    TokenSource _token;
    // Unsplash photos' download addresses by id, from the replies seen so far.
    std::map<std::string, std::string> _downloadLocations;
};

}  // namespace vd
