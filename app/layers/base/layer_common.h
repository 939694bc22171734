// The fields every layer kind shares, as one plain value that kinds embed and copy.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "layers/base/layer_animation.h"
#include "layers/base/layer_blending.h"
#include "layers/base/layer_seams.h"
#include "layers/effects/layer_effect.h"
#include "layers/extended_blend/extended_blend_mode.h"
#include "layers/materials/layer_material.h"

#include <QPointF>
#include <QRectF>
#include <glm/mat4x4.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct LayerCommon {
    std::string id;
    std::string name;
    bool isVisible = true;
    bool isLocked = false;
    double opacity = 1.0;
    double fillOpacity = 1.0;
    BlendMode blendMode = BlendMode::srcOver;
    std::optional<ExtendedBlendMode> extendedBlend{};
    glm::dmat4 transform{1.0};  // local to parent coordinates
    QRectF bounds{};            // content box in local coordinates
    QPointF pivotNormalized{0.5, 0.5};
    std::vector<LayerEffect> effects{};  // in paint order
    bool clipToBelow = false;
    bool isPreview = false;  // never written
    std::optional<std::string> linkId{};
    std::optional<LayerMaterial> material{};
    LayerBlending blending{};
    LayerAnimation animation{};

    // pivotNormalized and isPreview are carried over. A clear flag wins over a value given for
    // the same field. Throws std::invalid_argument for a non-finite number.
    LayerCommon copyWith(
        std::optional<std::string> id = std::nullopt, std::optional<std::string> name = std::nullopt,
        std::optional<bool> isVisible = std::nullopt, std::optional<bool> isLocked = std::nullopt,
        std::optional<double> opacity = std::nullopt, std::optional<double> fillOpacity = std::nullopt,
        std::optional<BlendMode> blendMode = std::nullopt,
        std::optional<ExtendedBlendMode> extendedBlend = std::nullopt,
        std::optional<glm::dmat4> transform = std::nullopt, std::optional<QRectF> bounds = std::nullopt,
        std::optional<std::vector<LayerEffect>> effects = std::nullopt, std::optional<bool> clipToBelow = std::nullopt,
        std::optional<LayerAnimation> animation = std::nullopt, std::optional<std::string> linkId = std::nullopt,
        std::optional<LayerMaterial> material = std::nullopt, std::optional<LayerBlending> blending = std::nullopt,
        bool clearExtendedBlend = false, bool clearLinkId = false, bool clearMaterial = false) const;

    // Everything by value.
    bool operator==(const LayerCommon& other) const;
    size_t hash() const;
};

// The largest stretch a transform gives a unit length in the plane.
double planeStretch(const glm::dmat4& transform);

}  // namespace vd
