// A layer as stored in a project: the whole reader, from the shared keys through each kind's
// own. Wrong input may throw the reader's failures; nothing else may go wrong, and whatever
// reads must write a form that reads back to the same text.
#include "core/json/layer_read_error.h"
#include "services/project/layer_codec.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vd::Json json = vd::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    // A few bytes for every name the reader asks for, so asset paths are exercised too.
    const vd::AssetLoader loadAsset = [&](const std::string& reference) -> std::optional<QByteArray> {
        if (reference.size() % 2 == 0) return std::nullopt;
        return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(std::min<size_t>(size, 64)));
    };
    try {
        vd::LayerReadContext context;
        const vd::Json list = json.is_array() ? json : vd::Json::array({json});
        for (const vd::LayerPtr& layer : vd::readLayerList(list, loadAsset, context)) {
            const vd::Json first = vd::layerToJson(*layer).json;
            // Read back from what was saved, as a reopened project is.
            // A layer's entries are those of its whole tree.
            const vd::LayerAssets saved = vd::layerToJson(*layer).assets;
            const vd::AssetLoader loadSaved = [&saved](const std::string& reference) -> std::optional<QByteArray> {
                const auto it = saved.find(reference);
                if (it == saved.end()) return std::nullopt;
                return it->second;
            };
            const vd::LayerPtr again = vd::layerFromJson(first, loadSaved);
            if (vd::layerToJson(*again).json.dump() != first.dump()) __builtin_trap();
            if (!again->equals(*layer)) __builtin_trap();
        }
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    } catch (const std::runtime_error&) {
    }
    return 0;
}
