// The value records that layers are made of, as stored in layer JSON: effects, materials,
// adjustments, pen strokes, text runs and liquify meshes. Wrong input may throw; nothing else
// may go wrong, and whatever reads must write a form that reads back to the same text.
#include "layers/adjustments/image_adjustments.h"
#include "layers/effects/effect_registry.h"
#include "layers/liquify/liquify_mesh.h"
#include "layers/materials/layer_material.h"
#include "layers/stroke/stroke.h"
#include "layers/text_runs/text_runs.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace {

template <typename Read, typename Write>
void roundTrip(const vd::Json& json, Read read, Write write) {
    try {
        const vd::Json first = write(read(json));
        if (write(read(first)).dump() != first.dump()) __builtin_trap();
    } catch (const std::invalid_argument&) {
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (vd::registerAllEffectJson(), true);
    (void)registered;
    const vd::Json json = vd::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    roundTrip(json, vd::EffectRegistry::fromJson, [](const vd::LayerEffect& e) { return e.toJson(); });
    roundTrip(json, vd::MaterialRegistry::fromJson, [](const vd::LayerMaterial& m) { return m.toJson(); });
    roundTrip(json, vd::ImageAdjustments::fromJson, [](const vd::ImageAdjustments& a) { return a.toJson(); });
    roundTrip(json, vd::Stroke::fromJson, [](const vd::Stroke& s) { return s.toJson(); });
    roundTrip(
        json, [](const vd::Json& j) { return vd::textRunsFromJson(j, 1000); },
        [](const vd::TextStyleRuns& runs) { return vd::textRunsToJson(runs); });
    try {
        const QByteArray payload(static_cast<qsizetype>(size % 4096), '\x3f');
        (void)vd::LiquifyMesh::fromJson(json, payload, payload).isZero();
    } catch (const std::invalid_argument&) {
    } catch (const std::runtime_error&) {
    }
    return 0;
}
