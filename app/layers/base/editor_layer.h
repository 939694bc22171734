// The base of every layer of a design document: the shared fields, the bounds every caller
// asks of any layer, and the deformation getters. Each kind is an immutable value derived
// through EditorLayerKind, so adding a kind never edits this file.
#pragma once

#include "layers/base/layer_common.h"
#include "layers/base/puppet_spec.h"
#include "layers/distort/distort_quad.h"
#include "layers/perspective_warp/perspective_warp_spec.h"
#include "layers/warp/warp_spec.h"

#include <QRectF>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace vd {

class Canvas;
class EditorLayer;
class LayerMask;
struct TextWrap;
// What the compositor hands every kind's render (layers/base/layer_render_context.h).
struct LayerRenderContext;

using LayerPtr = std::shared_ptr<const EditorLayer>;

class EditorLayer {
  public:
    virtual ~EditorLayer() = default;

    // The kind's stored name ("image", "text", "group" ...).
    virtual std::string_view kindName() const = 0;
    // Paints the body in local coordinates.
    virtual void render(Canvas& canvas, const LayerRenderContext& context) const = 0;

    const LayerCommon& common() const { return _common; }
    const std::string& id() const { return _common.id; }
    const std::string& name() const { return _common.name; }
    bool isVisible() const { return _common.isVisible; }
    const std::vector<LayerEffect>& effects() const { return _common.effects; }

    // The stored bounds; a group computes its own.
    virtual QRectF bounds() const { return _common.bounds; }
    // The rectangle warps and puppets are laid over.
    virtual QRectF deformationBounds() const { return bounds(); }
    // The area the body covers once deformed (surface mesh, perspective warp, quad, puppet, warp).
    virtual QRectF paintBounds() const;
    // The area a raster cache of the body must cover.
    virtual QRectF rasterBounds() const { return paintBounds(); }
    // paintBounds grown by the outward reach of the enabled effects.
    QRectF renderBounds() const;
    bool hasActiveEffects() const;

    virtual const WarpSpec* warp() const { return nullptr; }
    virtual const PuppetSpec* puppet() const { return nullptr; }
    virtual const DistortQuad* distortQuad() const { return nullptr; }
    virtual const PerspectiveWarpSpec* perspectiveWarp() const { return nullptr; }
    virtual const SurfaceMesh* surfaceMesh() const { return nullptr; }
    virtual const TextWrap* textWrap() const { return nullptr; }

    // The kinds that carry a mask return it; see activeMaskOf for where it is projected from.
    virtual const LayerMask* mask() const { return nullptr; }
    // The rectangle a mask's plane is anchored to when the kind fixes one (an image's crop or
    // source rectangle, a group's bounds); none for kinds that use the mask's own rectangle.
    virtual std::optional<QRectF> maskAnchor() const { return std::nullopt; }
    // True where the mask's own rectangle is already in local coordinates (adjustment layers).
    virtual bool maskInLocalSpace() const { return false; }

    // A copy with the base fields replaced (see LayerCommon::copyWith); the kind's own fields
    // and its pivot and preview flag are kept.
    LayerPtr copyWithCommon(LayerCommon common) const { return withCommon(std::move(common)); }

    // Same kind, equal base fields and equal own fields.
    bool equals(const EditorLayer& other) const;
    size_t hash() const;

  protected:
    explicit EditorLayer(LayerCommon common) : _common(std::move(common)) {}
    EditorLayer(const EditorLayer&) = default;
    EditorLayer& operator=(const EditorLayer&) = default;

    virtual LayerPtr withCommon(LayerCommon common) const = 0;
    // The kind's own fields; `other` is of the same kind.
    virtual bool equalsOwn(const EditorLayer& other) const = 0;
    virtual size_t hashOwn() const = 0;

    void setCommon(LayerCommon common) { _common = std::move(common); }

  private:
    LayerCommon _common;
};

// The copying every kind needs, written once: derive as
// `class ImageLayer : public EditorLayerKind<ImageLayer> { ... }`.
template <typename Kind>
class EditorLayerKind : public EditorLayer {
  protected:
    using EditorLayer::EditorLayer;

    LayerPtr withCommon(LayerCommon common) const override {
        auto copy = std::make_shared<Kind>(static_cast<const Kind&>(*this));
        copy->setCommon(std::move(common));
        return copy;
    }
};

// Asked for the puppet envelope of a layer (the deformed puppet mesh's bounds grown by 1);
// none when there is no mesh to ask. Installed by the warp subsystem; until then none.
using PuppetEnvelopeProvider = std::optional<QRectF> (*)(const EditorLayer& layer);
void setPuppetEnvelopeProvider(PuppetEnvelopeProvider provider);

}  // namespace vd
