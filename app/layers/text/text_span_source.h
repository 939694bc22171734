// The span builders of a text layer's passes: the styled span of any range of its content, from
// one base style, one run list and one colour pass.
#pragma once

#include "layers/text/text_span_builder.h"
#include "layers/text/wrapped_text_layout.h"

namespace vd {

// For a piece of the text, a gradient run keeps the rectangle of the whole run it belongs to.
SpanBuilder spanBuilderFor(const QString& content, const TextStyle& baseStyle, const TextStyleRuns& runs,
                           const SpanPass& pass);

}  // namespace vd
