/*
 * Copies, hashes, writes and reads the full settings of a Showcase. Changes and JSON pass through
 * the same limits, so duration, intensity, backlight and the number of decoy icons stay in range
 * whichever way they come in. Decoy names are always derived from the icons already kept, which is
 * why icons are settled first in both paths. The writer leaves out most members that are unset or
 * at their default, and the reader restores those defaults, so a default changed in one place must
 * change in the other.
 */
#include "services/showcase/timeline/showcase_settings.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_fill_json.h"
#include "services/showcase/timeline/showcase_finite.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace vd {
namespace {

// The flag is tested first, so a change that both clears and gives a value ends up cleared.
template <typename T>
std::optional<T> clearable(bool clear, const std::optional<T>& given, const std::optional<T>& old) {
    if (clear) return std::nullopt;
    return given ? given : old;
}

// A missing member, a value that is not text and an unknown name all give none, leaving the choice
// of default to the caller.
template <typename Enum>
std::optional<Enum> enumMember(const Json& object, const char* key) {
    const std::optional<std::string> name = showcase_json::text(showcase_json::member(object, key));
    return name ? showcaseEnumFromName<Enum>(*name) : std::nullopt;
}

std::string enumText(auto value) {
    return std::string(showcaseEnumName(value));
}

// Takes the pointer straight from member(), so an absent member is simply not true, and neither is
// a number or a text.
bool isTrue(const Json* value) {
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

}  // namespace

// Maps the "laptop" alias and returns other identifiers unchanged. The result is never the alias
// itself, so applying it again on writing and on reading does no harm.
std::string showcaseDeviceIdForEdition(const std::string& id) {
    return id == "laptop" ? "macbook_pro" : id;
}

ShowcaseSettings ShowcaseSettings::copyWith(const ShowcaseSettingsChange& c) const {
    constexpr const char* what = "ShowcaseSettings.copyWith";
    // Starting from a full copy carries over whatever is not assigned below, such as seedBackdrop.
    ShowcaseSettings s = *this;
    // The clamp covers the kept duration as well as a given one: 500 becomes 1000 and 45000
    // becomes 30000.
    s.durationMs = std::clamp<int64_t>(c.durationMs.value_or(durationMs), 1000, 30000);
    // A rate other than 30 or 60 is ignored, not rounded: asking for 24 on settings at 60 leaves
    // 60.
    if (c.fps && (*c.fps == 30 || *c.fps == 60)) s.fps = *c.fps;
    // These members may be unset, so each is paired with a clear flag; an empty optional in the
    // change only means "keep".
    s.finishId = clearable(c.clearFinish, c.finishId, finishId);
    s.light = clearable(c.clearLight, c.light, light);
    s.backdropGradient = clearable(c.clearBackdropGradient, c.backdropGradient, backdropGradient);
    s.backdropImage = clearable(c.clearBackdropImage, c.backdropImage, backdropImage);
    s.wallpaperFill = clearable(c.clearWallpaperFill, c.wallpaperFill, wallpaperFill);
    s.wallpaperImage = clearable(c.clearWallpaperImage, c.wallpaperImage, wallpaperImage);
    s.iconImage = clearable(c.clearIconImage, c.iconImage, iconImage);
    s.rimLight = clearable(c.clearRimLight, c.rimLight, rimLight);
    s.fillLight = clearable(c.clearFillLight, c.fillLight, fillLight);
    s.grade = clearable(c.clearGrade, c.grade, grade);
    s.lookId = clearable(c.clearLookId, c.lookId, lookId);
    s.props = clearable(c.clearProps, c.props, props);
    // The number is resolved and checked before it is clamped, because std::clamp lets a NaN
    // through: its comparisons with both limits are false.
    s.environmentIntensity = std::clamp(showcaseOr(c.environmentIntensity, environmentIntensity, what), 0.0, 4.0);
    s.keyboardBacklight = std::clamp(showcaseOr(c.keyboardBacklight, keyboardBacklight, what), 0.0, 1.0);
    // Three outcomes in order: the flag removes the value, a given number is checked and taken,
    // otherwise the old one stays. The limits are applied in the next step, only if a value is
    // left.
    s.envFill = c.clearEnvFill ? std::nullopt : c.envFill ? std::optional(showcaseFinite(*c.envFill, what)) : envFill;
    if (s.envFill) s.envFill = std::clamp(*s.envFill, 0.0, 1.0);
    if (c.decoyIcons) {
        // The first eight entries are kept and the rest dropped, so a list of eleven loses its
        // last three.
        const size_t kept = std::min<size_t>(c.decoyIcons->size(), 8);
        s.decoyIcons.assign(c.decoyIcons->begin(), c.decoyIcons->begin() + static_cast<std::ptrdiff_t>(kept));
    }
    // This runs even when the change names neither icons nor names, and must follow the icon
    // assignment: it works from s.decoyIcons, the shortened new list, not from the member of this
    // object.
    s.decoyNames = showcaseDecoyNamesFor(s.decoyIcons, c.decoyNames ? *c.decoyNames : decoyNames);
    s.aspect = c.aspect.value_or(aspect);
    if (c.deviceId) s.deviceId = *c.deviceId;
    if (c.environmentId) s.environmentId = *c.environmentId;
    // The rotation is not limited or wrapped, so 370 stays 370.
    s.environmentRotationDeg = showcaseOr(c.environmentRotationDeg, environmentRotationDeg, what);
    s.cameraMode = c.cameraMode.value_or(cameraMode);
    s.backdropMode = c.backdropMode.value_or(backdropMode);
    // There is no clear flag for the template here, so it can be replaced but not unset.
    if (c.templateId) s.templateId = c.templateId;
    if (c.screen) s.screen = *c.screen;
    if (c.iconPlacement) s.iconPlacement = *c.iconPlacement;
    s.decoyStyle = c.decoyStyle.value_or(decoyStyle);
    if (c.outerScreen) s.outerScreen = *c.outerScreen;
    s.foldThroughGlass = c.foldThroughGlass.value_or(foldThroughGlass);
    s.blurMode = c.blurMode.value_or(blurMode);
    return s;
}

// Folds the members in one at a time, and each decoy icon as a step of its own. A member added to
// the settings needs a step here if hashes are to tell its values apart.
size_t ShowcaseSettings::hash() const {
    size_t h = std::hash<int64_t>{}(durationMs);
    h = hashCombine(h, static_cast<size_t>(fps));
    h = hashCombine(h, static_cast<size_t>(aspect));
    h = hashCombine(h, showcaseHashText(deviceId));
    h = hashCombine(h, showcaseHashOptional(finishId, showcaseHashText));
    h = hashCombine(h, showcaseHashText(environmentId));
    h = hashCombine(h, showcaseHashReal(environmentRotationDeg));
    h = hashCombine(h, showcaseHashReal(environmentIntensity));
    // showcaseHashOptional takes the function that hashes the contained value; the lambdas serve
    // types that bring their own hash().
    h = hashCombine(h, showcaseHashOptional(light, [](const auto& v) { return v.hash(); }));
    h = hashCombine(h, static_cast<size_t>(cameraMode));
    h = hashCombine(h, showcaseHashOptional(backdropGradient, [](const auto& v) { return v.hash(); }));
    h = hashCombine(h, showcaseHashOptional(backdropImage, showcaseHashText));
    h = hashCombine(h, static_cast<size_t>(backdropMode));
    h = hashCombine(h, showcaseHashOptional(templateId, showcaseHashText));
    h = hashCombine(h, showcaseScreenHash(screen));
    h = hashCombine(h, iconPlacement.hash());
    h = hashCombine(h, static_cast<size_t>(decoyStyle));
    h = hashCombine(h, showcaseHashOptional(wallpaperFill, [](const auto& v) { return v.hash(); }));
    h = hashCombine(h, showcaseHashOptional(wallpaperImage, showcaseHashText));
    for (const std::string& icon : decoyIcons) h = hashCombine(h, showcaseHashText(icon));
    h = hashCombine(h, decoyNames.hash());
    h = hashCombine(h, showcaseHashOptional(iconImage, showcaseHashText));
    h = hashCombine(h, showcaseHashOptional(rimLight, [](const auto& v) { return v.hash(); }));
    h = hashCombine(h, showcaseHashOptional(fillLight, [](const auto& v) { return v.hash(); }));
    h = hashCombine(h, showcaseHashOptional(grade, [](const auto& v) { return v.hash(); }));
    h = hashCombine(h, showcaseHashOptional(envFill, showcaseHashReal));
    h = hashCombine(h, showcaseHashOptional(lookId, showcaseHashText));
    h = hashCombine(h, showcaseScreenHash(outerScreen));
    h = hashCombine(h, foldThroughGlass ? 1 : 0);
    h = hashCombine(h, showcaseHashReal(keyboardBacklight));
    h = hashCombine(h, static_cast<size_t>(blurMode));
    h = hashCombine(h, showcaseHashOptional(seedBackdrop, [](uint32_t v) { return std::hash<uint32_t>{}(v); }));
    return hashCombine(h, showcaseHashOptional(props, [](const auto& v) { return v.hash(); }));
}

Json ShowcaseSettings::toJson() const {
    // The members in this list, the environment ones and the camera are written unconditionally;
    // the others depend on a condition.
    Json json{{"duration", durationMs},
              {"fps", fps},
              {"aspect", std::string(showcaseAspectLabel(aspect))},
              {"device", showcaseDeviceIdForEdition(deviceId)}};
    if (finishId) json["finish"] = *finishId;
    json["environment"] = environmentId;
    json["environmentRotation"] = jsonDouble(environmentRotationDeg);
    json["environmentIntensity"] = jsonDouble(environmentIntensity);
    if (light) json["light"] = light->toJson();
    json["camera"] = enumText(cameraMode);
    // The gradient is wrapped in a FillStyle because the writer is shared with wallpaperFill,
    // which can hold other fills.
    if (backdropGradient) json["backdropGradient"] = showcaseFillToJson(FillStyle(*backdropGradient));
    if (backdropImage) json["backdropImage"] = *backdropImage;
    if (backdropMode != ShowcaseBackdropMode::studio) json["backdropMode"] = enumText(backdropMode);
    if (templateId) json["template"] = *templateId;
    // The App icon screen converts to null, so this test keeps a null member out of the file;
    // reading leaves the default when the member is absent.
    if (!std::holds_alternative<AppIconScreen>(screen)) json["screen"] = showcaseScreenToJson(screen);
    if (!iconPlacement.isUnset()) json["iconPlacement"] = iconPlacement.toJson();
    if (decoyStyle != ShowcaseDecoyStyle::colourful) json["decoyStyle"] = enumText(decoyStyle);
    if (!decoyIcons.empty()) json["decoyIcons"] = decoyIcons;
    if (!decoyNames.empty()) json["decoyNames"] = decoyNames.toJson();
    if (iconImage) json["iconImage"] = *iconImage;
    if (rimLight) json["rim"] = rimLight->toJson();
    if (fillLight) json["fill"] = fillLight->toJson();
    // A neutral grade is dropped like an unset one, so after a round trip it comes back as none.
    if (grade && !grade->isNeutral()) json["grade"] = grade->toJson();
    if (envFill) json["envFill"] = jsonDouble(*envFill);
    if (lookId) json["look"] = *lookId;
    if (!std::holds_alternative<AppIconScreen>(outerScreen)) json["outerScreen"] = showcaseScreenToJson(outerScreen);
    if (foldThroughGlass) json["foldThroughGlass"] = true;
    // Zero is what the reader assumes, so a dark keyboard needs no member.
    if (keyboardBacklight > 0) json["keyboardBacklight"] = jsonDouble(keyboardBacklight);
    if (blurMode != ShowcaseBlurMode::focus) json["blurMode"] = enumText(blurMode);
    if (seedBackdrop) json["seedBackdrop"] = *seedBackdrop;
    if (wallpaperFill) json["wallpaperFill"] = showcaseFillToJson(*wallpaperFill);
    if (wallpaperImage) json["wallpaperImage"] = *wallpaperImage;
    // Props that neither scatter nor have a podium are not stored. With a count of 0 and no
    // podium, the chosen families and seed are lost on saving.
    if (props && props->isOn()) json["props"] = props->toJson();
    return json;
}

ShowcaseSettings ShowcaseSettings::fromJson(const Json& value) {
    using namespace showcase_json;
    ShowcaseSettings s;
    // Anything but an object yields the default settings; there is no failure result for the
    // caller to handle.
    if (!value.is_object()) return s;
    s.durationMs = std::clamp<int64_t>(roundedInteger(member(value, "duration")).value_or(6000), 1000, 30000);
    const std::optional<int64_t> fps = roundedInteger(member(value, "fps"));
    // Unlike copyWith, which keeps the old rate, reading has none to keep: every value but 60, a
    // missing one included, gives 30.
    s.fps = fps == 60 ? 60 : 30;
    // An unknown label gives portrait 9:16, while a missing one leaves the member's initial value.
    if (const std::optional<std::string> label = text(member(value, "aspect")))
        s.aspect = showcaseAspectFromLabel(*label).value_or(ShowcaseAspect::portrait9x16);
    // The identifier as stored is held in its own variable because the finish step below needs to
    // know whether the alias was replaced.
    const std::string device = text(member(value, "device")).value_or("phone_island");
    s.deviceId = showcaseDeviceIdForEdition(device);
    s.finishId = text(member(value, "finish"));
    // The two identifiers differ only when the file said "laptop". Such a file with finish "sand"
    // becomes "silver", while one already using the current identifier keeps "sand".
    if (s.deviceId != device && s.finishId == "sand") s.finishId = "silver";
    s.environmentId = text(member(value, "environment")).value_or("env_daylight");
    s.environmentRotationDeg = showcase_json::real(value, "environmentRotation", 0.0);
    s.environmentIntensity = clampedReal(value, "environmentIntensity", 1.0, 0.0, 4.0);
    if (const Json* light = member(value, "light")) s.light = ShowcaseLightSetting::fromJson(*light);
    s.cameraMode = enumMember<ShowcaseCameraMode>(value, "camera").value_or(ShowcaseCameraMode::orbit);
    if (const Json* gradient = member(value, "backdropGradient")) {
        // A gradient that cannot be read leaves the backdrop without one and does not affect the
        // other settings.
        if (std::optional<GradientFill> fill = showcaseGradientFromJson(*gradient))
            s.backdropGradient.emplace(std::move(*fill));
    }
    s.backdropImage = nonEmptyText(member(value, "backdropImage"));
    s.backdropMode = enumMember<ShowcaseBackdropMode>(value, "backdropMode").value_or(ShowcaseBackdropMode::studio);
    s.templateId = text(member(value, "template"));
    if (const Json* screen = member(value, "screen")) s.screen = showcaseScreenFromJson(*screen);
    if (const Json* placement = member(value, "iconPlacement"))
        s.iconPlacement = ShowcaseIconPlacement::fromJson(*placement);
    s.decoyStyle = enumMember<ShowcaseDecoyStyle>(value, "decoyStyle").value_or(ShowcaseDecoyStyle::colourful);
    if (const Json* icons = member(value, "decoyIcons"); icons && icons->is_array()) {
        for (const Json& icon : *icons) {
            // The limit counts accepted icons, so empty texts and other types skipped below take
            // no place. With two empty texts ahead of nine paths, the first eight paths are kept.
            if (s.decoyIcons.size() == 8) break;
            if (icon.is_string() && !icon.get_ref<const std::string&>().empty())
                s.decoyIcons.push_back(icon.get<std::string>());
        }
    }
    // The icons must be read by now, since the names are matched against s.decoyIcons. In the file
    // this is an object with the icon path as key and the label as value.
    if (const Json* names = member(value, "decoyNames"); names && names->is_object()) {
        ShowcaseDecoyNames given;
        for (const auto& [path, label] : names->items()) {
            // One label of the wrong type is skipped without losing the others.
            if (label.is_string()) given.set(path, label.get<std::string>());
        }
        s.decoyNames = showcaseDecoyNamesFor(s.decoyIcons, given);
    }
    s.iconImage = nonEmptyText(member(value, "iconImage"));
    if (const Json* rim = member(value, "rim")) s.rimLight = ShowcaseSpotLight::fromJson(*rim);
    if (const Json* fill = member(value, "fill")) s.fillLight = ShowcaseSpotLight::fromJson(*fill);
    if (const Json* grade = member(value, "grade")) s.grade = ShowcaseGrade::fromJson(*grade);
    // No fallback is passed here, so an absent value stays unset, which differs from a stored 0; a
    // present one is limited, so 1.5 becomes 1.
    if (const std::optional<double> envFill = showcase_json::real(member(value, "envFill")))
        s.envFill = std::clamp(*envFill, 0.0, 1.0);
    s.lookId = nonEmptyText(member(value, "look"));
    if (const Json* screen = member(value, "outerScreen")) s.outerScreen = showcaseScreenFromJson(*screen);
    s.foldThroughGlass = isTrue(member(value, "foldThroughGlass"));
    s.keyboardBacklight = clampedReal(value, "keyboardBacklight", 0.0, 0.0, 1.0);
    s.blurMode = enumMember<ShowcaseBlurMode>(value, "blurMode").value_or(ShowcaseBlurMode::focus);
    s.seedBackdrop = argb(member(value, "seedBackdrop"));
    if (const Json* fill = member(value, "wallpaperFill")) {
        // A fill that cannot be read leaves wallpaperFill unset.
        if (std::optional<FillStyle> wallpaper = showcaseFillFromJson(*fill)) s.wallpaperFill.emplace(*wallpaper);
    }
    s.wallpaperImage = nonEmptyText(member(value, "wallpaperImage"));
    // A "props" member that is not an object comes back as none, the same as a missing one.
    if (const Json* props = member(value, "props")) s.props = ShowcaseProps::fromJson(*props);
    return s;
}

}  // namespace vd
