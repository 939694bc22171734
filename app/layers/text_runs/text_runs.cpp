/*
 * Keeps run lists in their well-formed state and cuts, searches and converts them. Input of
 * unknown order goes through normalizeRuns, which lays the runs one over another in a map keyed by
 * start and then joins equal neighbours; reading from JSON ends there too. The other functions
 * rely on that order and preserve it.
 */
#include "layers/text_runs/text_runs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <map>

namespace vd {
namespace {

// The working list keyed by start. Each overlay removes what the new run covers and adds at most
// three runs, so a list of n runs normalises in O(n log n) even when a crafted file makes every run
// overlap the others. Runs holding a fill are copied into place, never reassigned.
using RunMap = std::map<qsizetype, TextStyleRun>;

// Cuts the run's range out of the list, then puts the run there. Laying [3, 5) over [0, 10) leaves
// [0, 3), [3, 5) and [5, 10).
void overlay(RunMap& list, const TextStyleRun& run) {
    auto it = list.lower_bound(run.s);
    // The run before the first start at or after run.s may still reach into the range; as the list
    // has no overlaps, no earlier one can.
    if (it != list.begin() && std::prev(it)->second.e > run.s) --it;
    std::vector<TextStyleRun> pieces;
    while (it != list.end() && it->second.s < run.e) {
        const TextStyleRun& r = it->second;
        if (r.e > run.s) {
            if (r.s < run.s) pieces.push_back(r.withRange(r.s, run.s));
            if (run.e < r.e) pieces.push_back(r.withRange(run.e, r.e));
            // The pieces are copied before this, because r refers to the erased entry.
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    // emplace does nothing when the key exists, so the covered runs must be gone by now.
    for (const TextStyleRun& piece : pieces) list.emplace(piece.s, piece);
    list.emplace(run.s, run);
}

// Expects a list sorted by start. Runs join just when they touch and their styles are equal; a gap
// of one character keeps them apart.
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

// A later run replaces an earlier one and does not combine with it: for length 10, bold [0, 8)
// followed by italic [5, 20) gives bold [0, 5) and italic [5, 10), the latter not bold. A negative
// length counts as 0 and leaves no runs.
TextStyleRuns normalizeRuns(const TextStyleRuns& runs, qsizetype textLength) {
    const qsizetype length = std::max<qsizetype>(textLength, 0);
    RunMap working;
    for (const TextStyleRun& run : runs) {
        const qsizetype s = std::clamp<qsizetype>(run.s, 0, length);
        const qsizetype e = std::clamp<qsizetype>(run.e, 0, length);
        if (s >= e || !run.hasAnyProperty()) continue;
        overlay(working, run.withRange(s, e));
    }
    TextStyleRuns ordered;
    ordered.reserve(working.size());
    for (const auto& entry : working) ordered.push_back(entry.second);
    return mergeAdjacent(ordered);
}

TextStyleRuns runsInRange(const TextStyleRuns& runs, qsizetype start, qsizetype end) {
    TextStyleRuns out;
    for (const TextStyleRun& run : runs) {
        if (!(run.e > start && run.s < end)) continue;
        // For the range [5, 12) a run [3, 8) becomes [0, 3).
        out.push_back(run.withRange(std::max(run.s, start) - start, std::min(run.e, end) - start));
    }
    return out;
}

std::optional<TextStyleRun> runAt(const TextStyleRuns& runs, qsizetype offset) {
    for (const TextStyleRun& run : runs) {
        // Stopping here needs the sorted list. The end is exclusive, so an offset on a boundary
        // belongs to the run that starts there.
        if (run.s > offset) break;
        if (offset < run.e) return run;
    }
    return std::nullopt;
}

// Runs that differed in a cleared property can become equal, hence the merge: bold red next to
// bold blue becomes one bold run once the fill goes.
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

// An entry that is no object or lacks a range is skipped, but a value of the wrong type throws out
// of fromJson and ends the whole read.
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
