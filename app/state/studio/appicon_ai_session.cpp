/*
 * Groups the AI results of the appIcon source by "setId" and turns each batch not yet held into
 * one concept set. `build` runs again when the watched results change and hands the held map to
 * `reconcile`, which answers a new map only when some document gained or lost a set. Sets already
 * held are carried over as they are, not read again. Creation times sit in `_setCreatedAt`, beside
 * the sets, which do not carry them. A StudioTypeError from one batch abandons the whole pass, for
 * every document.
 */
#include "state/studio/appicon_ai_session.h"

#include "framework/logging/error_sink.h"
#include "framework/values/json_number.h"
#include "services/studio/studio_json_read.h"
#include "state/studio/ai_results_provider.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// The member as a whole number (fraction dropped, held within 64 bits), none when absent or
// null; any other type fails.
std::optional<int64_t> wholeNumber(const Json& extra, const char* key) {
    const Json* value = studio_json::present(extra, key);
    if (value == nullptr) return std::nullopt;
    const std::optional<double> number = finiteNumber(*value);
    if (!number) throw StudioTypeError(std::string("AppIcon concept: \"") + key + "\" is not a number");
    const double whole = std::trunc(*number);
    // 2^63 is about 9.223e18, so these bounds sit just inside the 64-bit range; casting a double
    // beyond it would be undefined.
    if (whole >= 9.2e18) return INT64_MAX;
    if (whole <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(whole);
}

// Answers a reference to the same object on each call for one result, which lets callers compare
// iterators taken from separate calls.
const Json& extraOf(const AiResult& result) {
    static const Json kEmpty = Json::object();
    return result.extra.is_object() ? result.extra : kEmpty;
}

}  // namespace

// `group` must not be empty. The newest result alone supplies count, time, styles, prompt, model
// and brief; the others add only their picture.
AppIconConceptSet buildAppIconConceptSet(const std::string& setId, const std::vector<const AiResult*>& group,
                                         int64_t& createdAt) {
    const AiResult& newest = *group.front();
    const Json& extra = extraOf(newest);

    // Indices first: the count is held between the highest index + 1 and kMaxSlots before
    // anything is allocated, so a stored count cannot ask for a huge batch.
    std::vector<std::optional<int64_t>> indices;
    indices.reserve(group.size());
    // -1 makes the lower bound of the count 0 when no result has a usable index.
    int64_t highest = -1;
    for (const AiResult* result : group) {
        indices.push_back(wholeNumber(extraOf(*result), "index"));
        const std::optional<int64_t>& index = indices.back();
        // Only indexes 0 to 63 count here, so highest + 1 stays within 64 and the clamp below
        // keeps its bounds in order.
        if (index && *index >= 0 && *index < AppIconConceptSet::kMaxSlots) highest = std::max(highest, *index);
    }
    const int64_t stored = wholeNumber(extra, "count").value_or(static_cast<int64_t>(group.size()));
    // Indexes 0, 2 and 5 with a stored count of 3 give clamp(3, 6, 64) = 6 places, of which 1, 3
    // and 4 stay empty.
    const auto count = static_cast<size_t>(std::clamp<int64_t>(stored, highest + 1, AppIconConceptSet::kMaxSlots));

    AppIconConceptSet set;
    set.setId = setId;
    set.slotPictures.assign(count, std::nullopt);
    for (size_t i = 0; i < group.size(); ++i) {
        const std::optional<int64_t>& index = indices[i];
        // Later in the group is older, and the older picture wins a contested place.
        if (index && *index >= 0 && static_cast<uint64_t>(*index) < count)
            set.slotPictures[static_cast<size_t>(*index)] = group[i]->bytes;
    }
    createdAt = wholeNumber(extra, "setCreatedAt").value_or(newest.createdAt);
    for (size_t i = 0; i < count; ++i)
        if (!set.slotPictures[i]) set.emptySlots.insert(static_cast<int>(i));

    const Json* styles = studio_json::present(extra, "styles");
    if (styles != nullptr && !styles->is_array()) throw StudioTypeError("AppIcon concept: \"styles\" is not a list");
    // Every place starts flat, so a short list, a name that is no string and an unknown name all
    // end as flat; names past the count are ignored.
    set.styles.assign(count, AppIconConceptStyle::flat);
    if (styles != nullptr) {
        for (size_t i = 0; i < count && i < styles->size(); ++i) {
            const Json& name = (*styles)[i];
            if (!name.is_string()) continue;
            set.styles[i] =
                appIconConceptStyleFromName(name.get_ref<const std::string&>()).value_or(AppIconConceptStyle::flat);
        }
    }
    set.prompt = newest.prompt;
    set.model = newest.model;
    auto brief = extra.find("brief");
    set.brief = brief == extra.end() ? AppIconBrief{} : AppIconBrief::fromJson(*brief);
    return set;
}

