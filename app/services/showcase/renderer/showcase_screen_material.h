// The material every device screen uses, with one instance per screen slot (main and outer),
// the shared sampler and the transparent 1x1 placeholder the texture parameters start with.
#pragma once

namespace filament {
class Engine;
class Material;
class MaterialInstance;
class Texture;
}  // namespace filament

#include <QString>

namespace vd {

class ShowcaseScreenMaterial {
  public:
    // Throws std::runtime_error when the compiled material is missing or refused.
    ShowcaseScreenMaterial(filament::Engine& engine, const QString& path);
    ~ShowcaseScreenMaterial();
    ShowcaseScreenMaterial(const ShowcaseScreenMaterial&) = delete;
    ShowcaseScreenMaterial& operator=(const ShowcaseScreenMaterial&) = delete;

    filament::MaterialInstance& main() { return *_main; }
    filament::MaterialInstance& outer() { return *_outer; }

    // The screens as a closed document leaves them: placeholder pictures, icon hidden,
    // wallpaper off.
    void resetScreens();

  private:
    void setInitial(filament::MaterialInstance& instance);

    filament::Engine& _engine;
    filament::Material* _material = nullptr;
    filament::MaterialInstance* _main = nullptr;
    filament::MaterialInstance* _outer = nullptr;
    filament::Texture* _placeholder = nullptr;
};

}  // namespace vd
