// A stock search reply's photos: each reads as a photo, as none (no usable id) or throws the
// reader's std::invalid_argument; a photo's file name never leaves its folder.
#include "services/stock/safe_file_id.h"
#include "services/stock/stock_photo.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vd::Json reply = vd::Json::parse(data, data + size, nullptr, false);
    if (!reply.is_object() || !reply.contains("photos") || !reply["photos"].is_array()) return 0;
    for (const vd::Json& item : reply["photos"]) {
        if (!item.is_object()) continue;
        try {
            const auto photo = vd::StockPhoto::fromJson(item, vd::StockProvider::unsplash);
            if (photo && !vd::staysInFolder("/backdrops", photo->suggestedFileName())) std::abort();
        } catch (const std::invalid_argument&) {
        }
    }
    return 0;
}
