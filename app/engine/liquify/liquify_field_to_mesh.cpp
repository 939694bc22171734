/*
 * Converts a displacement field stored as raw bytes, with its grid described in JSON, into a
 * liquify mesh. The JSON is checked first, because the grid sides decide how many samples the byte
 * arrays must hold; the bytes are then decoded to floats. Each vertex of an identity mesh over the
 * anchor rectangle looks up its displacement with bilinearSample and is moved by it. Bad input
 * ends in one of the layer read errors, so no partly built mesh is returned.
 */
#include "engine/liquify/liquify_field_to_mesh.h"

#include "framework/values/json_number.h"
#include "core/json/layer_read_error.h"

#include <QtEndian>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vd {
namespace {

constexpr int64_t kMaxFieldSide = 65536;

// An explicit null counts as absent, so "isEnabled": null reads as enabled while a null grid side
// is refused as missing.
const Json* memberOf(const Json& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

int gridSide(const Json& json, const char* key) {
    const Json* value = memberOf(json, key);
    if (value == nullptr || !value->is_number_integer())
        throw LayerTypeError(std::string("liquify: \"") + key + "\" must be an integer");
    // Unsigned values are capped at 65537 before the cast, because one above the int64 range would
    // turn negative. For example 2^64 - 1 becomes 65537 and fails the range check below.
    const int64_t side = value->is_number_unsigned()
                             ? int64_t(std::min<uint64_t>(value->get<uint64_t>(), uint64_t(kMaxFieldSide) + 1))
                             : value->get<int64_t>();
    if (side < 1 || side > kMaxFieldSide)
        throw LayerIndexError(std::string("liquify: \"") + key + "\" must lie in 1.." + std::to_string(kMaxFieldSide));
    return static_cast<int>(side);
}

// Entries after the fourth are ignored. A width or height of zero or less is accepted here;
// bilinearSample then returns no displacement, so the mesh stays at rest.
QRectF anchorOf(const Json& json) {
    const Json* list = memberOf(json, "anchorRect");
    if (list == nullptr || !list->is_array()) throw LayerTypeError("liquify: \"anchorRect\" must be a list");
    if (list->size() < 4) throw LayerIndexError("liquify: \"anchorRect\" needs four numbers");
    double v[4];
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<double> number = finiteNumber((*list)[i]);
        if (!number) throw LayerTypeError("liquify: \"anchorRect\" holds finite numbers only");
        v[i] = *number;
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}

bool enabledOf(const Json& json) {
    const Json* value = memberOf(json, "isEnabled");
    if (value == nullptr) return true;
    if (!value->is_boolean()) throw LayerTypeError("liquify: \"isEnabled\" must be a boolean");
    return value->get<bool>();
}

// The first gridW x gridH pairs of the field; fewer is a range error.
std::vector<float> samplesOf(const QByteArray& bytes, int gridW, int gridH, const char* what) {
    // The product is taken in 64 bits, since 65536 x 65536 is 2^32 and does not fit an int.
    const int64_t needed = int64_t(gridW) * gridH;
    // A sample takes 8 bytes and a trailing part of one is not counted: 20 bytes hold 2 samples.
    const int64_t held = int64_t(bytes.size()) / 8;
    // This check has to come before the allocation, otherwise a short file naming the largest grid
    // would ask for 2^33 floats.
    if (held < needed)
        throw LayerIndexError(std::string("liquify: the ") + what + " holds " + std::to_string(held) +
                              " samples, fewer than the " + std::to_string(gridW) + "x" + std::to_string(gridH) +
                              " grid needs");
    std::vector<float> values(static_cast<size_t>(needed) * 2);
    const auto* in = reinterpret_cast<const uchar*>(bytes.constData());
    // Reading through qFromLittleEndian works on any host byte order and needs no alignment of the
    // bytes. NaN and infinite samples pass through here and are caught by finiteFloat once a
    // vertex uses them.
    for (size_t i = 0; i < values.size(); ++i) values[i] = std::bit_cast<float>(qFromLittleEndian<quint32>(in + 4 * i));
    return values;
}

float finiteFloat(double value) {
    // The test is written as a negated "within range" so that NaN, which fails every comparison,
    // throws as well.
    if (!(std::abs(value) <= std::numeric_limits<float>::max()))
        throw LayerArgumentError("liquify: a moved vertex lies beyond any finite position");
    return static_cast<float>(value);
}

}  // namespace

QPointF LiquifyFieldToMesh::bilinearSample(std::span<const float> field, int gridW, int gridH, const QRectF& rect,
                                           double x, double y) {
    // Negated comparisons also turn away a NaN size, before it can reach the divisions.
    if (!(rect.width() > 0) || !(rect.height() > 0)) return {};
    // Subtracting 0.5 puts whole numbers on cell centres. With gridW 4 over a width of 100 from 0,
    // x = 50 gives 1.5, halfway between columns 1 and 2, while x = 10 gives -0.1 and does not
    // move.
    const double fx = (x - rect.left()) / rect.width() * gridW - 0.5;
    const double fy = (y - rect.top()) / rect.height() * gridH - 0.5;
    if (!(fx >= 0) || !(fy >= 0) || fx > gridW - 1 || fy > gridH - 1) return {};
    const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, gridW - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, gridH - 1);
    // Exactly on the last centre, x0 + 1 would lie outside the row. The neighbour is held at the
    // last column; its weight is 0 there, but the sample is still read.
    const int x1 = std::min(x0 + 1, gridW - 1);
    const int y1 = std::min(y0 + 1, gridH - 1);
    const double a = fx - std::floor(fx);
    const double b = fy - std::floor(fy);
    const auto sample = [&](int c, int r, int axis) {
        // Pairs are interleaved row by row: with gridW 4, the dy of column 1 in row 2 is at (1 + 4
        // * 2) * 2 + 1 = 19.
        return double(field[(static_cast<size_t>(c) + static_cast<size_t>(gridW) * r) * 2 + axis]);
    };
    const auto blend = [&](int axis) {
        return (1 - a) * (1 - b) * sample(x0, y0, axis) + a * (1 - b) * sample(x1, y0, axis) +
               (1 - a) * b * sample(x0, y1, axis) + a * b * sample(x1, y1, axis);
    };
    return {blend(0), blend(1)};
}

