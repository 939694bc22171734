// What the backdrop store needs of the stock-photo library: reporting a download and fetching the
// photo's bytes. The library fills this in; until it does, the unavailable client answers that
// stock photos are not available, and photos already stored still load.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>

#include <string>

namespace vd {

// A stock photo as the store names and fetches it.
struct BackdropPhoto {
    std::string provider;
    std::string id;
    // The address of the picture to store.
    std::string insertUrl;
};

class BackdropStockClient {
  public:
    virtual ~BackdropStockClient() = default;
    // Tells the provider the photo was used; a failure is the client's to swallow.
    virtual Task<void> trackDownload(BackdropPhoto photo) = 0;
    // The bytes at the address; throws with the reason when they cannot be had.
    virtual Task<QByteArray> fetchBytes(std::string url) = 0;
};

class UnavailableBackdropStockClient : public BackdropStockClient {
  public:
    static constexpr const char* kMessage = "Stock photos are not available in this build";

    Task<void> trackDownload(BackdropPhoto photo) override;
    // Always throws std::runtime_error(kMessage).
    Task<QByteArray> fetchBytes(std::string url) override;
};

}  // namespace vd
