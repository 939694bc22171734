// The ten chart kinds, by the names recipes store.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vd {

enum class ChartKind : uint8_t { bar, barHorizontal, line, area, pie, donut, radialBar, progressRing, gauge, pictograph };
inline constexpr size_t kChartKindCount = 10;

std::string_view chartKindName(ChartKind kind);
// The kind whose name the value is; none for anything else.
std::optional<ChartKind> chartKindByName(const Json& value);

}  // namespace vd
