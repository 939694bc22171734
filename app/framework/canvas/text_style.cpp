#include "framework/canvas/text_style.h"

namespace vd {

namespace {

template <typename T>
void inherit(std::optional<T>& own, const std::optional<T>& parent) {
    if (!own) own = parent;
}

}  // namespace

TextStyle TextStyle::inheriting(const TextStyle& parent) const {
    TextStyle out = *this;
    // A colour of its own also drops an inherited foreground paint: the nearer setting wins.
    if (!out.foreground && !out.color) out.foreground = parent.foreground;
    inherit(out.color, parent.color);
    inherit(out.family, parent.family);
    inherit(out.fontSize, parent.fontSize);
    inherit(out.weight, parent.weight);
    inherit(out.italic, parent.italic);
    inherit(out.letterSpacing, parent.letterSpacing);
    inherit(out.wordSpacing, parent.wordSpacing);
    inherit(out.height, parent.height);
    inherit(out.decoration, parent.decoration);
    inherit(out.shadows, parent.shadows);
    inherit(out.fontFeatures, parent.fontFeatures);
    return out;
}

}  // namespace vd
