/*
 * Reads, writes, copies, compares and classifies the full set of develop parameters. JSON comes in
 * through fromJson and the local read, which fills each missing scalar with its default; toJson
 * goes the other way and leaves such scalars out, so the two must agree on keys and defaults.
 * Sub-models convert themselves, and an absent one is an empty optional. A look's base is a nested
 * value of the same type, so reading, writing, comparing and hashing recurse through LookBase. A
 * new member has to be added by hand to each of the long member lists below.
 */
#include "layers/adjustments/image_adjustments.h"

#include "layers/adjustments/adjustment_hash.h"
#include "layers/adjustments/adjustment_json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace vd {
namespace {

using adjustment_json::neutral;

// Leaves the key out when the value need not be stored. The reference has to equal the fallback
// that read passes to numberOr for the same key, or an omitted value would come back as a
// different one.
void writeScalar(Json& json, const char* key, double value, double reference) {
    if (adjustment_json::writable(value, reference)) json[key] = adjustment_json::number(value);
}

// Sub needs a toJson that returns an optional Json. An absent sub-model and one that declines to
// be written both leave the key out, so after a reload the two look the same.
template <typename Sub>
void writeSub(Json& json, const char* key, const std::optional<Sub>& sub) {
    if (!sub) return;
    if (std::optional<Json> written = sub->toJson()) json[key] = std::move(*written);
}

// An absent member gives an empty optional, while an empty text is a present value and stays one.
std::optional<std::string> textAt(const Json& json, const char* key) {
    const Json* value = adjustment_json::member(json, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
    return value->get<std::string>();
}

// A sub-model member must be an object or null; its own reader drops neutral content.
template <typename Sub>
std::optional<Sub> subAt(const Json& json, const char* key) {
    const Json* value = adjustment_json::member(json, key);
    if (!value) return std::nullopt;
    // Checked here so that the message names the key under which the sub-model sits in the parent.
    if (!value->is_object()) throw std::invalid_argument(std::string("\"") + key + "\" must be an object");
    // May still be empty: a ColorOverlay with opacity 0, for example, reads as no overlay at all.
    return Sub::fromJson(*value);
}

// A strength, amount or opacity that is NaN counts as active, so it is never taken for neutral.
bool above(double value) {
    // The NaN test has to stand on its own, because NaN > 1e-6 is false and would report the value
    // as inactive.
    return std::isnan(value) || value > 1e-6;
}

// withLook is false for a look's base: its own look record would be dropped anyway, so it is not
// read, which also bounds the nesting of a crafted file to one level.
ImageAdjustments read(const Json& json, bool withLook) {
    using adjustment_json::numberOr;
    adjustment_json::requireMapOrNull(json, "\"adjustments\"");
    // Tested before any member is looked up; the shared defaults are copied into the result.
    if (json.is_null()) return ImageAdjustments::defaults();
    // Starts with the defaults of the header, so a member that is not assigned below, such as the
    // look record of a base, keeps its default.
    ImageAdjustments value;
    value.brightness = numberOr(json, "brightness", 0.0);
    value.contrast = numberOr(json, "contrast", 0.0);
    value.saturation = numberOr(json, "saturation", 0.0);
    value.hueShift = numberOr(json, "hueShift", 0.0);
    value.temperature = numberOr(json, "temperature", 0.0);
    value.tint = numberOr(json, "tint", 0.0);
    value.exposure = numberOr(json, "exposure", 0.0);
    value.highlights = numberOr(json, "highlights", 0.0);
    value.shadows = numberOr(json, "shadows", 0.0);
    value.whites = numberOr(json, "whites", 0.0);
    value.blacks = numberOr(json, "blacks", 0.0);
    value.sharpness = numberOr(json, "sharpness", 0.0);
    value.vignette = numberOr(json, "vignette", 0.0);
    // From here on some fallbacks are not zero. Each such number appears four times: in the
    // header, here, in isIdentity and in toJson. If only this one became 0.0, a picture saved with
    // the default midpoint of 0.5 would have no key for it and would reload with 0.0.
    value.vignetteMidpoint = numberOr(json, "vignetteMidpoint", 0.5);
    value.vignetteFeather = numberOr(json, "vignetteFeather", 0.5);
    value.vignetteRoundness = numberOr(json, "vignetteRoundness", 0.0);
    value.grainIntensity = numberOr(json, "grainIntensity", 0.0);
    value.grainSize = numberOr(json, "grainSize", 1.0);
    value.grainRoughness = numberOr(json, "grainRoughness", 0.0);
    value.chromaticAberration = numberOr(json, "chromaticAberration", 0.0);
    value.caAngle = numberOr(json, "caAngle", 0.0);
    value.caRadialIntensity = numberOr(json, "caRadialIntensity", 1.0);
    value.caSamples = numberOr(json, "caSamples", 3.0);
    value.bokehRadius = numberOr(json, "bokehRadius", 0.0);
    value.bokehTilt = numberOr(json, "bokehTilt", 0.0);
    value.bokehFocusArea = numberOr(json, "bokehFocusArea", 0.3);
    value.bokehFocusX = numberOr(json, "bokehFocusX", 0.5);
    value.bokehFocusY = numberOr(json, "bokehFocusY", 0.5);
    value.blurRadius = numberOr(json, "blurRadius", 0.0);
    // Read whether or not a lutId is present, although toJson writes it only beside one.
    value.lutIntensity = numberOr(json, "lutIntensity", 1.0);
    value.vibrance = numberOr(json, "vibrance", 0.0);
    value.clarity = numberOr(json, "clarity", 0.0);
    value.texture = numberOr(json, "texture", 0.0);
    value.dehaze = numberOr(json, "dehaze", 0.0);
    value.invert = numberOr(json, "invert", 0.0);
    value.posterizeLevels = numberOr(json, "posterizeLevels", 0.0);
    value.threshold = numberOr(json, "threshold", 0.0);
    value.bloom = numberOr(json, "bloom", 0.0);
    value.halation = numberOr(json, "halation", 0.0);
    // Also read for a look's base, since it comes before the withLook test; only lookId and
    // lookBase are held back there.
    value.lookIntensity = numberOr(json, "lookIntensity", 1.0);
    value.lutId = textAt(json, "lutId");
    value.toneCurves = subAt<ToneCurves>(json, "toneCurves");
    value.levels = subAt<ToneLevels>(json, "levels");
    // The stored key is shorter than the member name and has to match the one in toJson.
    value.selectiveColor = subAt<SelectiveColor>(json, "selc");
    value.hsl = subAt<ColorMixer>(json, "hsl");
    // A gradient map with a single stop is kept by its reader, so a present sub-model may still be
    // neutral. That is why isIdentity and needsShaderPath ask the map itself and do not stop at
    // its presence.
    value.gradientMap = subAt<GradientMap>(json, "gradientMap");
    value.splitTone = subAt<SplitTone>(json, "splitTone");
    value.channelMixer = subAt<ChannelMixer>(json, "channelMixer");
    value.blackWhite = subAt<BlackWhiteMix>(json, "blackWhite");
    value.calibration = subAt<CameraCalibration>(json, "calibration");
    value.colorOverlay = subAt<ColorOverlay>(json, "colorOverlay");
    // Leaving before the look members are touched means that a lookId or lookBase of the wrong
    // type inside a base is ignored, where at the top level it would throw.
    if (!withLook) return value;
    value.lookId = textAt(json, "lookId");
    if (const Json* base = adjustment_json::member(json, "lookBase")) {
        if (!base->is_object()) throw std::invalid_argument("\"lookBase\" must be an object");
        // The recursion goes one level deep: this call passes false, and a call with false returns
        // above. Given a base within a base within a picture, the picture keeps the outer base and
        // the inner one is skipped.
        value.lookBase = LookBase(read(*base, false));
    }
    return value;
}

}  // namespace

// Makes its own copy on the heap, so later changes to the argument do not reach the base. Copies
// of a LookBase share that one object, which is possible because it is const.
LookBase::LookBase(const ImageAdjustments& value) : _value(std::make_shared<const ImageAdjustments>(value)) {}

bool LookBase::operator==(const LookBase& other) const {
    // Copies of one base share a pointer and skip the long member comparison. Bases made
    // separately, such as two loads of the same file, fall through to comparing contents. A base
    // also equals itself by pointer when it holds a NaN, which the comparison by contents would
    // call unequal.
    return _value == other._value || *_value == *other._value;
}

size_t LookBase::hash() const {
    // Hashes the contents and not the pointer, because bases in separate allocations can be equal
    // and must then hash alike.
    return _value->hash();
}

const ImageAdjustments& ImageAdjustments::defaults() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference. The language makes this first initialisation thread-safe.
    static const ImageAdjustments value;
    return value;
}

