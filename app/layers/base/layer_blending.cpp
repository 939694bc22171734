/*
 * Copies, hashes, prints and stores a layer's advanced blending options. toJson writes only
 * departures from the defaults and fromJson supplies those defaults for absent members, so the two
 * must change together. Unlike an unknown knockout name, which quietly reads as none, a member of
 * the wrong type can make reading throw.
 */
#include "layers/base/layer_blending.h"

#include "framework/values/hash_combine.h"
#include "core/json/layer_json_fields.h"

#include <nlohmann/json.hpp>

#include <array>

namespace vd {
namespace {

// Indexed by the Knockout value in knockoutName and cast back from the index in knockoutNamed, so
// the order must match the enum.
constexpr std::array<std::string_view, 3> kKnockoutNames{"none", "shallow", "deep"};

// Takes the result of a member lookup, so null means the member is absent. Null, a non-string and
// an unknown name all give none, and case matters: "Deep" is unknown.
Knockout knockoutNamed(const Json* value) {
    if (value == nullptr || !value->is_string()) return Knockout::none;
    const std::string name = value->get<std::string>();
    for (size_t i = 0; i < kKnockoutNames.size(); ++i)
        if (kKnockoutNames[i] == name) return static_cast<Knockout>(i);
    return Knockout::none;
}

}  // namespace

std::string_view knockoutName(Knockout knockout) {
    return kKnockoutNames[static_cast<size_t>(knockout)];
}

std::string knockoutText(Knockout knockout) {
    return "Knockout." + std::string(knockoutName(knockout));
}

LayerBlending LayerBlending::copyWith(std::optional<bool> newMaskHidesEffects, std::optional<BlendIf> newBlendIf,
                                      std::optional<ChannelMask> newChannels, std::optional<Knockout> newKnockout,
                                      std::optional<bool> newBlendClippedAsGroup,
                                      std::optional<int64_t> newDissolveSeed) const {
    // Positional, so the order must follow the members of LayerBlending. An option can be set back
    // to its default only by passing that default, as nullopt means keep.
    return LayerBlending{newMaskHidesEffects.value_or(maskHidesEffects),
                         newBlendIf.value_or(blendIf),
                         newChannels.value_or(channels),
                         newKnockout.value_or(knockout),
                         newBlendClippedAsGroup.value_or(blendClippedAsGroup),
                         newDissolveSeed.value_or(dissolveSeed)};
}

size_t LayerBlending::hash() const {
    size_t h = maskHidesEffects ? 1 : 2;
    h = hashCombine(h, blendIf.hash());
    h = hashCombine(h, channels.hash());
    h = hashCombine(h, static_cast<size_t>(knockout));
    h = hashCombine(h, blendClippedAsGroup ? 3 : 4);
    return hashCombine(h, static_cast<size_t>(dissolveSeed));
}

// The text leaves out blendClippedAsGroup and dissolveSeed, so two unequal values can print the
// same; compare with operator== instead.
std::string LayerBlending::toString() const {
    return std::string("LayerBlending(maskHidesEffects: ") + (maskHidesEffects ? "true" : "false") +
           ", blendIf: " + blendIf.toString() + ", channels: " + channels.toString() +
           ", knockout: " + std::string(knockoutName(knockout)) + ")";
}

Json LayerBlending::toJson() const {
    Json json = Json::object();
    if (maskHidesEffects) json["maskHidesEffects"] = true;
    if (knockout != Knockout::none) json["knockout"] = std::string(knockoutName(knockout));
    // The default is true, so this member is only ever written as false. A blending whose sole
    // change is a deep knockout writes just {"knockout": "deep"}.
    if (!blendClippedAsGroup) json["blendClippedAsGroup"] = false;
    // An empty map from the nested value means it has nothing to store, so its key is dropped too.
    if (Json map = blendIf.toJson(); !map.empty()) json["blendIf"] = std::move(map);
    if (Json map = channels.toJson(); !map.empty()) json["channels"] = std::move(map);
    if (dissolveSeed != 0) json["dissolveSeed"] = dissolveSeed;
    return json;
}

LayerBlending LayerBlending::fromJson(const Json& map) {
    using namespace layer_json;
    // The shape is checked first, because the lookups below expect a map.
    requireMap(map, "LayerBlending");
    const Json* blendIf = member(map, "blendIf");
    const Json* channels = member(map, "channels");
    // Null pointers mark absent members and must be tested before the dereference. The fallbacks
    // here, false, true and 0, repeat the member defaults in the header.
    return LayerBlending{readBool(map, "maskHidesEffects", false),
                         blendIf == nullptr ? BlendIf{} : BlendIf::fromJson(*blendIf),
                         channels == nullptr ? ChannelMask{} : ChannelMask::fromJson(*channels),
                         knockoutNamed(member(map, "knockout")),
                         readBool(map, "blendClippedAsGroup", true),
                         readInt(map, "dissolveSeed", 0)};
}

}  // namespace vd
