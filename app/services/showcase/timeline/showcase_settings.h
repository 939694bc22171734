// Everything about a Showcase that does not move along a track: length and frame rate, aspect,
// device, lighting, grade, backdrop, what the screens show, the icon's neighbours, blur and props.
#pragma once

#include "framework/values/json.h"
#include "core/fill/fill_style.h"
#include "core/fill/gradient_fill.h"
#include "services/showcase/timeline/showcase_aspect.h"
#include "services/showcase/timeline/showcase_decoy_names.h"
#include "services/showcase/timeline/showcase_grade.h"
#include "services/showcase/timeline/showcase_icon_placement.h"
#include "services/showcase/timeline/showcase_light_setting.h"
#include "services/showcase/timeline/showcase_props.h"
#include "services/showcase/timeline/showcase_screen_source.h"
#include "services/showcase/timeline/showcase_setting_kinds.h"
#include "services/showcase/timeline/showcase_spot_light.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ShowcaseSettingsChange;

struct ShowcaseSettings {
    int64_t durationMs = 6000;  // 1000..30000
    int fps = 30;               // 30 or 60
    ShowcaseAspect aspect = ShowcaseAspect::portrait9x16;
    std::string deviceId = "phone_island";  // "phone_duo" is the foldable, "macbook_pro" the laptop
    std::optional<std::string> finishId{};  // none: the device's first finish
    std::string environmentId = "env_daylight";
    double environmentRotationDeg = 0.0;
    double environmentIntensity = 1.0;            // 0..4
    std::optional<ShowcaseLightSetting> light{};  // none: the environment's own key light
    ShowcaseCameraMode cameraMode = ShowcaseCameraMode::orbit;
    std::optional<GradientFill> backdropGradient{};
    std::optional<std::string> backdropImage{};
    ShowcaseBackdropMode backdropMode = ShowcaseBackdropMode::studio;
    std::optional<std::string> templateId{};
    ShowcaseScreenSource screen = AppIconScreen{};  // on a foldable the inner screen
    ShowcaseIconPlacement iconPlacement{};
    ShowcaseDecoyStyle decoyStyle = ShowcaseDecoyStyle::colourful;
    std::optional<FillStyle> wallpaperFill{};
    std::optional<std::string> wallpaperImage{};
    std::vector<std::string> decoyIcons{};  // at most 8
    ShowcaseDecoyNames decoyNames{};
    std::optional<std::string> iconImage{};
    std::optional<ShowcaseSpotLight> rimLight{};
    std::optional<ShowcaseSpotLight> fillLight{};
    std::optional<ShowcaseGrade> grade{};  // none is the neutral grade
    std::optional<double> envFill{};       // 0..1
    std::optional<std::string> lookId{};
    ShowcaseScreenSource outerScreen = AppIconScreen{};  // the cover screen of a foldable
    bool foldThroughGlass = false;
    double keyboardBacklight = 0.0;  // 0..1
    ShowcaseBlurMode blurMode = ShowcaseBlurMode::focus;
    std::optional<uint32_t> seedBackdrop{};  // ARGB; never changed by copyWith
    std::optional<ShowcaseProps> props{};

    // Clamps the length, keeps the old frame rate for one that is not 30 or 60, clamps the
    // intensity, backlight and fill, keeps the first 8 decoy icons and always recomputes the
    // decoy names against them. Throws std::invalid_argument for a number that is not finite.
    ShowcaseSettings copyWith(const ShowcaseSettingsChange& change) const;

    bool operator==(const ShowcaseSettings& other) const = default;
    size_t hash() const;

    Json toJson() const;
    // Never fails: the default settings when `value` is not an object.
    static ShowcaseSettings fromJson(const Json& value);
};

struct ShowcaseSettingsChange {
    std::optional<int64_t> durationMs{};
    std::optional<int> fps{};
    std::optional<ShowcaseAspect> aspect{};
    std::optional<std::string> deviceId{};
    std::optional<std::string> finishId{};
    std::optional<std::string> environmentId{};
    std::optional<double> environmentRotationDeg{};
    std::optional<double> environmentIntensity{};
    std::optional<ShowcaseLightSetting> light{};
    std::optional<ShowcaseCameraMode> cameraMode{};
    std::optional<GradientFill> backdropGradient{};
    std::optional<std::string> backdropImage{};
    std::optional<ShowcaseBackdropMode> backdropMode{};
    std::optional<std::string> templateId{};
    std::optional<ShowcaseScreenSource> screen{};
    std::optional<ShowcaseIconPlacement> iconPlacement{};
    std::optional<ShowcaseDecoyStyle> decoyStyle{};
    std::optional<FillStyle> wallpaperFill{};
    std::optional<std::string> wallpaperImage{};
    std::optional<std::vector<std::string>> decoyIcons{};
    std::optional<ShowcaseDecoyNames> decoyNames{};
    std::optional<std::string> iconImage{};
    std::optional<ShowcaseSpotLight> rimLight{};
    std::optional<ShowcaseSpotLight> fillLight{};
    std::optional<ShowcaseGrade> grade{};
    std::optional<double> envFill{};
    std::optional<std::string> lookId{};
    std::optional<ShowcaseScreenSource> outerScreen{};
    std::optional<bool> foldThroughGlass{};
    std::optional<double> keyboardBacklight{};
    std::optional<ShowcaseBlurMode> blurMode{};
    std::optional<ShowcaseProps> props{};
    bool clearFinish = false;
    bool clearLight = false;
    bool clearBackdropGradient = false;
    bool clearBackdropImage = false;
    bool clearWallpaperFill = false;
    bool clearWallpaperImage = false;
    bool clearIconImage = false;
    bool clearRimLight = false;
    bool clearFillLight = false;
    bool clearGrade = false;
    bool clearEnvFill = false;
    bool clearLookId = false;
    bool clearProps = false;
};

// The device identifier after the alias: "laptop" is "macbook_pro".
std::string showcaseDeviceIdForEdition(const std::string& id);

}  // namespace vd