// Works on a copy and leaves this value as it was. An empty optional in the changes means keep the
// current member, so it cannot also mean remove; that is what the clear flags are for. Changes
// with exposure 0.4 and clearHsl set give a value with exposure 0.4, no colour mixer and the rest
// as before.
ImageAdjustments ImageAdjustments::copyWith(const Changes& changes) const {
    // A look base is not duplicated here: the copy shares the same immutable object through its
    // pointer.
    ImageAdjustments copy = *this;
    if (changes.brightness) copy.brightness = *changes.brightness;
    if (changes.contrast) copy.contrast = *changes.contrast;
    if (changes.saturation) copy.saturation = *changes.saturation;
    if (changes.hueShift) copy.hueShift = *changes.hueShift;
    if (changes.temperature) copy.temperature = *changes.temperature;
    if (changes.tint) copy.tint = *changes.tint;
    if (changes.exposure) copy.exposure = *changes.exposure;
    if (changes.highlights) copy.highlights = *changes.highlights;
    if (changes.shadows) copy.shadows = *changes.shadows;
    if (changes.whites) copy.whites = *changes.whites;
    if (changes.blacks) copy.blacks = *changes.blacks;
    if (changes.sharpness) copy.sharpness = *changes.sharpness;
    if (changes.vignette) copy.vignette = *changes.vignette;
    if (changes.vignetteMidpoint) copy.vignetteMidpoint = *changes.vignetteMidpoint;
    if (changes.vignetteFeather) copy.vignetteFeather = *changes.vignetteFeather;
    if (changes.vignetteRoundness) copy.vignetteRoundness = *changes.vignetteRoundness;
    if (changes.grainIntensity) copy.grainIntensity = *changes.grainIntensity;
    if (changes.grainSize) copy.grainSize = *changes.grainSize;
    if (changes.grainRoughness) copy.grainRoughness = *changes.grainRoughness;
    if (changes.chromaticAberration) copy.chromaticAberration = *changes.chromaticAberration;
    if (changes.caAngle) copy.caAngle = *changes.caAngle;
    if (changes.caRadialIntensity) copy.caRadialIntensity = *changes.caRadialIntensity;
    if (changes.caSamples) copy.caSamples = *changes.caSamples;
    if (changes.bokehRadius) copy.bokehRadius = *changes.bokehRadius;
    if (changes.bokehTilt) copy.bokehTilt = *changes.bokehTilt;
    if (changes.bokehFocusArea) copy.bokehFocusArea = *changes.bokehFocusArea;
    if (changes.bokehFocusX) copy.bokehFocusX = *changes.bokehFocusX;
    if (changes.bokehFocusY) copy.bokehFocusY = *changes.bokehFocusY;
    if (changes.blurRadius) copy.blurRadius = *changes.blurRadius;
    // The flag is tested first, which is what lets it win: with clearLutId set and a lutId given,
    // the copy ends up without a LUT. The other optional members follow the same pattern.
    // lutIntensity is separate, so removing the LUT keeps the old intensity.
    if (changes.clearLutId)
        copy.lutId = {};
    else if (changes.lutId)
        copy.lutId = *changes.lutId;
    if (changes.lutIntensity) copy.lutIntensity = *changes.lutIntensity;
    if (changes.clearToneCurves)
        copy.toneCurves = {};
    else if (changes.toneCurves)
        copy.toneCurves = *changes.toneCurves;
    if (changes.clearLevels)
        copy.levels = {};
    else if (changes.levels)
        copy.levels = *changes.levels;
    if (changes.clearHsl)
        copy.hsl = {};
    else if (changes.hsl)
        copy.hsl = *changes.hsl;
    if (changes.clearSelectiveColor)
        copy.selectiveColor = {};
    else if (changes.selectiveColor)
        copy.selectiveColor = *changes.selectiveColor;
    if (changes.vibrance) copy.vibrance = *changes.vibrance;
    if (changes.clarity) copy.clarity = *changes.clarity;
    if (changes.texture) copy.texture = *changes.texture;
    if (changes.dehaze) copy.dehaze = *changes.dehaze;
    if (changes.invert) copy.invert = *changes.invert;
    if (changes.posterizeLevels) copy.posterizeLevels = *changes.posterizeLevels;
    if (changes.threshold) copy.threshold = *changes.threshold;
    if (changes.bloom) copy.bloom = *changes.bloom;
    if (changes.halation) copy.halation = *changes.halation;
    if (changes.clearGradientMap)
        copy.gradientMap = {};
    else if (changes.gradientMap)
        copy.gradientMap = *changes.gradientMap;
    if (changes.clearSplitTone)
        copy.splitTone = {};
    else if (changes.splitTone)
        copy.splitTone = *changes.splitTone;
    if (changes.clearChannelMixer)
        copy.channelMixer = {};
    else if (changes.channelMixer)
        copy.channelMixer = *changes.channelMixer;
    if (changes.clearBlackWhite)
        copy.blackWhite = {};
    else if (changes.blackWhite)
        copy.blackWhite = *changes.blackWhite;
    if (changes.clearCalibration)
        copy.calibration = {};
    else if (changes.calibration)
        copy.calibration = *changes.calibration;
    if (changes.clearColorOverlay)
        copy.colorOverlay = {};
    else if (changes.colorOverlay)
        copy.colorOverlay = *changes.colorOverlay;
    // lookId, lookIntensity and lookBase change independently. Clearing lookId alone leaves a base
    // in place, and hasLookRecord then stays true; dropping the whole record takes both
    // clearLookId and clearLookBase.
    if (changes.clearLookId)
        copy.lookId = {};
    else if (changes.lookId)
        copy.lookId = *changes.lookId;
    // Plain numbers have no clear flag; resetting this one means passing its default, 1.0.
    if (changes.lookIntensity) copy.lookIntensity = *changes.lookIntensity;
    if (changes.clearLookBase)
        copy.lookBase = {};
    else if (changes.lookBase)
        copy.lookBase = *changes.lookBase;
    return copy;
}

