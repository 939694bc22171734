// The Showcase models: devices, the backdrop and the props, built from their parameters.
#pragma once

#include "glb_scene.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace vd::showcase_assets {

struct ModelBuild {
    GlbScene scene;
    // The scene data the catalog repeats: screens, bounds, hinge, lid rig (catalog row members).
    nlohmann::ordered_json geometry = nlohmann::ordered_json::object();
};

struct ModelRecipe {
    std::string id;
    std::function<ModelBuild()> build;
};

// Every model we ship, by catalog id.
const std::vector<ModelRecipe>& showcaseModelRecipes();

}  // namespace vd::showcase_assets
