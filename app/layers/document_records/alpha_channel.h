// A saved alpha channel of a document: an 8-bit plane and where it lies on the canvas.
#pragma once

#include "framework/values/json.h"
#include "layers/mask/layer_mask.h"

#include <QByteArray>

#include <glm/mat4x4.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class AlphaChannel;
// Channels compare by identity: documents hold them through this pointer.
using AlphaChannelPtr = std::shared_ptr<const AlphaChannel>;

class AlphaChannel {
  public:
    AlphaChannel(std::string id, std::string name, LayerMask mask, glm::dmat4 placement)
        : _id(std::move(id)), _name(std::move(name)), _mask(std::move(mask)), _placement(placement) {}

    const std::string& id() const { return _id; }
    const std::string& name() const { return _name; }
    const LayerMask& mask() const { return _mask; }
    const glm::dmat4& placement() const { return _placement; }

    // "AlphaChannel(a1, Sky, 64x32)".
    std::string toString() const;

    // {"id", "name", "width", "height", "placement": 16 numbers column by column, "asset"}.
    Json toJson(const std::string& assetRef) const;

    using AssetReader = std::function<std::optional<QByteArray>(const std::string& name)>;
    // None, with a log line naming the id, for a missing asset or any unreadable member; none
    // without a log line for a placement that does not hold 16 numbers.
    static AlphaChannelPtr fromJson(const Json& map, const AssetReader& readAsset);

  private:
    std::string _id;
    std::string _name;
    LayerMask _mask;
    glm::dmat4 _placement;
};

struct AlphaChannelArchive {
    std::map<std::string, QByteArray> assets;  // entry name -> PNG bytes
    std::vector<Json> json;                    // in channel order
};

// Entries "channels/<scope>/<id>.png" (8-bit grey); scope is the page id, or "doc". Throws
// only when PNG encoding fails.
AlphaChannelArchive alphaChannelsToArchive(const std::string& scope, const std::vector<AlphaChannelPtr>& channels);

// Not a list: no channels; otherwise the readable map elements in order.
std::vector<AlphaChannelPtr> alphaChannelsFromJson(const Json& value, const AlphaChannel::AssetReader& readAsset);

}  // namespace vd