// Stops at the first member that is not neutral. This is stricter than needsShaderPath in its
// handling of companion settings: a vignetteMidpoint of 0.7 with vignette at 0 already makes the
// value no identity, yet does not by itself ask for the shader.
bool ImageAdjustments::isIdentity() const {
    // Each number is compared with its own default and not with zero, so caSamples is neutral at
    // 3.0 and grainSize at 1.0. These references must follow the header if a default changes.
    if (!neutral(brightness, 0.0) || !neutral(contrast, 0.0) || !neutral(saturation, 0.0) || !neutral(hueShift, 0.0) ||
        !neutral(temperature, 0.0) || !neutral(tint, 0.0) || !neutral(exposure, 0.0) || !neutral(highlights, 0.0) ||
        !neutral(shadows, 0.0) || !neutral(whites, 0.0) || !neutral(blacks, 0.0) || !neutral(sharpness, 0.0) ||
        !neutral(vignette, 0.0) || !neutral(vignetteMidpoint, 0.5) || !neutral(vignetteFeather, 0.5) ||
        !neutral(vignetteRoundness, 0.0) || !neutral(grainIntensity, 0.0) || !neutral(grainSize, 1.0) ||
        !neutral(grainRoughness, 0.0) || !neutral(chromaticAberration, 0.0) || !neutral(caAngle, 0.0) ||
        !neutral(caRadialIntensity, 1.0) || !neutral(caSamples, 3.0) || !neutral(bokehRadius, 0.0) ||
        !neutral(bokehTilt, 0.0) || !neutral(bokehFocusArea, 0.3) || !neutral(bokehFocusX, 0.5) ||
        !neutral(bokehFocusY, 0.5) || !neutral(blurRadius, 0.0))
        return false;
    // Having a LUT is enough, even with lutIntensity at 0.
    if (lutId) return false;
    // A sub-model that is present but neutral does not count as a change, so clearing it and
    // setting it to neutral give the same answer here.
    if ((toneCurves && !toneCurves->isIdentity()) || (hsl && !hsl->isIdentity()) ||
        (selectiveColor && !selectiveColor->isIdentity()))
        return false;
    if (!neutral(vibrance, 0.0) || !neutral(clarity, 0.0) || !neutral(texture, 0.0) || !neutral(dehaze, 0.0) ||
        !neutral(invert, 0.0) || !neutral(posterizeLevels, 0.0) || !neutral(threshold, 0.0) || !neutral(bloom, 0.0) ||
        !neutral(halation, 0.0))
        return false;
    if (gradientMap && !gradientMap->isIdentity()) return false;
    // Split tone, black and white and the overlay are judged by their strength alone, through
    // above, so a NaN there counts as a change. Their other settings do not matter while the
    // strength is 0.
    if (splitTone && above(splitTone->strength)) return false;
    if (channelMixer && !channelMixer->isIdentity()) return false;
    if (blackWhite && above(blackWhite->amount)) return false;
    if (calibration && !calibration->isIdentity()) return false;
    if (colorOverlay && above(colorOverlay->opacity)) return false;
    return true;
}

