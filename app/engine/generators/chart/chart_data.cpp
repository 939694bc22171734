/*
 * Reads chart data from JSON leniently, normalises it and writes it back. Parsed input goes
 * through fit, which gives each series exactly one entry per label, so chart code can index values
 * by label position without checking lengths.
 */
#include "engine/generators/chart/chart_data.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Text for any JSON value: the number 2020 becomes "2020" and null becomes an empty string.
std::string textOf(const Json& value) {
    if (value.is_null()) return "";
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

ChartSeries readSeries(const Json& map, size_t position) {
    ChartSeries series;
    const auto name = map.find("name");
    // A missing or null name gets a numbered default, while an empty string is kept.
    series.name = name == map.end() || name->is_null() ? "Series " + std::to_string(position) : textOf(*name);
    if (const auto values = map.find("values"); values != map.end() && values->is_array())
        for (const Json& v : *values)
            series.values.push_back(v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt);
    return series;
}

}  // namespace

Json ChartSeries::toJson() const {
    Json values = Json::array();
    for (const std::optional<double>& v : this->values) values.push_back(v ? Json(*v) : Json(nullptr));
    return Json{{"name", name}, {"values", std::move(values)}};
}

ChartData ChartData::fromJson(const Json& map) {
    std::vector<std::string> labels;
    std::vector<ChartSeries> series;
    std::optional<double> max;
    if (map.is_object()) {
        if (const auto l = map.find("labels"); l != map.end() && l->is_array())
            for (const Json& label : *l) labels.push_back(textOf(label));
        if (const auto s = map.find("series"); s != map.end() && s->is_array())
            for (const Json& entry : *s)
                if (entry.is_object()) series.push_back(readSeries(entry, series.size() + 1));
        if (const auto m = map.find("max"); m != map.end() && m->is_number()) max = m->get<double>();
    }
    return fit(std::move(labels), std::move(series), max);
}

// Cuts labels and series to the limits first, then pads or trims the values. With three labels,
// the values 4 and NaN become 4, null, null.
ChartData ChartData::fit(std::vector<std::string> labels, std::vector<ChartSeries> series, std::optional<double> max) {
    ChartData data;
    if (labels.size() > kMaxLabels) labels.resize(kMaxLabels);
    if (series.size() > kMaxSeries) series.resize(kMaxSeries);
    for (ChartSeries& s : series) {
        std::vector<std::optional<double>> values(labels.size());
        for (size_t j = 0; j < labels.size() && j < s.values.size(); ++j)
            if (s.values[j] && std::isfinite(*s.values[j])) values[j] = s.values[j];
        s.values = std::move(values);
    }
    data._labels = std::move(labels);
    data._series = std::move(series);
    // A max that is not finite is treated as absent.
    if (max && std::isfinite(*max)) data._max = max;
    return data;
}

double ChartData::effectiveMax() const { return _max && *_max > 0 ? *_max : 100.0; }

std::optional<double> ChartData::firstValue() const {
    if (_series.empty()) return std::nullopt;
    // Looks only at the first series: if it holds nothing but gaps, the result is empty even when
    // a later series has values.
    for (const std::optional<double>& v : _series.front().values)
        if (v) return v;
    return std::nullopt;
}

// Labels and names alone do not count; one present value is enough.
bool ChartData::isEmpty() const {
    for (const ChartSeries& s : _series)
        for (const std::optional<double>& v : s.values)
            if (v) return false;
    return true;
}

Json ChartData::toJson() const {
    Json series = Json::array();
    for (const ChartSeries& s : _series) series.push_back(s.toJson());
    Json json{{"labels", _labels}, {"series", std::move(series)}};
    if (_max) json["max"] = *_max;
    return json;
}

std::string ChartData::signature() const { return "chartData|" + toJson().dump(); }

}  // namespace vd
