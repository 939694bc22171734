// The studio frame: a spread of equally sized device frames side by side that owns the canvas
// size while it is active on a document. Only its default, inactive state is used so far.
#pragma once

#include "core/constants/device_targets.h"
#include "framework/providers/providers.h"
#include "framework/values/json.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vd {

// A part of the studio template's data that the template catalog defines and writes: the
// design tokens, the role map or the colour slot map.
class StudioTemplatePart {
  public:
    virtual ~StudioTemplatePart() = default;
    virtual bool isEmpty() const = 0;
    virtual Json toJson() const = 0;
    virtual bool equals(const StudioTemplatePart& other) const = 0;
    virtual size_t hash() const = 0;
};
using StudioTemplatePartPtr = std::shared_ptr<const StudioTemplatePart>;

struct StudioFrameLayout {
    static constexpr double kSpacing = 80;

    DeviceTarget device{};
    int frameCount = 3;
    double spacing = kSpacing;

    // The iphone_6_9 target (1320 x 2868), 3 frames, spacing 80.
    static StudioFrameLayout standard();

    bool operator==(const StudioFrameLayout& other) const = default;
};

struct StudioFrameState {
    bool active = false;
    std::optional<std::string> documentId{};
    StudioFrameLayout layout = StudioFrameLayout::standard();
    std::optional<std::string> templateId{};
    StudioTemplatePartPtr tokens{};
    StudioTemplatePartPtr roles{};
    StudioTemplatePartPtr colorSlots{};

    bool isActiveOn(const std::optional<std::string>& sessionId) const;
    bool operator==(const StudioFrameState& other) const;
};

// The local template's JSON for an id, or none when the id names no local template; installed
// by the studio template catalog (until then none).
using LocalStudioTemplateLookup = std::function<std::optional<Json>(const std::string& templateId)>;
void setLocalStudioTemplateLookup(LocalStudioTemplateLookup lookup);

// The studio frame's entry of the project manifest.
Json studioFrameMetaJson(const StudioFrameState& state);

class StudioFrameController : public Notifier<StudioFrameState> {
  public:
    StudioFrameState build(Ref&) override { return {}; }
};

extern const NotifierProvider<StudioFrameController> studioFrameProvider;

// True while the AppIcon studio or the studio frame is active on the active document session.
extern const Provider<bool> studioCanvasSizeLockedProvider;

// A row of studio frames shown by the viewport: the display puts 80 canvas units between
// neighbouring frames, which the canvas itself does not hold.
struct StudioSpread {
    static constexpr double kGap = 80;

    double frameWidth = 0;
    int frameCount = 0;

    // The canvas width plus 80 for every frame after the first.
    double displayWidthFor(double canvasWidth) const;

    bool operator==(const StudioSpread& other) const = default;
    size_t hash() const;
};

}  // namespace vd