bool ImageAdjustments::needsShaderPath() const {
    // A NaN scalar counts as inactive here: the comparison is false.
    const auto differs = [](double value) { return std::abs(value) >= 1e-6; };
    // Brightness, contrast, temperature and tint are in neither list, so a value where only those
    // were moved returns false. Companion settings are left out as well: a grainSize of 2.0 with
    // grainIntensity at 0 gives no reason for the shader.
    for (double value : {exposure, highlights, shadows, whites, blacks, sharpness, vignette, grainIntensity,
                         chromaticAberration, bokehRadius})
        if (differs(value)) return true;
    if (lutId) return true;
    if ((toneCurves && !toneCurves->isIdentity()) || (hsl && !hsl->isIdentity()) ||
        (selectiveColor && !selectiveColor->isIdentity()))
        return true;
    // Saturation and hueShift are tested here, so either one is enough to choose the shader even
    // when nothing else is set.
    for (double value : {vibrance, clarity, texture, dehaze, saturation, hueShift, invert, posterizeLevels, threshold})
        if (differs(value)) return true;
    // The same tests for the sub-models as in isIdentity, with the sense reversed; a change to one
    // of these conditions belongs in both places.
    return (gradientMap && !gradientMap->isIdentity()) || (splitTone && above(splitTone->strength)) ||
           (channelMixer && !channelMixer->isIdentity()) || (blackWhite && above(blackWhite->amount)) ||
           (calibration && !calibration->isIdentity()) || (colorOverlay && above(colorOverlay->opacity));
}

