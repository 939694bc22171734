/*
 * Maps anchors to and from their stored names, and mirrors a canvas so that art drawn from the
 * origin corner lands in another corner. An anchor is stored by name but handled as a number, and
 * the two are linked by position alone.
 */
#include "engine/generators/corner_art/corner_art.h"

#include "framework/canvas/canvas.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {

// The order must match ArtAnchor's, since artAnchorField indexes this list by the enum value and
// artAnchorOf casts a position back.
const std::vector<std::string>& artAnchorNames() {
    static const std::vector<std::string> names{"topLeft", "topRight", "bottomLeft", "bottomRight", "center"};
    return names;
}

ParamField artAnchorField(ArtAnchor defaultAnchor) {
    return {"anchor", ParamFieldKind::enumField, Json(artAnchorNames()[static_cast<size_t>(defaultAnchor)]),
            artAnchorNames()};
}

ArtAnchor artAnchorOf(const ParamValues& art) {
    const std::vector<std::string>& names = artAnchorNames();
    const auto it = std::find(names.begin(), names.end(), art.at(0).get<std::string>());
    return static_cast<ArtAnchor>(it - names.begin());
}

void withAnchor(Canvas& canvas, QSizeF size, ArtAnchor anchor, const std::function<void()>& draw) {
    const int saved = canvas.save();
    switch (anchor) {
        case ArtAnchor::topLeft:
        case ArtAnchor::center:
            break;
        case ArtAnchor::topRight:
            canvas.translate(size.width(), 0);
            // Flipping after the shift maps x to width - x: on a canvas 100 wide, x = 10 lands at
            // 90.
            canvas.scale(-1, 1);
            break;
        case ArtAnchor::bottomLeft:
            canvas.translate(0, size.height());
            canvas.scale(1, -1);
            break;
        case ArtAnchor::bottomRight:
            canvas.translate(size.width(), size.height());
            canvas.scale(-1, -1);
            break;
    }
    draw();
    canvas.restoreToCount(saved);
}

}  // namespace vd
