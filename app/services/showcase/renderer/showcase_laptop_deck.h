// The laptop's keyboard deck: one instance of the deck material per deck surface of the model,
// fed with the screen picture, the icon, the key legends and the lid's screen plane so the deck
// shows the light of the open screen and the keyboard backlight.
#pragma once

#include "services/showcase/renderer/showcase_icon_slots.h"
#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/scene/showcase_fold_geometry.h"
#include "services/showcase/scene/showcase_shot.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace filament {
class Engine;
class Material;
class MaterialInstance;
class Texture;
}  // namespace filament

namespace vd {

class ShowcaseModel;

// The deck surfaces in order with their default look and the material's per-node switches.
struct ShowcaseDeckSurface {
    std::string node{};
    ShowcaseSurface surface{};
    float legend = 0;
    float keyWell = 0;
    float chassis = 0;
};
const std::vector<ShowcaseDeckSurface>& showcaseDeckSurfaces();

class ShowcaseLaptopDeck {
  public:
    // Throws std::runtime_error when the material cannot be read. Takes the legends texture;
    // the other textures stay the caller's.
    static std::unique_ptr<ShowcaseLaptopDeck> create(filament::Engine& engine, const QString& materialPath,
                                                      ShowcaseModel& model, filament::Texture* screen,
                                                      filament::Texture* icon, filament::Texture* legends,
                                                      double iconPad);
    ~ShowcaseLaptopDeck();
    ShowcaseLaptopDeck(const ShowcaseLaptopDeck&) = delete;
    ShowcaseLaptopDeck& operator=(const ShowcaseLaptopDeck&) = delete;

    // The lid's screen plane in world space, the frame's state and the main screen's icon slots
    // (none without an icon).
    void apply(const ShowcaseUiPlane& lidScreenPlane, const ShowcaseRenderState& state,
               const std::optional<ShowcaseIconSlots>& iconSlots);
    void bindScreen(filament::Texture* texture);
    void bindIcon(filament::Texture* texture, double iconPad);
    // False when the deck has no instance for the node.
    bool setSurface(const std::string& node, const ShowcaseSurface& surface);

    // Tests read back what the deck was given.
    filament::MaterialInstance* instanceFor(const std::string& node) const;
    size_t instanceCount() const { return _instances.size(); }

  private:
    explicit ShowcaseLaptopDeck(filament::Engine& engine) : _engine(engine) {}

    filament::Engine& _engine;
    filament::Material* _material = nullptr;
    filament::Texture* _legends = nullptr;
    std::vector<std::pair<std::string, filament::MaterialInstance*>> _instances{};
};

}  // namespace vd
