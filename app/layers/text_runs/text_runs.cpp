#include "layers/text_runs/text_runs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

namespace vd {
namespace {

// Runs are rebuilt rather than assigned in place: a run holding a fill is copied, never reseated.
TextStyleRuns sortedByStart(const TextStyleRuns& runs) {
    std::vector<size_t> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return runs[a].s < runs[b].s; });
    TextStyleRuns sorted;
    sorted.reserve(runs.size());
    for (size_t index : order) sorted.push_back(runs[index]);
    return sorted;
}

// The new run replaces whatever the list held under its range.
TextStyleRuns overlay(const TextStyleRuns& list, const TextStyleRun& run) {
    TextStyleRuns out;
    out.reserve(list.size() + 2);
    for (const TextStyleRun& r : list) {
        if (r.e > run.s && r.s < run.e) {
            if (r.s < run.s) out.push_back(r.withRange(r.s, run.s));
            if (run.e < r.e) out.push_back(r.withRange(run.e, r.e));
        } else {
            out.push_back(r);
        }
    }
    out.push_back(run);
    return sortedByStart(out);
}

TextStyleRuns mergeAdjacent(const TextStyleRuns& list) {
    TextStyleRuns out;
    out.reserve(list.size());
    for (const TextStyleRun& run : list) {
        if (run.s >= run.e || !run.hasAnyProperty()) continue;
        if (out.empty() || run.s != out.back().e || !run.sameStyleAs(out.back())) {
            out.push_back(run);
            continue;
        }
        TextStyleRun joined = out.back().withRange(out.back().s, run.e);
        out.pop_back();
        out.push_back(std::move(joined));
    }
    return out;
}

}  // namespace

TextStyleRuns normalizeRuns(const TextStyleRuns& runs, qsizetype textLength) {
    const qsizetype length = std::max<qsizetype>(textLength, 0);
    TextStyleRuns working;
    for (const TextStyleRun& run : runs) {
        const qsizetype s = std::clamp<qsizetype>(run.s, 0, length);
        const qsizetype e = std::clamp<qsizetype>(run.e, 0, length);
        if (s >= e || !run.hasAnyProperty()) continue;
        working = working.empty() ? TextStyleRuns{run.withRange(s, e)} : overlay(working, run.withRange(s, e));
    }
    return mergeAdjacent(working);
}

TextStyleRuns runsInRange(const TextStyleRuns& runs, qsizetype start, qsizetype end) {
    TextStyleRuns out;
    for (const TextStyleRun& run : runs) {
        if (!(run.e > start && run.s < end)) continue;
        out.push_back(run.withRange(std::max(run.s, start) - start, std::min(run.e, end) - start));
    }
    return out;
}

std::optional<TextStyleRun> runAt(const TextStyleRuns& runs, qsizetype offset) {
    for (const TextStyleRun& run : runs) {
        if (run.s > offset) break;
        if (offset < run.e) return run;
    }
    return std::nullopt;
}

TextStyleRuns clearRunProperties(const TextStyleRuns& runs, const TextRunProperties& properties) {
    if (runs.empty() || properties.empty()) return runs;
    TextStyleRuns cleared;
    cleared.reserve(runs.size());
    for (const TextStyleRun& run : runs) {
        TextStyleRun kept = run.without(properties);
        if (kept.hasAnyProperty()) cleared.push_back(std::move(kept));
    }
    return mergeAdjacent(cleared);
}

TextStyleRuns textRunsFromJson(const Json& value, qsizetype textLength) {
    if (!value.is_array()) return {};
    TextStyleRuns runs;
    runs.reserve(value.size());
    for (const Json& entry : value)
        if (std::optional<TextStyleRun> run = TextStyleRun::fromJson(entry)) runs.push_back(std::move(*run));
    return normalizeRuns(runs, textLength);
}

Json textRunsToJson(const TextStyleRuns& runs) {
    Json list = Json::array();
    for (const TextStyleRun& run : runs) list.push_back(run.toJson());
    return list;
}

}  // namespace vd
