// What a chart shows: category labels and up to eight named series of optional numbers, fitted
// so that every series holds one finite value or null per label.
#pragma once

#include "framework/values/json.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ChartSeries {
    std::string name;
    std::vector<std::optional<double>> values;

    Json toJson() const;
    bool operator==(const ChartSeries&) const = default;
};

class ChartData {
  public:
    static constexpr size_t kMaxLabels = 50;
    static constexpr size_t kMaxSeries = 8;

    ChartData() = default;
    // Never fails: mistyped members are skipped or read as null.
    static ChartData fromJson(const Json& map);
    static ChartData fit(std::vector<std::string> labels, std::vector<ChartSeries> series,
                         std::optional<double> max = std::nullopt);

    const std::vector<std::string>& labels() const { return _labels; }
    const std::vector<ChartSeries>& series() const { return _series; }
    const std::optional<double>& max() const { return _max; }

    double effectiveMax() const;  // a positive max, else 100
    std::optional<double> firstValue() const;
    bool isEmpty() const;
    Json toJson() const;
    std::string signature() const;
    bool operator==(const ChartData&) const = default;

  private:
    std::vector<std::string> _labels;
    std::vector<ChartSeries> _series;
    std::optional<double> _max;
};

}  // namespace vd
