// What a control's box is painted with: fill, 1-px uniform border, corner radius, shadows
// and an optional gradient.
#pragma once

#include "core/theme/linear_gradient_style.h"

#include <QPointF>

#include <cstdint>
#include <optional>
#include <vector>

namespace vd {

struct BoxShadow {
    uint32_t color = 0;
    QPointF offset;
    double blurRadius = 0.0;
    double spreadRadius = 0.0;

    bool operator==(const BoxShadow&) const = default;
};

struct BoxDecoration {
    std::optional<uint32_t> color;
    std::optional<uint32_t> borderColor;  // a uniform 1-px border when set
    double borderRadius = 0.0;
    std::vector<BoxShadow> shadows;
    std::optional<LinearGradientStyle> gradient;

    bool operator==(const BoxDecoration&) const = default;
};

}  // namespace vd
