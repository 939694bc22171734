/*
 * Serialises an evaluated shot's render state to JSON, and reduces shots and screen looks to
 * hashes that go with their defaulted operator==. The toJson methods nest: the render state writes
 * its camera, lens and icon through their own toJson and its matrices through one helper. The two
 * hash methods fold one value after another into a running result, so the order of the steps is
 * part of the outcome. The remaining methods derive new values, a changed render state or the
 * environment to light with, and leave the object they are called on untouched.
 */
#include "services/showcase/scene/showcase_shot.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_fill_json.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_write.h"

#include <nlohmann/json.hpp>

#include <numbers>

namespace vd {
namespace {

// Writes 16 numbers column by column, since glm indexes a matrix as m[column][row]; the
// translation therefore lands at indices 12, 13 and 14 of the flat array. A reader has to use the
// same order or it gets the transpose.
Json matrixJson(const glm::dmat4& m) {
    Json numbers = Json::array();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) numbers.push_back(jsonDouble(m[c][r]));
    }
    return numbers;
}

size_t hashMatrix(const glm::dmat4& m) {
    size_t h = 0;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) h = hashCombine(h, showcaseHashReal(m[c][r]));
    }
    return h;
}

size_t hashText(const std::string& text) {
    return std::hash<std::string>{}(text);
}

}  // namespace

// Equal looks have to give equal results here, while unequal ones may collide and are then
// separated by operator==.
size_t ShowcaseScreenLook::hash() const {
    size_t h = showcaseHashOptional(wallpaperFill, [](const auto& f) { return f.hash(); });
    h = hashCombine(h, showcaseHashOptional(wallpaperImage, hashText));
    h = hashCombine(h, static_cast<size_t>(layer));
    h = hashCombine(h, iconPlacement.hash());
    h = hashCombine(h, static_cast<size_t>(decoyStyle));
    for (const std::string& icon : decoyIcons) h = hashCombine(h, hashText(icon));
    h = hashCombine(h, decoyNames.hash());
    // Only the number of decoded pictures counts, which avoids reading pixels yet still changes
    // the input when an empty list is filled.
    h = hashCombine(h, decoyImages.size());
    // Adding 1 makes a slot whose enumerator is 0 contribute 1 instead of 0.
    return hashCombine(h, showcaseHashOptional(iconLayerSlot, [](ShowcaseIconSlot s) { return size_t(s) + 1; }));
}

Json ShowcaseLens::toJson() const {
    return showcase_json::jsonObject("focusDistanceM", jsonDouble(focusDistanceM), "fStop", jsonDouble(fStop),
                                     "dofScale", jsonDouble(dofScale));
}

// Any slot other than grid is written as "dock".
Json ShowcaseIconState::toJson() const {
    return showcase_json::jsonObject("slot", slot == ShowcaseIconSlot::grid ? "grid" : "dock", "scale",
                                     jsonDouble(scale), "offset",
                                     Json::array({jsonDouble(offset.x), jsonDouble(offset.y)}), "glow",
                                     jsonDouble(glow), "opacity", jsonDouble(opacity));
}

// An argument left at none keeps the current value, so an engaged but empty vector is the way to
// clear the props.
ShowcaseRenderState ShowcaseRenderState::copyWith(std::optional<ShowcaseIconState> newIcon,
                                                  std::optional<double> newOuterIconOpacity,
                                                  std::optional<std::vector<glm::dmat4>> newProps) const {
    ShowcaseRenderState copy = *this;
    if (newIcon) copy.icon = *newIcon;
    if (newOuterIconOpacity) copy.outerIconOpacity = *newOuterIconOpacity;
    // The argument was taken by value, so its matrices can be moved out without touching the
    // caller's vector.
    if (newProps) copy.props = std::move(*newProps);
    return copy;
}

Json ShowcaseRenderState::toJson() const {
    Json json = showcase_json::jsonObject("camera", camera.toJson(), "lens", lens.toJson(), "devicePose",
                                          matrixJson(devicePose), "icon", icon.toJson());
    // The fold block exists only for a device with a fold angle; without one, the outer and inner
    // screen values are left out of the JSON whatever they hold.
    if (foldAngleDeg) {
        Json fold =
            showcase_json::jsonObject("angle", jsonDouble(*foldAngleDeg), "outerOn", jsonDouble(outerOn), "outerBlur",
                                      jsonDouble(outerBlur), "innerOn", jsonDouble(innerOn), "innerBlur",
                                      jsonDouble(innerBlur), "outerIconOpacity", jsonDouble(outerIconOpacity));
        // Written only when true, so an absent key means false; the backlight and props below are
        // likewise omitted at zero and when empty.
        if (throughGlass) fold["throughGlass"] = true;
        json["fold"] = std::move(fold);
    }
    if (keyboardBacklight > 0) json["keyboardBacklight"] = jsonDouble(keyboardBacklight);
    if (!props.empty()) {
        Json list = Json::array();
        for (const glm::dmat4& m : props) list.push_back(matrixJson(m));
        json["props"] = std::move(list);
    }
    return json;
}

