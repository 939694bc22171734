#include "layers/mask/layer_mask.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "core/json/layer_json_fields.h"
#include "core/json/layer_read_error.h"
#include "layers/mask/mask_codec.h"

#include <QHashFunctions>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("LayerMask: ") + what + " must be finite");
    return value == 0.0 ? 0.0 : value;
}

bool sameRect(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// What holds an encoded mask's plane is its PNG.
const QByteArray& planeBytes(const LayerMask& mask) {
    return mask.isEncoded() ? mask.storedPng() : mask.alpha();
}

// Layers read from one entry share its buffer: equal at once, without a comparison of its bytes.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

std::string number(double value) {
    return jsonDouble(value).dump();
}

int requireInt(const Json& map, const char* key) {
    const Json* value = layer_json::member(map, key);
    if (value == nullptr || !value->is_number_integer()) layer_json::typeError("LayerMask", key, "an integer");
    const int64_t v = value->is_number_unsigned()
                          ? static_cast<int64_t>(std::min<uint64_t>(value->get<uint64_t>(), INT64_MAX))
                          : value->get<int64_t>();
    if (v < 0 || v > INT32_MAX) layer_json::typeError("LayerMask", key, "a size");
    return static_cast<int>(v);
}

QRectF requireRect(const Json& map) {
    const Json* value = layer_json::member(map, "anchorRect");
    if (value == nullptr || !value->is_array() || value->size() < 4)
        layer_json::typeError("LayerMask", "anchorRect", "a list of four numbers");
    double v[4];
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<double> n = finiteNumber((*value)[i]);
        if (!n) layer_json::typeError("LayerMask", "anchorRect", "a list of four numbers");
        v[i] = *n;
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}

}  // namespace

LayerMask::LayerMask(QByteArray alpha, int width, int height, QRectF anchorRect, bool isEnabled, bool isInverted,
                     double density, double feather, int contractExpand, double smooth)
    : _alpha(std::move(alpha)), _width(width), _height(height) {
    if (width < 0 || height < 0) throw std::invalid_argument("LayerMask: negative size");
    setSettings(anchorRect, isEnabled, isInverted, density, feather, contractExpand, smooth);
    // A plane that does not fill its size would be read past its end by every painter.
    if (static_cast<int64_t>(_alpha.size()) != static_cast<int64_t>(width) * height) throw MaskFormatError();
}

LayerMask LayerMask::encoded(QByteArray png, int width, int height, QRectF anchorRect, bool isEnabled, bool isInverted,
                             double density, double feather, int contractExpand, double smooth) {
    if (width < 0 || height < 0) throw std::invalid_argument("LayerMask: negative size");
    if (png.isEmpty()) throw std::invalid_argument("LayerMask: an encoded mask needs its PNG");
    LayerMask mask;
    mask._width = width;
    mask._height = height;
    mask._storedPng = std::move(png);
    mask.setSettings(anchorRect, isEnabled, isInverted, density, feather, contractExpand, smooth);
    return mask;
}

void LayerMask::setSettings(QRectF anchorRect, bool isEnabled, bool isInverted, double density, double feather,
                            int contractExpand, double smooth) {
    for (double v : {anchorRect.x(), anchorRect.y(), anchorRect.width(), anchorRect.height()}) finite(v, "anchorRect");
    _anchorRect = anchorRect;
    _isEnabled = isEnabled;
    _isInverted = isInverted;
    _density = std::clamp(finite(density, "density"), 0.0, 1.0);
    _feather = finite(feather, "feather");
    _contractExpand = contractExpand;
    _smooth = finite(smooth, "smooth");
}

LayerMask LayerMask::copyWith(std::optional<QRectF> anchorRect, std::optional<bool> isEnabled,
                              std::optional<bool> isInverted, std::optional<double> density,
                              std::optional<double> feather, std::optional<int> contractExpand,
                              std::optional<double> smooth) const {
    LayerMask copy = *this;
    copy.setSettings(anchorRect.value_or(_anchorRect), isEnabled.value_or(_isEnabled), isInverted.value_or(_isInverted),
                     density.value_or(_density), feather.value_or(_feather), contractExpand.value_or(_contractExpand),
                     smooth.value_or(_smooth));
    return copy;
}

