// Lines fitted to the box width: every line scaled on its own so that its ink runs from the
// box's left edge to its right edge, and stacked so that each filled line's cap top lies the
// same distance below the previous baseline.
#pragma once

#include "layers/text/wrapped_text_layout.h"

#include <optional>

namespace vd {

struct FitLines {
    TextStyleRuns runs;  // the layer's runs with each fitted line's scaled runs over them
    WrappedTextLayout layout;
};

// None for an empty text, a width or size not above 0, or a text without a filled line.
std::optional<FitLines> computeFitLines(const TextStyle& baseStyle, const QString& text, const TextStyleRuns& runs,
                                        double width);

// The cap height of the family in em: its ink data's, else 0.7.
double capHeightOf(const QString& family);
// The line height of the face as a multiple of its size, memoised per face and ink revision.
double naturalLineHeight(const QString& family, int weight, bool italic);

}  // namespace vd
