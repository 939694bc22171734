// The generated app icon every new project starts from: one seed picks a starter glyph and a
// look, and builds a 1024 x 1024 document of the look's named groups around the glyph. The same
// seed gives the same look and layers (apart from layer ids).
#pragma once

#include "layers/document/editor_document_state.h"
#include "engine/color/brand_palette.h"
#include "services/templates/appicon_candidate.h"

#include <QRectF>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class SeededRandom;

struct RandomAppIcon {
    EditorDocumentState document;
    IconCandidate candidate;
};

struct AppIconTemplate {
    std::string id;
    std::string name;
    std::vector<uint32_t> colors;
    std::function<std::vector<LayerPtr>(const QRectF& canvas, const QRectF& safe)> build;

    BrandPalette palette() const { return BrandPalette::normalize(colors); }
};

// letter, monogram, dot, squircle: the order the seed picks from.
const std::vector<AppIconTemplate>& appIconTemplates();

// Without a seed, the clock's microseconds masked to 31 bits.
RandomAppIcon buildRandomAppIconDocument(std::optional<int64_t> seed = std::nullopt);

// One look for a palette, preferring legible ones; "fallback-flat" when every family refuses.
IconCandidate drawAppIconLook(const BrandPalette& palette, SeededRandom& random);

// The glyph with its fill replaced by the ink when it is a text, shape or vector icon layer.
LayerPtr inkedGlyph(const LayerPtr& layer, uint32_t ink);

}  // namespace vd
