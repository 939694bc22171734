#include "layers/base/puppet_spec.h"

#include "core/geometry/geometry_hash.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace vd {
namespace {

constexpr std::array<std::string_view, 3> kModeNames{"rigid", "normal", "distort"};
constexpr std::array<std::string_view, 3> kDensityNames{"fewer", "normal", "more"};

template <typename Enum, size_t N>
Enum named(const std::array<std::string_view, N>& names, const std::string& name, Enum fallback) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    return fallback;
}

double finite(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("PuppetSpec: numbers must be finite");
    return value == 0.0 ? 0.0 : value;
}

QPointF finite(QPointF p) {
    return QPointF(finite(p.x()), finite(p.y()));
}

bool sameContours(const std::vector<PuppetContour>& a, const std::vector<PuppetContour>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!std::equal(a[i].begin(), a[i].end(), b[i].begin(), b[i].end(), samePoint)) return false;
    return true;
}

// round(v x 100000) half away from zero, cut to its low 32 bits.
uint64_t fnvCoordinate(double v) {
    const double scaled = std::round(v * 100000.0);
    // Beyond int64 the low bits are meaningless anyway; keep the conversion defined.
    const int64_t whole = std::abs(scaled) < 9.2e18 ? static_cast<int64_t>(scaled) : 0;
    return static_cast<uint64_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

// The numbers of a list entry, or none when the entry is not a list of numbers.
std::optional<std::vector<double>> numbersOf(const Json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<double> numbers;
    numbers.reserve(value.size());
    for (const Json& entry : value) {
        const std::optional<double> number = finiteNumber(entry);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

int truncatedInt(double value) {
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

}  // namespace

std::string_view puppetModeName(PuppetMode mode) {
    return kModeNames[static_cast<size_t>(mode)];
}
std::string_view puppetDensityName(PuppetDensity density) {
    return kDensityNames[static_cast<size_t>(density)];
}
std::string puppetModeText(PuppetMode mode) {
    return "PuppetMode." + std::string(puppetModeName(mode));
}
std::string puppetDensityText(PuppetDensity density) {
    return "PuppetDensity." + std::string(puppetDensityName(density));
}

PuppetPin PuppetPin::copyWith(std::optional<QPointF> newRest, std::optional<QPointF> newPosition,
                              std::optional<double> newRotation, std::optional<int> newDepth,
                              bool clearRotation) const {
    return PuppetPin{newRest ? finite(*newRest) : rest, newPosition ? finite(*newPosition) : position,
                     clearRotation ? std::nullopt : (newRotation ? std::optional(finite(*newRotation)) : rotation),
                     newDepth.value_or(depth)};
}

bool PuppetPin::isAtRest() const {
    const QPointF d = position - rest;
    return d.x() * d.x() + d.y() * d.y() <= 1e-12 && (!rotation || std::abs(*rotation) < 1e-6);
}

bool PuppetPin::operator==(const PuppetPin& other) const {
    return samePoint(rest, other.rest) && samePoint(position, other.position) && rotation == other.rotation &&
           depth == other.depth;
}

size_t PuppetPin::hash() const {
    size_t h = hashCombine(hashPoint(rest), hashPoint(position));
    h = hashCombine(h, rotation ? hashDouble(*rotation) : 7);
    return hashCombine(h, static_cast<size_t>(depth));
}

Json PuppetPin::toList() const {
    return Json::array({jsonDouble(rest.x()), jsonDouble(rest.y()), jsonDouble(position.x()), jsonDouble(position.y()),
                        jsonDouble(rotation.value_or(0.0)), rotation ? 1 : 0, jsonDouble(static_cast<double>(depth))});
}

PuppetSpec PuppetSpec::copyWith(std::optional<std::vector<PuppetPin>> newPins, std::optional<PuppetMode> newMode,
                                std::optional<PuppetDensity> newDensity, std::optional<double> newExpansion,
                                std::optional<std::vector<PuppetContour>> newContours) const {
    if (newContours)
        for (PuppetContour& contour : *newContours)
            for (QPointF& p : contour) p = finite(p);
    return PuppetSpec{newPins ? std::move(*newPins) : pins, newMode.value_or(mode), newDensity.value_or(density),
                      newExpansion ? finite(*newExpansion) : expansion,
                      newContours ? std::move(*newContours) : contours};
}

bool PuppetSpec::isIdentity() const {
    return contours.empty() || std::all_of(pins.begin(), pins.end(), [](const PuppetPin& p) { return p.isAtRest(); });
}

std::vector<int> PuppetSpec::depthLevels() const {
    if (pins.empty()) return {0};
    std::vector<int> levels;
    for (const PuppetPin& pin : pins) levels.push_back(pin.depth);
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

std::vector<PuppetContour> PuppetSpec::contoursIn(const QRectF& rect) const {
    std::vector<PuppetContour> mapped = contours;
    for (PuppetContour& contour : mapped)
        for (QPointF& p : contour) p = QPointF(rect.left() + p.x() * rect.width(), rect.top() + p.y() * rect.height());
    return mapped;
}

bool PuppetSpec::hasSilhouette() const {
    return !contours.empty() && contours.front().size() >= 3;
}

std::string PuppetSpec::meshSignature() const {
    constexpr uint64_t kOffsetBasis = 14695981039346656037ULL;
    constexpr uint64_t kPrime = 1099511628211ULL;
    uint64_t h = kOffsetBasis;
    for (const PuppetContour& contour : contours)
        for (const QPointF& p : contour) {
            h = ((h ^ fnvCoordinate(p.x())) * kPrime) ^ fnvCoordinate(p.y());
            h *= kPrime;
        }
    const auto value = static_cast<int64_t>(h);
    char hex[24];
    const uint64_t magnitude = value < 0 ? 0 - h : h;
    std::snprintf(hex, sizeof hex, "%s%llx", value < 0 ? "-" : "", static_cast<unsigned long long>(magnitude));
    return std::string(puppetDensityName(density)) + "|" + std::to_string(contours.size()) + "|" + hex;
}

bool PuppetSpec::operator==(const PuppetSpec& other) const {
    return mode == other.mode && density == other.density && expansion == other.expansion && pins == other.pins &&
           sameContours(contours, other.contours);
}

size_t PuppetSpec::hash() const {
    size_t h = hashCombine(static_cast<size_t>(mode), static_cast<size_t>(density));
    h = hashCombine(h, hashDouble(expansion));
    for (const PuppetPin& pin : pins) h = hashCombine(h, pin.hash());
    for (const PuppetContour& contour : contours) {
        h = hashCombine(h, contour.size());
        if (!contour.empty()) h = hashCombine(h, hashPoint(contour.front()));
    }
    return h;
}

Json PuppetSpec::toList() const {
    Json flatPins = Json::array();
    for (const PuppetPin& pin : pins)
        for (const Json& number : pin.toList()) flatPins.push_back(number);
    Json flatContours = Json::array();
    for (const PuppetContour& contour : contours) {
        flatContours.push_back(contour.size());
        for (const QPointF& p : contour) {
            flatContours.push_back(jsonDouble(p.x()));
            flatContours.push_back(jsonDouble(p.y()));
        }
    }
    return Json::array({std::string(puppetModeName(mode)), std::string(puppetDensityName(density)),
                        jsonDouble(expansion), std::move(flatPins), std::move(flatContours)});
}

std::optional<PuppetSpec> PuppetSpec::fromList(const Json& list) {
    if (!list.is_array() || list.size() <= 4) return std::nullopt;
    if (!list[0].is_string() || !list[1].is_string() || !list[2].is_number()) return std::nullopt;
    PuppetSpec spec;
    spec.mode = named(kModeNames, list[0].get<std::string>(), PuppetMode::normal);
    spec.density = named(kDensityNames, list[1].get<std::string>(), PuppetDensity::normal);
    spec.expansion = finiteNumber(list[2]).value_or(0.0);
    const std::optional<std::vector<double>> pinNumbers = numbersOf(list[3]);
    const std::optional<std::vector<double>> contourNumbers = numbersOf(list[4]);
    if (!pinNumbers || !contourNumbers) return std::nullopt;
    for (size_t i = 0; i + 7 <= pinNumbers->size(); i += 7) {
        const double* n = pinNumbers->data() + i;
        spec.pins.push_back(PuppetPin{QPointF(n[0], n[1]), QPointF(n[2], n[3]),
                                      n[5] != 0 ? std::optional(n[4]) : std::nullopt, truncatedInt(n[6])});
    }
    const std::vector<double>& c = *contourNumbers;
    size_t at = 0;
    size_t points = 0;
    while (at < c.size()) {
        const double count = std::trunc(c[at]);
        // 64-bit arithmetic: the count comes from the file.
        if (count < 0 || count * 2 > static_cast<double>(c.size() - at - 1)) break;
        const auto n = static_cast<size_t>(count);
        points += n;
        if (points > kMaxContourPoints)
            throw std::invalid_argument("Puppet: a silhouette of more than " + std::to_string(kMaxContourPoints) +
                                        " points is not read");
        PuppetContour contour;
        contour.reserve(n);
        for (size_t k = 0; k < n; ++k) contour.emplace_back(c[at + 1 + 2 * k], c[at + 2 + 2 * k]);
        spec.contours.push_back(std::move(contour));
        at += 1 + 2 * n;
    }
    return spec;
}

}  // namespace vd