// Numbers are compared exactly, with no tolerance, so two values can both be identities and still
// differ, for instance by a levels member or a lutIntensity. A NaN in any number makes the value
// unequal even to itself. The optionals compare equal when both are empty or when both hold equal
// contents.
bool ImageAdjustments::operator==(const ImageAdjustments& other) const {
    return brightness == other.brightness && contrast == other.contrast && saturation == other.saturation &&
           hueShift == other.hueShift && temperature == other.temperature && tint == other.tint &&
           exposure == other.exposure && highlights == other.highlights && shadows == other.shadows &&
           whites == other.whites && blacks == other.blacks && sharpness == other.sharpness &&
           vignette == other.vignette && vignetteMidpoint == other.vignetteMidpoint &&
           vignetteFeather == other.vignetteFeather && vignetteRoundness == other.vignetteRoundness &&
           grainIntensity == other.grainIntensity && grainSize == other.grainSize &&
           grainRoughness == other.grainRoughness && chromaticAberration == other.chromaticAberration &&
           caAngle == other.caAngle && caRadialIntensity == other.caRadialIntensity && caSamples == other.caSamples &&
           bokehRadius == other.bokehRadius && bokehTilt == other.bokehTilt && bokehFocusArea == other.bokehFocusArea &&
           bokehFocusX == other.bokehFocusX && bokehFocusY == other.bokehFocusY && blurRadius == other.blurRadius &&
           lutId == other.lutId && lutIntensity == other.lutIntensity && toneCurves == other.toneCurves &&
           levels == other.levels && hsl == other.hsl && selectiveColor == other.selectiveColor &&
           vibrance == other.vibrance && clarity == other.clarity && texture == other.texture &&
           dehaze == other.dehaze && invert == other.invert && posterizeLevels == other.posterizeLevels &&
           threshold == other.threshold && bloom == other.bloom && halation == other.halation &&
           gradientMap == other.gradientMap && splitTone == other.splitTone && channelMixer == other.channelMixer &&
           blackWhite == other.blackWhite && calibration == other.calibration && colorOverlay == other.colorOverlay &&
           lookId == other.lookId && lookIntensity == other.lookIntensity && lookBase == other.lookBase;
}

