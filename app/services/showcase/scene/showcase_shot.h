// One evaluated instant of a Showcase: the per-frame render state and the slower scene choices.
#pragma once

#include "framework/values/json.h"
#include "core/fill/gradient_fill.h"
#include "services/showcase/camera/showcase_camera.h"
#include "services/showcase/scene/showcase_environment.h"
#include "services/showcase/scene/showcase_prop_layout.h"
#include "services/showcase/scene/showcase_screen_look.h"
#include "services/showcase/timeline/showcase_aspect.h"
#include "services/showcase/timeline/showcase_blur_key.h"
#include "services/showcase/timeline/showcase_grade.h"
#include "services/showcase/timeline/showcase_key_light.h"
#include "services/showcase/timeline/showcase_screen_source.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ShowcaseLens {
    double focusDistanceM = 0.36;
    double fStop = 4;
    double dofScale = 1;  // 0 turns focus blur off

    bool operator==(const ShowcaseLens&) const = default;
    Json toJson() const;
};

struct ShowcaseIconState {
    ShowcaseIconSlot slot = ShowcaseIconSlot::dock;
    double scale = 1;
    glm::dvec2 offset{0, 0};
    double glow = 0;
    double opacity = 1;

    bool operator==(const ShowcaseIconState&) const = default;
    Json toJson() const;
};

// A spot light placed in the world.
struct ShowcaseAccentLight {
    glm::dvec3 position{0, 0, 0};
    glm::dvec3 direction{0, 0, -1};  // unit, from the light towards the device
    double intensity = 0;
    double coneDeg = 30;
    uint32_t color = 0xFFFFFFFFu;

    bool operator==(const ShowcaseAccentLight&) const = default;
};

struct ShowcaseRenderState {
    ShowcaseCamera camera{};
    ShowcaseLens lens{};
    glm::dmat4 devicePose{1.0};
    ShowcaseIconState icon{};
    std::optional<double> foldAngleDeg{};  // none for a device that neither folds nor has a lid
    double outerOn = 0;
    double outerBlur = 0;
    double innerOn = 1;
    double innerBlur = 0;
    double outerIconOpacity = 0;
    bool throughGlass = false;
    double keyboardBacklight = 0;
    std::vector<glm::dmat4> props{};

    ShowcaseRenderState copyWith(std::optional<ShowcaseIconState> icon = std::nullopt,
                                 std::optional<double> outerIconOpacity = std::nullopt,
                                 std::optional<std::vector<glm::dmat4>> props = std::nullopt) const;

    bool operator==(const ShowcaseRenderState&) const = default;
    Json toJson() const;
};

struct ShowcaseShot {
    ShowcaseRenderState renderState{};
    uint32_t backdropColor = 0xFFE8E4DCu;
    std::optional<ShowcaseKeyLight> keyLight{};
    std::string deviceId{};
    std::optional<std::string> finishId{};
    std::string environmentId{};
    double environmentRotationDeg = 0;
    double environmentIntensity = 1;
    ShowcaseAspect aspect = ShowcaseAspect::portrait9x16;
    std::optional<GradientFill> backdropGradient{};
    std::optional<std::string> backdropImage{};
    ShowcaseBackdropMode backdropMode = ShowcaseBackdropMode::studio;
    int64_t timeMs = 0;
    ShowcaseScreenSource screen = AppIconScreen{};
    ShowcaseScreenSource outerScreen = AppIconScreen{};
    double iconOpacity = 1;
    ShowcaseScreenLook screenLook{};
    std::vector<ShowcaseAccentLight> accentLights{};
    ShowcaseGrade grade{};
    std::optional<double> envFill{};
    std::optional<ShowcaseBlurKey> blurRegion{};
    std::vector<ShowcasePropInstance> propInstances{};

    // The environment as the renderer receives it for this shot: intensity times the Showcase's
    // intensity and fill, rotation plus the Showcase's, and the Showcase's own key light.
    ShowcaseEnvironment environmentFrom(const ShowcaseEnvironment& environment) const;

    bool operator==(const ShowcaseShot&) const = default;
    size_t hash() const;
};

}  // namespace vd
