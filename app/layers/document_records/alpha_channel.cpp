/*
 * Saves alpha channels as a JSON list plus one PNG per channel, and reads them back. Writing puts
 * the PNG's entry name into the channel's "asset" member, and reading hands that name to the
 * caller's asset reader to get the bytes. A channel that can't be read is left out, so one bad
 * entry does not lose the others.
 */
#include "layers/document_records/alpha_channel.h"

#include "framework/logging/log.h"
#include "framework/values/json_number.h"
#include "layers/mask/mask_codec.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vd {

namespace {

constexpr const char* kTag = "AlphaChannel";

}  // namespace

std::string AlphaChannel::toString() const {
    std::string text = "AlphaChannel(";
    text.append(_id).append(", ").append(_name).append(", ");
    text.append(std::to_string(_mask.width())).append("x").append(std::to_string(_mask.height())).append(")");
    return text;
}

Json AlphaChannel::toJson(const std::string& assetRef) const {
    Json json = Json::object();
    json["id"] = _id;
    json["name"] = _name;
    json["width"] = _mask.width();
    json["height"] = _mask.height();
    Json placement = Json::array();
    // glm indexes by column first, so the translation in placement[3][0] lands at position 12.
    // fromJson relies on the same order.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) placement.push_back(jsonDouble(_placement[column][row]));
    json["placement"] = std::move(placement);
    json["asset"] = assetRef;
    return json;
}

AlphaChannelPtr AlphaChannel::fromJson(const Json& map, const AssetReader& readAsset) {
    const auto idMember = map.find("id");
    // Read leniently and ahead of the try block so that log lines can name the channel; a missing
    // or non-text id is turned down further below.
    const std::string idText = idMember != map.end() && idMember->is_string() ? idMember->get<std::string>() : "";
    try {
        const auto assetMember = map.find("asset");
        if (assetMember == map.end() || !assetMember->is_string())
            throw std::invalid_argument("\"asset\" is not a text");
        const std::string asset = assetMember->get<std::string>();
        // An empty reader function counts as a missing asset, because calling it would throw
        // std::bad_function_call.
        const auto bytes = readAsset ? readAsset(asset) : std::nullopt;
        if (!bytes) {
            logDebug(kTag, "Alpha channel " + idText + " dropped - missing " + asset);
            return nullptr;
        }
        // The plane's size comes from the decoded PNG; the "width" and "height" members that
        // toJson writes are not consulted.
        const MaskPlane plane = MaskCodec::decodePng(*bytes);
        const auto placementMember = map.find("placement");
        if (placementMember == map.end() || !placementMember->is_array())
            throw std::invalid_argument("\"placement\" is not a list");
        std::vector<double> values;
        for (const auto& element : *placementMember) {
            const auto number = finiteNumber(element);
            if (!number) throw std::invalid_argument("\"placement\" holds a value that is not a finite number");
            values.push_back(*number);
        }
        // Checked before the values are indexed below, where column * 4 + row runs up to 15.
        if (values.size() != 16) return nullptr;
        const auto nameMember = map.find("name");
        if (idMember == map.end() || !idMember->is_string()) throw std::invalid_argument("\"id\" is not a text");
        if (nameMember == map.end() || !nameMember->is_string()) throw std::invalid_argument("\"name\" is not a text");
        glm::dmat4 placement{1.0};
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) placement[column][row] = values[static_cast<size_t>(column * 4 + row)];
        // The mask's rectangle is simply the plane's own pixel area starting at (0, 0); where it
        // lies on the canvas is left to the placement matrix.
        LayerMask mask(plane.alpha, plane.width, plane.height, QRectF(0, 0, plane.width, plane.height));
        return std::make_shared<const AlphaChannel>(idText, nameMember->get<std::string>(), std::move(mask), placement);
    } catch (const std::exception& error) {
        logDebug(kTag, "Alpha channel " + idText + " dropped - " + error.what());
        return nullptr;
    }
}

AlphaChannelArchive alphaChannelsToArchive(const std::string& scope, const std::vector<AlphaChannelPtr>& channels) {
    AlphaChannelArchive archive;
    for (const auto& channel : channels) {
        // Channel "a1" in scope "doc" becomes "channels/doc/a1.png". Ids have to differ within a
        // scope, as the assets are keyed by this name.
        const std::string name = "channels/" + scope + "/" + channel->id() + ".png";
        archive.assets[name] = MaskCodec::encodePng(channel->mask());
        archive.json.push_back(channel->toJson(name));
    }
    return archive;
}

std::vector<AlphaChannelPtr> alphaChannelsFromJson(const Json& value, const AlphaChannel::AssetReader& readAsset) {
    std::vector<AlphaChannelPtr> channels;
    if (!value.is_array()) return channels;
    for (const auto& element : value) {
        if (!element.is_object()) continue;
        // A null result is skipped, so the returned list holds no null pointers and may be shorter
        // than the JSON list.
        if (auto channel = AlphaChannel::fromJson(element, readAsset)) channels.push_back(std::move(channel));
    }
    return channels;
}

}  // namespace vd