// Mixes in the same members that operator== compares. A member added here but not there could give
// equal values different hashes, which breaks unordered containers; one added only there merely
// causes more collisions.
size_t ImageAdjustments::hash() const {
    size_t seed = 53;
    seed = combineDouble(seed, brightness);
    seed = combineDouble(seed, contrast);
    seed = combineDouble(seed, saturation);
    seed = combineDouble(seed, hueShift);
    seed = combineDouble(seed, temperature);
    seed = combineDouble(seed, tint);
    seed = combineDouble(seed, exposure);
    seed = combineDouble(seed, highlights);
    seed = combineDouble(seed, shadows);
    seed = combineDouble(seed, whites);
    seed = combineDouble(seed, blacks);
    seed = combineDouble(seed, sharpness);
    seed = combineDouble(seed, vignette);
    seed = combineDouble(seed, vignetteMidpoint);
    seed = combineDouble(seed, vignetteFeather);
    seed = combineDouble(seed, vignetteRoundness);
    seed = combineDouble(seed, grainIntensity);
    seed = combineDouble(seed, grainSize);
    seed = combineDouble(seed, grainRoughness);
    seed = combineDouble(seed, chromaticAberration);
    seed = combineDouble(seed, caAngle);
    seed = combineDouble(seed, caRadialIntensity);
    seed = combineDouble(seed, caSamples);
    seed = combineDouble(seed, bokehRadius);
    seed = combineDouble(seed, bokehTilt);
    seed = combineDouble(seed, bokehFocusArea);
    seed = combineDouble(seed, bokehFocusX);
    seed = combineDouble(seed, bokehFocusY);
    seed = combineDouble(seed, blurRadius);
    // An empty optional mixes in a fixed number, so each slot takes part whether it is filled or
    // not. Changing the order of these steps changes the resulting hash.
    seed = hashCombine(seed, lutId ? std::hash<std::string>{}(*lutId) : 0x51u);
    seed = combineDouble(seed, lutIntensity);
    seed = hashCombine(seed, toneCurves ? toneCurves->hash() : 0x52u);
    seed = hashCombine(seed, levels ? levels->hash() : 0x52u);
    seed = hashCombine(seed, hsl ? hsl->hash() : 0x52u);
    seed = hashCombine(seed, selectiveColor ? selectiveColor->hash() : 0x52u);
    seed = combineDouble(seed, vibrance);
    seed = combineDouble(seed, clarity);
    seed = combineDouble(seed, texture);
    seed = combineDouble(seed, dehaze);
    seed = combineDouble(seed, invert);
    seed = combineDouble(seed, posterizeLevels);
    seed = combineDouble(seed, threshold);
    seed = combineDouble(seed, bloom);
    seed = combineDouble(seed, halation);
    seed = hashCombine(seed, gradientMap ? gradientMap->hash() : 0x52u);
    seed = hashCombine(seed, splitTone ? splitTone->hash() : 0x52u);
    seed = hashCombine(seed, channelMixer ? channelMixer->hash() : 0x52u);
    seed = hashCombine(seed, blackWhite ? blackWhite->hash() : 0x52u);
    seed = hashCombine(seed, calibration ? calibration->hash() : 0x52u);
    seed = hashCombine(seed, colorOverlay ? colorOverlay->hash() : 0x52u);
    seed = hashCombine(seed, lookId ? std::hash<std::string>{}(*lookId) : 0x51u);
    seed = combineDouble(seed, lookIntensity);
    // Recurses into the base's own hash and ends where a base has none of its own.
    seed = hashCombine(seed, lookBase ? lookBase->hash() : 0x53u);
    return seed;
}

