#include "services/image/appicon_backdrop_store/backdrop_stock_client.h"

#include <stdexcept>

namespace vd {

Task<void> UnavailableBackdropStockClient::trackDownload(BackdropPhoto) {
    co_return;
}

Task<QByteArray> UnavailableBackdropStockClient::fetchBytes(std::string) {
    throw std::runtime_error(kMessage);
    co_return QByteArray();
}

}  // namespace vd
