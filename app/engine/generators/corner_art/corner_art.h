// A kind of corner art: decorative vector art that grows out of one corner of its canvas and
// can be mirrored into any other. An art value is a value of the kind's schema, whose token
// names the kind and whose first field is the anchor.
#pragma once

#include "engine/generators/corner_art/art_style.h"
#include "layers/generator/params_schema.h"

#include <QSizeF>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vd {

class Canvas;

enum class ArtAnchor : uint8_t { topLeft, topRight, bottomLeft, bottomRight, center };

// "topLeft", "topRight", "bottomLeft", "bottomRight", "center".
const std::vector<std::string>& artAnchorNames();
// The "anchor" field every art's schema begins with.
ParamField artAnchorField(ArtAnchor defaultAnchor);
// The anchor of an art value.
ArtAnchor artAnchorOf(const ParamValues& art);

// Runs draw with the canvas mirrored so that what it draws from the origin corner lands in the
// anchor's corner; topLeft and center leave the canvas as it is. The canvas is restored after.
void withAnchor(Canvas& canvas, QSizeF size, ArtAnchor anchor, const std::function<void()>& draw);

class CornerArt {
  public:
    virtual ~CornerArt() = default;
    virtual const ParamsSchemaPtr& schema() const = 0;
    // Draws `art`, a value of schema(), over (0, 0) to size. Painting depends on nothing but the
    // art's fields, the style, the seed and the size. An art that needs a ramp colour and finds
    // the ramp empty throws.
    virtual void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
                       int64_t seed) const = 0;
};

}  // namespace vd
