// Writes every Showcase model as <out>/<id>.glb and the scene data the catalog repeats of them
// as <out>/geometry.json (id → screens, bounds, hinge, lid rig).
#include "devices.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    using namespace vd::showcase_assets;
    if (argc != 2) {
        std::cerr << "usage: vd_showcase_models <output folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    try {
        nlohmann::ordered_json geometry = nlohmann::ordered_json::object();
        for (const ModelRecipe& recipe : showcaseModelRecipes()) {
            ModelBuild build = recipe.build();
            build.scene.write(folder + "/" + recipe.id + ".glb");
            geometry[recipe.id] = build.geometry;
        }
        std::ofstream out(folder + "/geometry.json");
        out << geometry.dump(2) << "\n";
        if (!out) throw std::runtime_error("cannot write geometry.json");
    } catch (const std::exception& error) {
        std::cerr << "vd_showcase_models: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
