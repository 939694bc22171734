// Moments a guided tour can react to: a feature was used, an export finished.
#pragma once

#include <functional>
#include <string>
#include <variant>

namespace vd {

struct FeatureUsed {
    std::string feature;

    bool operator==(const FeatureUsed&) const = default;
    size_t hash() const { return std::hash<std::string>{}(feature); }
    std::string toString() const { return "FeatureUsed(" + feature + ")"; }
};

struct Exported {
    bool operator==(const Exported&) const = default;
    size_t hash() const { return 0; }
    std::string toString() const { return "Exported()"; }
};

using LearnEvent = std::variant<FeatureUsed, Exported>;

}  // namespace vd
