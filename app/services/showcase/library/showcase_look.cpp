/*
 * Holds a fixed table of looks, finds one by id, writes it into the settings and tests whether the
 * settings still equal it. Applying a look sets or clears every field it covers, so changing from
 * one look to another leaves nothing of the first behind. Matching compares those same fields but
 * not lookId, which is how a later manual change to a light shows up.
 */
#include "services/showcase/library/showcase_look.h"

#include "services/showcase/timeline/showcase_json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

using TM = ShowcaseToneMapper;

ShowcaseSpotLight spot(double yaw, double elevation, double distance, double intensity, double cone, uint32_t color) {
    return {yaw, elevation, distance, intensity, cone, color};
}

}  // namespace

const std::vector<ShowcaseLook>& showcaseLooks() {
    // Built on the first call and kept until the program ends, so the pointers that
    // showcaseLookById returns stay valid and may be held.
    static const std::vector<ShowcaseLook> looks{
        {"neutral", "Neutral", std::nullopt, std::nullopt, std::nullopt, ShowcaseGrade{}, std::nullopt},
        // The rim intensity lies above the settings reader's limit of 2 000 000; kept as the look
        // is defined, so a saved and reopened Showcase no longer matches this look.
        {"noir_red_rim", "Noir red rim", ShowcaseLightSetting{35, 35, 35000, 6, 0xFFFFFFFFu},
         spot(125, -15, 1.0, 3500000, 35, 0xFFFF2A1Fu), spot(-70, -10, 1.6, 150000, 45, 0xFF5A6A8Cu),
         ShowcaseGrade{TM::filmic, -0.3, 1.15, 1.0, 0, 0, 0, 0, 0.45}, 0.12},
        {"cool_studio", "Cool studio", ShowcaseLightSetting{20, 55, 80000, 12, 0xFFFFFFFFu}, std::nullopt,
         spot(-90, 10, 1.8, 200000, 50, 0xFF9EC6FFu), ShowcaseGrade{TM::pbrNeutral, 0.3, 1.05, 1.0, -0.3}, 0.6},
        {"golden_hour", "Golden hour", ShowcaseLightSetting{70, 15, 90000, 4, 0xFFFFC27Au},
         spot(-125, 10, 1.2, 1000000, 35, 0xFFFFD9A0u), std::nullopt,
         ShowcaseGrade{TM::filmic, 0, 1.0, 1.1, 0.5, 0, 0, 0, 0.25}, 0.4},
        {"teal_orange", "Teal and orange", ShowcaseLightSetting{45, 30, 70000, 6, 0xFFFFB070u},
         spot(125, 5, 1.1, 2800000, 35, 0xFF2FD0D0u), spot(-80, 0, 1.6, 200000, 45, 0xFF1E6B7Au),
         ShowcaseGrade{TM::aces, 0, 1.2, 1.15, 0, -0.1, -0.1, 0.05, 0.3}, 0.35},
        {"soft_daylight", "Soft daylight", ShowcaseLightSetting{25, 60, 60000, 14, 0xFFFFF4E6u}, std::nullopt,
         spot(-70, 15, 1.8, 150000, 55, 0xFFFFFFFFu),
         ShowcaseGrade{TM::pbrNeutral, 0.15, 0.95, 1.0, 0.1, 0, 0.1, -0.05, 0.1}, 0.8},
    };
    return looks;
}

const ShowcaseLook* showcaseLookById(const std::string& id) {
    for (const ShowcaseLook& look : showcaseLooks()) {
        if (look.id == id) return &look;
    }
    return nullptr;
}

ShowcaseSettings showcaseApplyLook(const ShowcaseSettings& settings, const ShowcaseLook& look) {
    // Each clear flag is raised exactly where the look has no value to set. The cool studio look,
    // for example, has no rim light, so it clears the one that a previous look put there.
    return settings.copyWith({.light = look.light,
                              .rimLight = look.rimLight,
                              .fillLight = look.fillLight,
                              .grade = look.grade,
                              .envFill = look.envFill,
                              .lookId = look.id,
                              .clearLight = !look.light,
                              .clearRimLight = !look.rimLight,
                              .clearFillLight = !look.fillLight,
                              .clearGrade = look.grade.isNeutral(),
                              .clearEnvFill = !look.envFill});
}

bool showcaseMatchesLook(const ShowcaseSettings& settings, const ShowcaseLook& look) {
    // A missing grade counts as the default one. Applying a look with a neutral grade clears the
    // grade instead of storing it, so without value_or such a look would not match right after
    // being applied.
    return settings.light == look.light && settings.rimLight == look.rimLight && settings.fillLight == look.fillLight &&
           settings.grade.value_or(ShowcaseGrade{}) == look.grade && settings.envFill == look.envFill;
}

std::optional<uint32_t> showcaseColourOf(const Json& value) {
    return showcase_json::colourText(&value);
}

double showcaseVignetteMidPoint(double amount) {
    // Falls linearly with the amount: 0.3 gives 0.79. Amounts outside 0 to 1 are clamped, so the
    // result stays between 0.3 and 1.
    return 1 - 0.7 * std::clamp(amount, 0.0, 1.0);
}

}  // namespace vd
