/*
 * Builds liquify meshes, compares them and moves them between memory and storage. The private
 * constructor derives the rest positions from the grid and anchor and checks the array sizes;
 * identity, copyWith and fromJson all go through it. Storage is split: JSON holds the grid,
 * anchor, flag and asset names, while displaced positions and face deltas travel as separate byte
 * payloads. The composed positions and the signature are worked out on first use and kept in a
 * memo that copies of a mesh share.
 */
#include "layers/liquify/liquify_mesh.h"

#include "core/geometry/grid_mesh.h"
#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <QtEndian>

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace vd {

// A once_flag can be neither copied nor moved, so the memo sits behind a shared pointer to keep
// the mesh copyable. Sharing holds only while a mesh's grid, anchor and arrays stay unchanged
// after construction; a method that altered them in place would leave stale results here.
struct LiquifyMesh::Memo {
    std::once_flag composedOnce;
    std::vector<float> composed;
    std::once_flag signatureOnce;
    std::string signature;
};

namespace {

// The buffer can start uninitialized because the loop writes all four bytes of each float.
QByteArray floatsToLittleEndian(const std::vector<float>& values) {
    QByteArray bytes(static_cast<qsizetype>(values.size() * 4), Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    for (size_t i = 0; i < values.size(); ++i) qToLittleEndian(std::bit_cast<quint32>(values[i]), out + 4 * i);
    return bytes;
}

// Integer division drops a trailing partial float; fromJson checks the exact length before calling
// this.
std::vector<float> floatsFromLittleEndian(const QByteArray& bytes) {
    std::vector<float> values(static_cast<size_t>(bytes.size()) / 4);
    const auto* in = reinterpret_cast<const uchar*>(bytes.constData());
    for (size_t i = 0; i < values.size(); ++i) values[i] = std::bit_cast<float>(qFromLittleEndian<quint32>(in + 4 * i));
    return values;
}

int gridSide(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer())
        throw std::invalid_argument(std::string("liquify mesh \"") + key + "\" must be an integer");
    // The JSON library stores integers as signed or unsigned 64-bit, and each kind is compared in
    // its own type. The check must precede the narrowing to int: 4294967298 could otherwise turn
    // into 2 and pass.
    const bool inRange = it->is_number_unsigned()
                             ? it->get<uint64_t>() >= 2 && it->get<uint64_t>() <= uint64_t(kMaxGridVertices)
                             : it->get<int64_t>() >= 2 && it->get<int64_t>() <= kMaxGridVertices;
    if (!inRange) throw std::invalid_argument(std::string("liquify mesh \"") + key + "\" out of range");
    return it->get<int>();
}

// Reads left, top, width, height; elements after the fourth are ignored.
QRectF anchorFrom(const Json& json) {
    const auto it = json.find("anchorRect");
    if (it == json.end() || !it->is_array() || it->size() < 4)
        throw std::invalid_argument("liquify mesh \"anchorRect\" must be a list of four numbers");
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> number = finiteNumber((*it)[i]);
        if (!number) throw std::invalid_argument("liquify mesh \"anchorRect\" must be a list of four numbers");
        v[i] = *number;
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}

std::string decimal1(double value) {
    // The comparison turns -0.0 into 0.0, so the text does not differ between two equal sizes.
    // snprintf cuts off a longer text instead of overrunning the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value == 0.0 ? 0.0 : value);
    return buffer;
}

}  // namespace

LiquifyMesh::LiquifyMesh(int gridW, int gridH, QRectF anchorRect, std::vector<float> vertexDisplaced,
                         std::optional<std::vector<float>> faceDelta, bool isEnabled)
    : _gridW(gridW),
      _gridH(gridH),
      _anchorRect(anchorRect),
      _vertexRest(gridRestPositions(anchorRect, gridW, gridH)),
      _vertexDisplaced(std::move(vertexDisplaced)),
      _faceDelta(std::move(faceDelta)),
      _isEnabled(isEnabled),
      _memo(std::make_shared<Memo>()) {
    // The loops below index the displaced, rest and delta arrays with one shared index, so equal
    // lengths are required from here on.
    if (_vertexDisplaced.size() != _vertexRest.size() || (_faceDelta && _faceDelta->size() != _vertexRest.size()))
        throw std::invalid_argument("liquify mesh arrays must hold two floats per vertex");
}

// Displaced positions start as the rest positions themselves, so isZero() holds. 256 x 256 is
// 65,536 vertices, exactly what 16-bit indices 0 to 65,535 can address.
LiquifyMesh LiquifyMesh::identity(const QRectF& anchorRect) {
    std::vector<float> rest = gridRestPositions(anchorRect, kIdentityGrid, kIdentityGrid);
    return LiquifyMesh(kIdentityGrid, kIdentityGrid, anchorRect, std::move(rest), std::nullopt, true);
}

const std::vector<uint16_t>& LiquifyMesh::triangleIndices() const {
    return gridTriangleIndices(_gridW, _gridH);
}

LiquifyMesh LiquifyMesh::copyWith(std::optional<std::vector<float>> faceDelta, std::optional<bool> isEnabled,
                                  std::optional<std::vector<float>> vertexDisplaced, bool clearFaceDelta) const {
    // clearFaceDelta wins even when new deltas are passed; without it, nullopt means "keep", so
    // the flag is the one way to remove them.
    std::optional<std::vector<float>> face =
        clearFaceDelta ? std::nullopt : (faceDelta ? std::move(faceDelta) : _faceDelta);
    return LiquifyMesh(_gridW, _gridH, _anchorRect, vertexDisplaced ? std::move(*vertexDisplaced) : _vertexDisplaced,
                       std::move(face), isEnabled.value_or(_isEnabled));
}

// The tests are written as "not within" so that a NaN counts as a change. Displacements and face
// deltas are judged separately: a pair that cancels out still makes the mesh non-zero.
bool LiquifyMesh::isZero() const {
    for (size_t i = 0; i < _vertexDisplaced.size(); ++i)
        if (!(std::abs(double(_vertexDisplaced[i]) - double(_vertexRest[i])) <= 0.0001)) return false;
    if (_faceDelta)
        for (float delta : *_faceDelta)
            if (!(std::abs(double(delta)) <= 0.0001)) return false;
    return true;
}

// Without face deltas this is the mesh's own array and nothing is cached. With them, call_once
// lets several threads ask at the same time while one does the sum. The reference points into the
// mesh or its memo, so keep the mesh alive while using it.
const std::vector<float>& LiquifyMesh::vertexDisplacedComposed() const {
    if (!_faceDelta) return _vertexDisplaced;
    std::call_once(_memo->composedOnce, [&] {
        _memo->composed.resize(_vertexDisplaced.size());
        for (size_t i = 0; i < _vertexDisplaced.size(); ++i)
            _memo->composed[i] = _vertexDisplaced[i] + (*_faceDelta)[i];
    });
    return _memo->composed;
}

const std::string& LiquifyMesh::signature() const {
    std::call_once(_memo->signatureOnce, [&] {
        uint64_t h = 0x4BF29CE484222325ULL;
        const QByteArray bytes = floatsToLittleEndian(vertexDisplacedComposed());
        // The cast to uint8_t matters: where char is signed, a byte of 0x80 or more would
        // sign-extend and alter the high bits as well. Masking after each step keeps the value
        // within 63 bits.
        for (char byte : bytes) h = ((h ^ static_cast<uint8_t>(byte)) * 0x100000001B3ULL) & 0x7FFFFFFFFFFFFFFFULL;
        _memo->signature = std::to_string(_gridW) + "|" + std::to_string(_gridH) + "|" + decimal1(_anchorRect.width()) +
                           "|" + decimal1(_anchorRect.height()) + "|" + std::to_string(h);
    });
    return _memo->signature;
}

// Writes the displaced positions without the face deltas, which toFaceBytes stores apart. Saving
// the composed positions here would apply the deltas twice after loading.
QByteArray LiquifyMesh::toBytes() const {
    return floatsToLittleEndian(_vertexDisplaced);
}

std::optional<QByteArray> LiquifyMesh::toFaceBytes() const {
    if (!_faceDelta) return std::nullopt;
    return floatsToLittleEndian(*_faceDelta);
}

Json LiquifyMesh::toJson(const std::string& assetRef, const std::optional<std::string>& faceAssetRef) const {
    Json json = Json::object();
    json["assetRef"] = assetRef;
    json["gridW"] = _gridW;
    json["gridH"] = _gridH;
    json["anchorRect"] = Json::array({jsonDouble(_anchorRect.left()), jsonDouble(_anchorRect.top()),
                                      jsonDouble(_anchorRect.width()), jsonDouble(_anchorRect.height())});
    json["isEnabled"] = _isEnabled;
    if (_faceDelta && faceAssetRef) json["faceAssetRef"] = *faceAssetRef;
    return json;
}

// Bad JSON throws std::invalid_argument, a payload of the wrong length std::runtime_error. Whether
// the mesh gets face deltas depends on faceBytes alone; "faceAssetRef" is not read here.
LiquifyMesh LiquifyMesh::fromJson(const Json& json, const QByteArray& displacedBytes,
                                  const std::optional<QByteArray>& faceBytes) {
    if (!json.is_object()) throw std::invalid_argument("a liquify mesh must be a JSON object");
    const int gridW = gridSide(json, "gridW");
    const int gridH = gridSide(json, "gridH");
    // Each side may be up to the vertex limit, so the product can reach 65,536 x 65,536 = 2^32,
    // too large for a 32-bit int.
    const int64_t vertices = int64_t(gridW) * int64_t(gridH);
    if (vertices > kMaxGridVertices) throw std::invalid_argument("liquify mesh grid has too many vertices");
    const QRectF anchor = anchorFrom(json);
    // Two 4-byte floats per vertex: a 256 x 256 grid needs 524,288 bytes.
    const int64_t expected = vertices * 8;
    const auto grid = std::to_string(gridW) + "x" + std::to_string(gridH) + " grid";
    if (int64_t(displacedBytes.size()) != expected)
        throw std::runtime_error("liquify mesh displaced bytes length " + std::to_string(displacedBytes.size()) +
                                 " != expected " + std::to_string(expected) + " for " + grid);
    if (faceBytes && int64_t(faceBytes->size()) != expected)
        throw std::runtime_error("liquify mesh face delta bytes length " + std::to_string(faceBytes->size()) +
                                 " != expected " + std::to_string(expected) + " for " + grid);
    const auto enabled = json.find("isEnabled");
    // Lenient, unlike the grid fields: a missing or non-boolean flag reads as enabled.
    const bool isEnabled = enabled == json.end() || !enabled->is_boolean() || enabled->get<bool>();
    std::optional<std::vector<float>> face;
    if (faceBytes) face = floatsFromLittleEndian(*faceBytes);
    return LiquifyMesh(gridW, gridH, anchor, floatsFromLittleEndian(displacedBytes), std::move(face), isEnabled);
}

// Layer "a1" gives "liquify/a1.mesh" here and "liquify/a1.face.mesh" below, so the two payloads of
// a layer do not overwrite each other.
std::string LiquifyMesh::assetRefForLayer(const std::string& layerId) {
    return "liquify/" + layerId + ".mesh";
}

std::string LiquifyMesh::faceAssetRefForLayer(const std::string& layerId) {
    return "liquify/" + layerId + ".face.mesh";
}

// The anchor is compared edge by edge because QRectF's own == is fuzzy, which would let equal
// meshes hash differently. Rest positions are left out since they follow from grid and anchor, and
// the memo since it is derived.
bool LiquifyMesh::operator==(const LiquifyMesh& other) const {
    return _gridW == other._gridW && _gridH == other._gridH && _anchorRect.left() == other._anchorRect.left() &&
           _anchorRect.top() == other._anchorRect.top() && _anchorRect.width() == other._anchorRect.width() &&
           _anchorRect.height() == other._anchorRect.height() && _isEnabled == other._isEnabled &&
           _vertexDisplaced == other._vertexDisplaced && _faceDelta == other._faceDelta;
}

size_t LiquifyMesh::hash() const {
    // Over the values, not their bytes, so that -0.0 and 0.0 hash alike as they compare equal.
    const auto mix = [](size_t seed, float value) {
        return hashCombine(seed, std::hash<float>{}(value == 0.0f ? 0.0f : value));
    };
    // Covers the same fields as operator==; a field added to one must be considered for the other,
    // and equal meshes must still hash alike.
    size_t seed = hashCombine(hashCombine(size_t(_gridW), size_t(_gridH)), _isEnabled ? 1 : 0);
    for (double edge : {_anchorRect.left(), _anchorRect.top(), _anchorRect.width(), _anchorRect.height()})
        seed = hashCombine(seed, std::hash<double>{}(edge == 0.0 ? 0.0 : edge));
    for (float value : _vertexDisplaced) seed = mix(seed, value);
    if (_faceDelta)
        for (float value : *_faceDelta) seed = mix(seed, value);
    return seed;
}

}  // namespace vd
