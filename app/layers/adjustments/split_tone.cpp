/*
 * Copies, hashes and stores a SplitTone, with its strength as the gate for storage. When
 * isActive() is false, toJson and fromJson both give nullopt, whatever the tints and luminance
 * shifts hold. The optional keys are written only when they differ from their defaults, so the
 * fallbacks in fromJson, the tests in toJson and the member initialisers have to agree.
 */
#include "layers/adjustments/split_tone.h"

#include "layers/adjustments/adjustment_hash.h"
#include "layers/adjustments/adjustment_json.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vd {

SplitTone SplitTone::copyWith(std::optional<uint32_t> s, std::optional<uint32_t> m, std::optional<uint32_t> h,
                              std::optional<double> strength, std::optional<double> balance, std::optional<double> sLum,
                              std::optional<double> mLum, std::optional<double> hLum, std::optional<uint32_t> g,
                              std::optional<double> gLum, std::optional<double> blending) const {
    // The parameters hide the members of the same name, hence this->. The values go in by
    // position, and swapping two doubles would still compile.
    return SplitTone{s.value_or(this->s),
                     m.value_or(this->m),
                     h.value_or(this->h),
                     strength.value_or(this->strength),
                     balance.value_or(this->balance),
                     sLum.value_or(this->sLum),
                     mLum.value_or(this->mLum),
                     hLum.value_or(this->hLum),
                     g.value_or(this->g),
                     gLum.value_or(this->gLum),
                     blending.value_or(this->blending)};
}

size_t SplitTone::hash() const {
    // The four tints are combined first and the result seeds the hash of the seven doubles, so all
    // eleven fields count.
    size_t seed = hashCombine(hashCombine(hashCombine(s, m), h), g);
    return hashDoubles(seed, {strength, balance, sLum, mLum, hLum, gLum, blending});
}

std::optional<Json> SplitTone::toJson() const {
    using adjustment_json::number;
    if (!isActive()) return std::nullopt;
    // NaN and infinity count as not exceeding, so such a value is left out and its key is absent
    // from the object.
    const auto exceeds = [](double value) { return std::isfinite(value) && std::abs(value) > 1e-6; };
    Json json = Json::object();
    json["s"] = s;
    json["m"] = m;
    json["h"] = h;
    json["strength"] = number(strength);
    json["balance"] = number(balance);
    // A shift of 5e-7 is dropped here and comes back as 0.0, so a round trip is exact only beyond
    // the tolerance.
    if (exceeds(sLum)) json["sLum"] = number(sLum);
    if (exceeds(mLum)) json["mLum"] = number(mLum);
    if (exceeds(hLum)) json["hLum"] = number(hLum);
    if (g != 0xFF808080u) json["g"] = g;
    if (exceeds(gLum)) json["gLum"] = number(gLum);
    // The default is 0.5, so the distance from it decides: 0.5 is left out, while 0.0 gives 0.5
    // and is written.
    if (exceeds(blending - 0.5)) json["blending"] = number(blending);
    return json;
}

std::optional<SplitTone> SplitTone::fromJson(const Json& json) {
    using namespace adjustment_json;
    requireMapOrNull(json, "\"splitTone\"");
    if (json.is_null()) return std::nullopt;
    SplitTone tone{colorOr(json, "s", 0xFF808080u), colorOr(json, "m", 0xFF808080u), colorOr(json, "h", 0xFF808080u),
                   numberOr(json, "strength", 0.5), numberOr(json, "balance", 0.0),  numberOr(json, "sLum", 0.0),
                   numberOr(json, "mLum", 0.0),     numberOr(json, "hLum", 0.0),     colorOr(json, "g", 0xFF808080u),
                   numberOr(json, "gLum", 0.0),     numberOr(json, "blending", 0.5)};
    // A stored strength of 0 discards the whole record, tints included.
    if (!tone.isActive()) return std::nullopt;
    return tone;
}

}  // namespace vd
