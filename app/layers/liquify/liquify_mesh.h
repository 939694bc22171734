// A regular grid of vertices over an anchor rectangle with a displaced position per vertex and
// optional face-aware deltas; drawing the picture through its triangles is the liquify.
// Payloads are 8 bytes per vertex: x then y as little-endian 32-bit floats, on every machine.
#pragma once

#include "framework/values/json.h"

#include <QByteArray>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class LiquifyMesh {
  public:
    static constexpr int kIdentityGrid = 256;

    // 256 x 256 vertices over the rect, undisplaced, enabled.
    static LiquifyMesh identity(const QRectF& anchorRect);

    int gridW() const { return _gridW; }
    int gridH() const { return _gridH; }
    const QRectF& anchorRect() const { return _anchorRect; }
    const std::vector<float>& vertexRest() const { return _vertexRest; }
    const std::vector<float>& vertexDisplaced() const { return _vertexDisplaced; }
    const std::optional<std::vector<float>>& faceDelta() const { return _faceDelta; }
    const std::vector<uint16_t>& triangleIndices() const;
    bool isEnabled() const { return _isEnabled; }

    // Same grid and anchor; face deltas left out are kept. Throws std::invalid_argument when a
    // given array does not hold two floats per vertex.
    LiquifyMesh copyWith(std::optional<std::vector<float>> faceDelta = std::nullopt,
                         std::optional<bool> isEnabled = std::nullopt,
                         std::optional<std::vector<float>> vertexDisplaced = std::nullopt,
                         bool clearFaceDelta = false) const;

    // Every displacement and face delta within 0.0001: draws like no mesh.
    bool isZero() const;
    // Displaced positions plus face deltas (computed once per value).
    const std::vector<float>& vertexDisplacedComposed() const;
    // gridW|gridH|anchor width|anchor height|FNV-1a of the composed payload (computed once per value).
    const std::string& signature() const;

    QByteArray toBytes() const;
    std::optional<QByteArray> toFaceBytes() const;
    // "assetRef", "gridW", "gridH", "anchorRect" [l, t, w, h], "isEnabled", then "faceAssetRef"
    // when the mesh has face deltas and a name is given.
    Json toJson(const std::string& assetRef, const std::optional<std::string>& faceAssetRef = std::nullopt) const;
    // The grid is checked (at least 2 x 2, at most 65,536 vertices: a grid must have cells and 16-bit indices) before
    // anything is allocated; payload lengths other than gridW x gridH x 8 throw std::runtime_error with the state
    // message.
    static LiquifyMesh fromJson(const Json& json, const QByteArray& displacedBytes,
                                const std::optional<QByteArray>& faceBytes = std::nullopt);

    static std::string assetRefForLayer(const std::string& layerId);
    static std::string faceAssetRefForLayer(const std::string& layerId);

    bool operator==(const LiquifyMesh& other) const;
    size_t hash() const;

  private:
    struct Memo;
    LiquifyMesh(int gridW, int gridH, QRectF anchorRect, std::vector<float> vertexDisplaced,
                std::optional<std::vector<float>> faceDelta, bool isEnabled);

    int _gridW = 0;
    int _gridH = 0;
    QRectF _anchorRect{};
    std::vector<float> _vertexRest{};
    std::vector<float> _vertexDisplaced{};
    std::optional<std::vector<float>> _faceDelta{};
    bool _isEnabled = true;
    // Shared by copies of one value; a new value from copyWith starts a fresh one.
    std::shared_ptr<Memo> _memo{};
};

}  // namespace vd
