// The material every device screen uses, with one instance per screen slot (main and outer),
// the shared sampler and the transparent 1x1 placeholder the texture parameters start with.
#pragma once

#include <QString>

#include <filament/TextureSampler.h>

namespace filament {
class Engine;
class Material;
class MaterialInstance;
class Texture;
}  // namespace filament

namespace vd {

// A compiled material read from a file; throws std::runtime_error when it is missing or refused.
filament::Material* showcaseLoadMaterial(filament::Engine& engine, const QString& path);
// Linear magnification, trilinear minification: every Showcase texture is sampled this way.
filament::TextureSampler showcaseSharedSampler();

class ShowcaseScreenMaterial {
  public:
    // Throws std::runtime_error when the compiled material is missing or refused.
    ShowcaseScreenMaterial(filament::Engine& engine, const QString& path);
    ~ShowcaseScreenMaterial();
    ShowcaseScreenMaterial(const ShowcaseScreenMaterial&) = delete;
    ShowcaseScreenMaterial& operator=(const ShowcaseScreenMaterial&) = delete;

    filament::MaterialInstance& main() { return *_main; }
    filament::MaterialInstance& outer() { return *_outer; }
    filament::MaterialInstance& of(bool outerSlot) { return outerSlot ? *_outer : *_main; }
    // The transparent 1x1 texture a parameter shows while it has no picture.
    filament::Texture* placeholder() const { return _placeholder; }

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
