/*
 * Copies, scales, hashes and converts a reflection, which has far more settings than the other
 * effects. Reading is where JSON is made to fit: an unusable style falls back to the mirror, the
 * tint is cut to 32 bits, and four of the geometry values are clamped. Copying and scaling apply
 * no such limits, so values set in code are kept as given. The tint is optional and is handled as
 * a special case in copying, hashing, writing and reading.
 */
#include "layers/effects/effects/reflection_effect.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_common.h"
#include "layers/effects/effect_json_fields.h"
#include "layers/effects/effect_offset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace vd {

ReflectionEffect ReflectionEffect::copyWith(std::optional<bool> isEnabled, std::optional<double> opacity,
                                            std::optional<BlendMode> blendMode, std::optional<double> gap,
                                            std::optional<double> length, std::optional<ReflectionStyle> style,
                                            std::optional<double> waterline, std::optional<double> ripple,
                                            std::optional<double> wavelength, std::optional<double> blur,
                                            std::optional<uint32_t> tint, std::optional<double> tintAmount,
                                            std::optional<int64_t> seed, std::optional<double> perspective,
                                            std::optional<double> stretch, std::optional<double> skew,
                                            std::optional<double> waterlineAngle, bool clearTint) const {
    // Most of these values are doubles, so two of them in the wrong order would compile without
    // complaint; keep to the order of the fields. For the tint, clearTint wins over a tint passed
    // in the same call, as nullopt by itself means "keep".
    return ReflectionEffect{id,
                            isEnabled.value_or(this->isEnabled),
                            opacity.value_or(this->opacity),
                            blendMode.value_or(this->blendMode),
                            gap.value_or(this->gap),
                            length.value_or(this->length),
                            style.value_or(this->style),
                            waterline.value_or(this->waterline),
                            ripple.value_or(this->ripple),
                            wavelength.value_or(this->wavelength),
                            blur.value_or(this->blur),
                            clearTint ? std::nullopt : (tint ? tint : this->tint),
                            tintAmount.value_or(this->tintAmount),
                            seed.value_or(this->seed),
                            perspective.value_or(this->perspective),
                            stretch.value_or(this->stretch),
                            skew.value_or(this->skew),
                            waterlineAngle.value_or(this->waterlineAngle)};
}

ReflectionEffect ReflectionEffect::scaledBy(double scale) const {
    // Gap, ripple, wavelength and blur are scaled: at scale 2 a ripple of 12 becomes 24 and a
    // wavelength of 40 becomes 80. Length and waterline are skipped with nullopt, and the
    // arguments after blur are left to their defaults, so tint, angles and stretch stay as they
    // are.
    return copyWith(std::nullopt, std::nullopt, std::nullopt, gap * scale, std::nullopt, std::nullopt, std::nullopt,
                    ripple * scale, wavelength * scale, blur * scale);
}

size_t ReflectionEffect::hash() const {
    // The running hash is called h here because seed is a field of the effect and is itself mixed
    // in at the end.
    size_t h = effect_common::hashHeader(type, id, isEnabled, opacity, blendMode);
    // The doubles are mixed in a fixed order. A new double field can simply join the list.
    for (double value :
         {gap, length, waterline, ripple, wavelength, blur, tintAmount, perspective, stretch, skew, waterlineAngle})
        h = hashCombine(h, hashDouble(value));
    h = hashCombine(h, static_cast<size_t>(style));
    // Without a tint a fixed number is mixed in, so that "no tint" and a tint of 0 feed different
    // values into the hash. A tint that happens to match that number can collide, which a hash
    // allows.
    h = hashCombine(h, tint ? std::hash<uint64_t>{}(*tint) : 0x7ee7u);
    return hashCombine(h, std::hash<int64_t>{}(seed));
}

Json ReflectionEffect::toJson() const {
    Json json = effect_common::header(type, id, isEnabled, opacity, blendMode);
    json["gap"] = jsonDouble(gap);
    json["length"] = jsonDouble(length);
    // Written as a name, which fromJson looks up again with enumFromName; renaming a style would
    // make older JSON fall back to the mirror.
    json["style"] = enumName(style);
    json["waterline"] = jsonDouble(waterline);
    json["ripple"] = jsonDouble(ripple);
    json["wavelength"] = jsonDouble(wavelength);
    json["blur"] = jsonDouble(blur);
    // A missing key is how "no tint" is stored, which keeps it apart from a tint of 0.
    if (tint) json["tint"] = *tint;
    json["tintAmount"] = jsonDouble(tintAmount);
    json["seed"] = seed;
    json["perspective"] = jsonDouble(perspective);
    json["stretch"] = jsonDouble(stretch);
    json["skew"] = jsonDouble(skew);
    json["waterlineAngle"] = jsonDouble(waterlineAngle);
    return json;
}

ReflectionEffect ReflectionEffect::fromJson(const Json& json) {
    using namespace effect_json;
    effect_json::requireMap(json, "A reflection");
    const Json* styleValue = member(json, "style");
    // The type is tested first because get<std::string> throws on a value that is not a string. A
    // style without a match stays nullopt here and becomes the mirror below.
    const std::optional<ReflectionStyle> style = styleValue && styleValue->is_string()
                                                     ? enumFromName<ReflectionStyle>(styleValue->get<std::string>())
                                                     : std::nullopt;
    // Read as a signed 64-bit number, then cut to its low 32 bits below: -1 becomes 0xFFFFFFFF,
    // and 4294967301 becomes 5. The cast to unsigned before the mask keeps this well defined for
    // negative numbers.
    const std::optional<int64_t> tint = optionalTruncated(json, "tint");
    // The last four values are clamped only on this path: a perspective of 3 loads as 1, a stretch
    // of 0.1 as 0.25, a skew of 90 as 60 and a waterline angle of -80 as -45. Opacity falls back
    // to 0.5 here, not to 1 as in the other effects read from JSON, and a missing seed becomes 0.
    return ReflectionEffect{
        effect_common::readId(json),
        effect_common::readEnabled(json),
        effect_common::readOpacity(json, 0.5),
        strictBlendMode(json, BlendMode::srcOver),
        numberOr(json, "gap", 0.0),
        numberOr(json, "length", 0.6),
        style.value_or(ReflectionStyle::mirror),
        numberOr(json, "waterline", 1.0),
        numberOr(json, "ripple", 12.0),
        numberOr(json, "wavelength", 40.0),
        numberOr(json, "blur", 2.0),
        tint ? std::optional(static_cast<uint32_t>(static_cast<uint64_t>(*tint) & 0xFFFFFFFFu)) : std::nullopt,
        numberOr(json, "tintAmount", 0.25),
        optionalTruncated(json, "seed").value_or(0),
        std::clamp(numberOr(json, "perspective", 0.0), -1.0, 1.0),
        std::clamp(numberOr(json, "stretch", 1.0), 0.25, 2.0),
        std::clamp(numberOr(json, "skew", 0.0), -60.0, 60.0),
        std::clamp(numberOr(json, "waterlineAngle", 0.0), -45.0, 45.0)};
}

}  // namespace vd