// Default scalars are skipped, so a picture with only exposure changed to 0.4 gives an object with
// that single key, and an untouched one gives an empty object, not null.
Json ImageAdjustments::toJson() const {
    Json json = Json::object();
    writeScalar(json, "brightness", brightness, 0.0);
    writeScalar(json, "contrast", contrast, 0.0);
    writeScalar(json, "saturation", saturation, 0.0);
    writeScalar(json, "hueShift", hueShift, 0.0);
    writeScalar(json, "temperature", temperature, 0.0);
    writeScalar(json, "tint", tint, 0.0);
    writeScalar(json, "exposure", exposure, 0.0);
    writeScalar(json, "highlights", highlights, 0.0);
    writeScalar(json, "shadows", shadows, 0.0);
    writeScalar(json, "whites", whites, 0.0);
    writeScalar(json, "blacks", blacks, 0.0);
    writeScalar(json, "sharpness", sharpness, 0.0);
    writeScalar(json, "vignette", vignette, 0.0);
    writeScalar(json, "vignetteMidpoint", vignetteMidpoint, 0.5);
    writeScalar(json, "vignetteFeather", vignetteFeather, 0.5);
    writeScalar(json, "vignetteRoundness", vignetteRoundness, 0.0);
    writeScalar(json, "grainIntensity", grainIntensity, 0.0);
    writeScalar(json, "grainSize", grainSize, 1.0);
    writeScalar(json, "grainRoughness", grainRoughness, 0.0);
    writeScalar(json, "chromaticAberration", chromaticAberration, 0.0);
    writeScalar(json, "caAngle", caAngle, 0.0);
    writeScalar(json, "caRadialIntensity", caRadialIntensity, 1.0);
    writeScalar(json, "caSamples", caSamples, 3.0);
    writeScalar(json, "bokehRadius", bokehRadius, 0.0);
    writeScalar(json, "bokehTilt", bokehTilt, 0.0);
    writeScalar(json, "bokehFocusArea", bokehFocusArea, 0.3);
    writeScalar(json, "bokehFocusX", bokehFocusX, 0.5);
    writeScalar(json, "bokehFocusY", bokehFocusY, 0.5);
    writeScalar(json, "blurRadius", blurRadius, 0.0);
    // The intensity has meaning only with a LUT and is written only beside one. With no lutId, an
    // intensity of 0.4 is lost on saving and reads back as 1.0.
    if (lutId) {
        json["lutId"] = *lutId;
        writeScalar(json, "lutIntensity", lutIntensity, 1.0);
    }
    writeSub(json, "toneCurves", toneCurves);
    writeSub(json, "levels", levels);
    writeSub(json, "hsl", hsl);
    // The same short key that read looks up; changing it on one side alone would silently lose the
    // member on loading.
    writeSub(json, "selc", selectiveColor);
    writeScalar(json, "vibrance", vibrance, 0.0);
    writeScalar(json, "clarity", clarity, 0.0);
    writeScalar(json, "texture", texture, 0.0);
    writeScalar(json, "dehaze", dehaze, 0.0);
    writeScalar(json, "invert", invert, 0.0);
    writeScalar(json, "posterizeLevels", posterizeLevels, 0.0);
    writeScalar(json, "threshold", threshold, 0.0);
    writeScalar(json, "bloom", bloom, 0.0);
    writeScalar(json, "halation", halation, 0.0);
    writeSub(json, "gradientMap", gradientMap);
    writeSub(json, "splitTone", splitTone);
    writeSub(json, "channelMixer", channelMixer);
    writeSub(json, "blackWhite", blackWhite);
    writeSub(json, "calibration", calibration);
    writeSub(json, "colorOverlay", colorOverlay);
    // The intensity depends on lookId in the same way as the LUT's, while the base below is
    // written on its own condition.
    if (lookId) {
        json["lookId"] = *lookId;
        writeScalar(json, "lookIntensity", lookIntensity, 1.0);
    }
    // Written even when the base is all defaults and its object is empty. The empty object still
    // tells the reader that a base exists, whereas a missing key means there is none.
    if (lookBase) json["lookBase"] = lookBase->value().toJson();
    return json;
}

ImageAdjustments ImageAdjustments::fromJson(const Json& json) {
    // The outermost value is the one allowed to carry a look record; its base goes through the
    // same reader with false.
    return read(json, true);
}

}  // namespace vd