ShowcaseEnvironment ShowcaseShot::environmentFrom(const ShowcaseEnvironment& environment) const {
    // An explicit fill wins, even 0. Otherwise a key light dims the surroundings to 0.4: an
    // environment intensity of 2 with a shot intensity of 1.5 gives 2 * 1.5 * 0.4 = 1.2, against
    // 3.0 without a key light.
    const double fill = envFill.value_or(keyLight ? 0.4 : 1.0);
    ShowcaseEnvironment result = environment;
    result.intensity = environment.intensity * environmentIntensity * fill;
    // The shot's rotation is in degrees and the environment's in radians, so 90 adds about 1.571.
    result.rotation = environment.rotation + environmentRotationDeg * std::numbers::pi / 180.0;
    // Without a key light of its own the shot leaves the one already in the environment.
    if (keyLight) result.keyLight = keyLight;
    return result;
}

// Each field that operator== compares is folded in here. A new field needs a step too, or shots
// differing only in it would share a hash. The time is included, so the same picture at two
// instants is hashed from different input.
size_t ShowcaseShot::hash() const {
    const ShowcaseRenderState& r = renderState;
    size_t h = r.camera.hash();
    for (const double v : {r.lens.focusDistanceM, r.lens.fStop, r.lens.dofScale})
        h = hashCombine(h, showcaseHashReal(v));
    h = hashCombine(h, hashMatrix(r.devicePose));
    h = hashCombine(h, static_cast<size_t>(r.icon.slot));
    for (const double v : {r.icon.scale, r.icon.offset.x, r.icon.offset.y, r.icon.glow, r.icon.opacity})
        h = hashCombine(h, showcaseHashReal(v));
    h = hashCombine(h, showcaseHashOptional(r.foldAngleDeg, showcaseHashReal));
    for (const double v : {r.outerOn, r.outerBlur, r.innerOn, r.innerBlur, r.outerIconOpacity, r.keyboardBacklight})
        h = hashCombine(h, showcaseHashReal(v));
    h = hashCombine(h, r.throughGlass ? 1 : 0);
    for (const glm::dmat4& m : r.props) h = hashCombine(h, hashMatrix(m));
    h = hashCombine(h, backdropColor);
    h = hashCombine(h, showcaseHashOptional(keyLight, [](const ShowcaseKeyLight& k) { return k.hash(); }));
    h = hashCombine(h, hashText(deviceId));
    h = hashCombine(h, showcaseHashOptional(finishId, hashText));
    h = hashCombine(h, hashText(environmentId));
    h = hashCombine(h, showcaseHashReal(environmentRotationDeg));
    h = hashCombine(h, showcaseHashReal(environmentIntensity));
    h = hashCombine(h, static_cast<size_t>(aspect));
    h = hashCombine(h, showcaseHashOptional(backdropGradient, [](const auto& g) { return g.hash(); }));
    h = hashCombine(h, showcaseHashOptional(backdropImage, hashText));
    h = hashCombine(h, static_cast<size_t>(backdropMode));
    h = hashCombine(h, std::hash<int64_t>{}(timeMs));
    h = hashCombine(h, showcaseScreenHash(screen));
    h = hashCombine(h, showcaseScreenHash(outerScreen));
    h = hashCombine(h, showcaseHashReal(iconOpacity));
    h = hashCombine(h, screenLook.hash());
    for (const ShowcaseAccentLight& light : accentLights) {
        h = hashCombine(h, showcaseHashVector(light.position));
        h = hashCombine(h, showcaseHashVector(light.direction));
        h = hashCombine(h, showcaseHashReal(light.intensity));
        h = hashCombine(h, showcaseHashReal(light.coneDeg));
        h = hashCombine(h, light.color);
    }
    h = hashCombine(h, grade.hash());
    h = hashCombine(h, showcaseHashOptional(envFill, showcaseHashReal));
    h = hashCombine(h, showcaseHashOptional(blurRegion, [](const ShowcaseBlurKey& b) { return b.hash(); }));
    for (const ShowcasePropInstance& prop : propInstances) h = hashCombine(h, prop.hash());
    return h;
}

}  // namespace vd