std::optional<AppIconConceptSets> AppIconAiNotifier::reconcile(const AppIconConceptSets& previous,
                                                               const DocumentMap<DocumentAiResults>& results) {
    // Documents held before are visited even when their results are gone, otherwise their sets
    // would never be dropped.
    std::vector<std::string> ids;
    for (const auto& entry : previous) ids.push_back(entry.first);
    for (const auto& entry : results)
        if (!previous.contains(entry.first)) ids.push_back(entry.first);

    std::optional<AppIconConceptSets> changed;
    static const std::vector<AppIconConceptSet> kNoSets;
    for (const std::string& id : ids) {
        // Groups by "setId", in order of their newest result.
        std::vector<std::pair<std::string, std::vector<const AiResult*>>> groups;
        // Maps a "setId" to its position in `groups`, which keeps the order of first appearance.
        // `items` must run newest first, because the front of each group is read as its newest
        // result.
        std::map<std::string, size_t> groupOf;
        if (auto found = results.find(id); found != results.end()) {
            for (const AiResult& result : found->second.items) {
                if (result.source != AiResultSource::appIcon) continue;
                auto setId = extraOf(result).find("setId");
                if (setId == extraOf(result).end() || !setId->is_string()) continue;
                const std::string& key = setId->get_ref<const std::string&>();
                auto [place, added] = groupOf.emplace(key, groups.size());
                if (added) groups.emplace_back(key, std::vector<const AiResult*>{});
                groups[place->second].second.push_back(&result);
            }
        }
        auto existing = previous.find(id);
        const std::vector<AppIconConceptSet>& before = existing == previous.end() ? kNoSets : existing->second;
        std::vector<AppIconConceptSet> kept;
        // A set stays while at least one result of its batch remains; later results for the same
        // "setId" do not change its places.
        for (const AppIconConceptSet& set : before)
            if (groupOf.contains(set.setId)) kept.push_back(set);
        std::vector<AppIconConceptSet> fresh;
        for (const auto& entry : groups) {
            const std::string& setId = entry.first;
            const bool known = std::any_of(kept.begin(), kept.end(),
                                           [&setId](const AppIconConceptSet& set) { return set.setId == setId; });
            if (known) continue;
            int64_t createdAt = 0;
            fresh.push_back(buildAppIconConceptSet(setId, entry.second, createdAt));
            _setCreatedAt[setId] = createdAt;
        }
        // `kept` only ever loses sets from `before`, so equal sizes mean equal lists.
        if (fresh.empty() && kept.size() == before.size()) continue;
        std::stable_sort(fresh.begin(), fresh.end(), [this](const AppIconConceptSet& a, const AppIconConceptSet& b) {
            auto time = [this](const std::string& setId) {
                auto found = _setCreatedAt.find(setId);
                return found == _setCreatedAt.end() ? int64_t{0} : found->second;
            };
            return time(a.setId) < time(b.setId);
        });
        // The previous map is copied at the first difference only; without one, none is returned.
        if (!changed) changed = previous;
        fresh.insert(fresh.end(), kept.begin(), kept.end());
        // A document left without sets loses its entry rather than keeping an empty list.
        if (fresh.empty())
            changed->erase(id);
        else
            (*changed)[id] = std::move(fresh);
    }
    return changed;
}

AppIconConceptSets AppIconAiNotifier::build(Ref& ref) {
    const DocumentMap<DocumentAiResults>& results = ref.watch(aiResultsProvider);
    AppIconConceptSets previous = _built ? state() : AppIconConceptSets{};
    // Set before the attempt, so after a failed first pass the next run continues from the
    // returned empty map.
    _built = true;
    try {
        if (std::optional<AppIconConceptSets> next = reconcile(previous, results)) return std::move(*next);
    } catch (const StudioTypeError&) {
        ErrorSink::report(ErrorOrigin::Logged, "AppIconAiNotifier", "AppIcon concept sets not rebuilt",
                          std::current_exception());
    }
    return previous;
}

const NotifierProvider<AppIconAiNotifier> appIconAiProvider;

}  // namespace vd
