/*
 * Converts chart kinds to stored names and back through one table indexed by the enum's value, so
 * the table must keep the declaration order of `ChartKind`.
 */
#include "engine/generators/chart/chart_kind.h"

#include <array>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

constexpr std::array<std::string_view, kChartKindCount> kNames = {
    "bar", "barHorizontal", "line", "area", "pie", "donut", "radialBar", "progressRing", "gauge", "pictograph"};

}  // namespace

std::string_view chartKindName(ChartKind kind) { return kNames[size_t(kind)]; }

std::optional<ChartKind> chartKindByName(const Json& value) {
    // This check has to come first: `get_ref` throws on a value that is not a string.
    if (!value.is_string()) return std::nullopt;
    const std::string& name = value.get_ref<const std::string&>();
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return ChartKind(i);
    return std::nullopt;
}

}  // namespace vd