LayerMask LayerMask::withPlane(QByteArray alpha, int width, int height) const {
    return LayerMask(std::move(alpha), width, height, _anchorRect, _isEnabled, _isInverted, _density, _feather,
                     _contractExpand, _smooth);
}

LayerMask LayerMask::withStoredPng(QByteArray png) const {
    LayerMask copy = *this;
    copy._storedPng = std::move(png);
    return copy;
}

std::string LayerMask::assetRefForLayer(const std::string& layerId) {
    return "masks/" + layerId + ".png";
}

std::string LayerMask::cacheKey(const std::string& stamp) const {
    return stamp + "|" + std::to_string(_width) + "|" + std::to_string(_height) + "|" +
           (_isInverted ? "true" : "false") + "|" + number(_feather) + "|" + std::to_string(_contractExpand) + "|" +
           number(_smooth) + "|" + number(_density);
}

std::string LayerMask::refineKey(const std::string& stamp) const {
    return stamp + "|" + std::to_string(_width) + "|" + std::to_string(_height) + "|" + number(_feather) + "|" +
           std::to_string(_contractExpand) + "|" + number(_smooth);
}

bool LayerMask::operator==(const LayerMask& other) const {
    return _width == other._width && _height == other._height && sameRect(_anchorRect, other._anchorRect) &&
           _isEnabled == other._isEnabled && _isInverted == other._isInverted && _density == other._density &&
           _feather == other._feather && _contractExpand == other._contractExpand && _smooth == other._smooth &&
           isEncoded() == other.isEncoded() && sameBytes(planeBytes(*this), planeBytes(other));
}

size_t LayerMask::hash() const {
    size_t h = qHash(planeBytes(*this));
    h = hashCombine(h, static_cast<size_t>(_width));
    h = hashCombine(h, static_cast<size_t>(_height));
    for (double v :
         {_anchorRect.x(), _anchorRect.y(), _anchorRect.width(), _anchorRect.height(), _density, _feather, _smooth})
        h = hashCombine(h, hashDouble(v));
    h = hashCombine(h, (_isEnabled ? 1 : 0) | (_isInverted ? 2 : 0));
    return hashCombine(h, static_cast<size_t>(_contractExpand));
}

Json LayerMask::toJson(const std::string& assetRef) const {
    Json json = Json::object();
    json["assetRef"] = assetRef;
    json["width"] = _width;
    json["height"] = _height;
    json["anchorRect"] = Json::array({jsonDouble(_anchorRect.x()), jsonDouble(_anchorRect.y()),
                                      jsonDouble(_anchorRect.width()), jsonDouble(_anchorRect.height())});
    json["isEnabled"] = _isEnabled;
    json["isInverted"] = _isInverted;
    json["feather"] = jsonDouble(_feather);
    json["contractExpand"] = _contractExpand;
    json["smooth"] = jsonDouble(_smooth);
    if (_density != 1) json["density"] = jsonDouble(_density);
    return json;
}

LayerMask LayerMask::fromJson(const Json& map, QByteArray alpha) {
    const LayerMask read = readSettings(map);
    return LayerMask(std::move(alpha), read._width, read._height, read._anchorRect, read._isEnabled, read._isInverted,
                     read._density, read._feather, read._contractExpand, read._smooth);
}

LayerMask LayerMask::fromJsonEncoded(const Json& map, QByteArray png, QSize pngSize) {
    LayerMask mask = readSettings(map);
    if (pngSize != QSize(mask._width, mask._height) || png.isEmpty()) throw MaskFormatError();
    mask._storedPng = std::move(png);
    return mask;
}

LayerMask LayerMask::readSettings(const Json& map) {
    using namespace layer_json;
    requireMap(map, "LayerMask");
    const QRectF anchor = requireRect(map);
    LayerMask mask;
    mask._width = requireInt(map, "width");
    mask._height = requireInt(map, "height");
    const double contractExpand = std::clamp(std::round(readDouble(map, "contractExpand", 0)), -1e9, 1e9);
    mask.setSettings(anchor, readBool(map, "isEnabled", true), readBool(map, "isInverted", false),
                     std::clamp(readDouble(map, "density", 1), 0.0, 1.0), readDouble(map, "feather", 0),
                     static_cast<int>(contractExpand), readDouble(map, "smooth", 0));
    return mask;
}

}  // namespace vd