LiquifyMesh LiquifyFieldToMesh::fromFieldJson(const Json& json, const std::optional<QByteArray>& faceFieldBytes,
                                              const QByteArray& fieldBytes) {
    if (!json.is_object()) throw LayerTypeError("liquify: must be a map");
    const int gridW = gridSide(json, "gridW");
    const int gridH = gridSide(json, "gridH");
    const QRectF anchor = anchorOf(json);
    const bool isEnabled = enabledOf(json);
    const std::vector<float> field = samplesOf(fieldBytes, gridW, gridH, "field");
    std::optional<std::vector<float>> faceField;
    if (faceFieldBytes) faceField = samplesOf(*faceFieldBytes, gridW, gridH, "face field");

    // The identity mesh gives the rest positions as x, y pairs in anchor units, and the loop fills
    // arrays of the same length in the same vertex order.
    const LiquifyMesh identity = LiquifyMesh::identity(anchor);
    const std::vector<float>& rest = identity.vertexRest();
    std::vector<float> displaced(rest.size());
    std::optional<std::vector<float>> faceDelta;
    if (faceField) faceDelta.emplace(rest.size());
    for (size_t i = 0; i < rest.size(); i += 2) {
        const double x = rest[i], y = rest[i + 1];
        const QPointF move = bilinearSample(field, gridW, gridH, anchor, x, y);
        displaced[i] = finiteFloat(x + move.x());
        displaced[i + 1] = finiteFloat(y + move.y());
        // The face field is sampled at the rest position too, not at the moved one, and is stored
        // as bare deltas without the vertex position added.
        if (faceField) {
            const QPointF delta = bilinearSample(*faceField, gridW, gridH, anchor, x, y);
            (*faceDelta)[i] = finiteFloat(delta.x());
            (*faceDelta)[i + 1] = finiteFloat(delta.y());
        }
    }
    return identity.copyWith(std::move(faceDelta), isEnabled, std::move(displaced));
}

}  // namespace vd
