/*
 * Works out how much area a deformed layer covers, and compares and hashes layers, through the
 * virtual getters that kinds override. paintBounds starts from bounds() and applies the active
 * deformations; renderBounds then adds the reach of the effects. The puppet step calls a
 * process-wide function pointer, and while none is installed a puppet layer gets its area from the
 * remaining steps.
 */
#include "layers/base/editor_layer.h"

#include "framework/values/hash_combine.h"
#include "layers/distort/distort_mesh.h"
#include "layers/warp/warp_geometry.h"

#include <atomic>
#include <typeinfo>

namespace vd {
namespace {

// Atomic, so one thread may install the provider while another reads it in paintBounds.
std::atomic<PuppetEnvelopeProvider> puppetEnvelopeProvider{nullptr};

// Works on the edges, so a zero-sized rectangle still counts, where QRectF::united would ignore a
// null one.
QRectF united(const QRectF& a, const QRectF& b) {
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

}  // namespace

void setPuppetEnvelopeProvider(PuppetEnvelopeProvider provider) {
    puppetEnvelopeProvider = provider;
}

QRectF EditorLayer::paintBounds() const {
    const QRectF box = bounds();
    const SurfaceMesh* mesh = surfaceMesh();
    const DistortQuad* quad = distortQuad();
    const PerspectiveWarpSpec* perspective = perspectiveWarp();
    const PuppetSpec* pins = puppet();
    const WarpSpec* envelopeWarp = warp();
    const bool puppetActive = pins != nullptr && !pins->isIdentity();
    const bool warpActive = envelopeWarp != nullptr && !envelopeWarp->isIdentity();

    QRectF envelope = box;
    // Only the first match shapes the envelope: surface mesh, then perspective warp, then distort
    // quad.
    if (mesh != nullptr) {
        envelope = mesh->envelope();
    } else if (perspective != nullptr && !perspective->planes.empty()) {
        envelope = united(box, perspective->envelope(box));
    } else if (quad != nullptr && !quad->isIdentity()) {
        envelope = quadEnvelope(box, *quad);
    }
    if (mesh == nullptr && (puppetActive || warpActive)) envelope = united(envelope, deformationBounds());
    if (puppetActive) {
        // Loaded once, so the pointer tested is the pointer called. With no provider or no answer,
        // control falls through to the warp.
        if (const PuppetEnvelopeProvider provider = puppetEnvelopeProvider.load()) {
            // The puppet mesh is solved with the warp already applied, so its envelope stands alone.
            if (const std::optional<QRectF> deformed = provider(*this)) return united(envelope, *deformed);
        }
    }
    if (warpActive) return warpEnvelope(envelope, *envelopeWarp);
    return envelope;
}

QRectF EditorLayer::renderBounds() const {
    const QRectF body = paintBounds();
    const double reach = effectOutwardReach(_common.effects, body.height(), body.width());
    return reach > 0 ? body.adjusted(-reach, -reach, reach, reach) : body;
}

bool EditorLayer::hasActiveEffects() const {
    for (const LayerEffect& effect : _common.effects)
        if (effect.isEnabled()) return true;
    return false;
}

bool EditorLayer::equals(const EditorLayer& other) const {
    if (this == &other) return true;
    // The typeid test comes before equalsOwn, which is promised a layer of the same kind.
    return typeid(*this) == typeid(other) && _common == other._common && equalsOwn(other);
}

size_t EditorLayer::hash() const {
    return hashCombine(_common.hash(), hashOwn());
}

}  // namespace vd
