/*
 * Keeps three bounded lists of recent entries and turns a failed stock search into the text shown
 * for it. Fills and searches are read from the preference store in build() and written back after
 * a change, while gradients start empty. A change sets the state before the store is written, and
 * store exceptions are swallowed, so a failing store costs persistence but not the list in memory.
 */
#include "state/library/recent_fills.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/preference_store.h"
#include "services/backend/parse_exception.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace vd {

namespace {

// Two solids match on colour alone and a solid never matches a gradient; addFill() uses this to
// drop the older copy.
bool sameFill(const FillStyle& a, const FillStyle& b) {
    if (a.isSolid() != b.isSolid()) return false;
    if (a.isSolid()) return a.solid()->color == b.solid()->color;
    return a == b;
}

}  // namespace

std::vector<FillStyle> RecentColorsNotifier::parse(const std::string& text) {
    std::vector<FillStyle> fills;
    // With exceptions off, malformed JSON gives a discarded value, which is not an array, so it
    // ends as an empty list.
    const Json list = Json::parse(text, nullptr, false);
    if (!list.is_array()) return fills;
    for (const auto& element : list) {
        if (fills.size() >= capacity) break;
        if (element.is_number_unsigned() || element.is_number_integer()) {
            // An unsigned number beyond the int64_t range turns negative here and fails the test
            // below. 4294967295 is kept, while -1 and 4294967296 are skipped.
            const auto value = element.get<int64_t>();
            if (value >= 0 && value <= 0xFFFFFFFFLL) fills.push_back(SolidFill{static_cast<uint32_t>(value)});
            continue;
        }
        if (!element.is_object()) continue;
        try {
            FillStyle fill = FillStyle::fromJson(element);
            if (fill.isSolid() || fill.gradient()->stops.size() >= 2) fills.push_back(std::move(fill));
        } catch (const std::exception&) {
            // An unreadable entry is skipped.
        }
    }
    return fills;
}

std::string RecentColorsNotifier::serialize(const std::vector<FillStyle>& fills) {
    Json list = Json::array();
    for (const auto& fill : fills) {
        // Solids become bare numbers and the rest objects, the two shapes parse() tells apart.
        if (fill.isSolid())
            list.push_back(fill.solid()->color);
        else
            list.push_back(fill.toJson());
    }
    return list.dump();
}

std::vector<FillStyle> RecentColorsNotifier::build(Ref& ref) {
    try {
        const auto store = ref.read(preferenceStoreProvider);
        if (const auto text = store ? store->getString(preferenceKey) : std::nullopt) {
            auto fills = parse(*text);
            if (!fills.empty()) return fills;
        }
    } catch (...) {
        // A failing store leaves the list empty.
    }
    return {};
}

void RecentColorsNotifier::addFill(const FillStyle& fill) {
    std::vector<FillStyle> next;
    next.push_back(fill);
    // With A, B, C in the list, adding B gives B, A, C. When ten others are there, the last no
    // longer fits and drops out.
    for (const auto& existing : state())
        if (!sameFill(existing, fill) && next.size() < capacity) next.push_back(existing);
    setState(next);
    try {
        if (const auto store = ref().read(preferenceStoreProvider)) store->setString(preferenceKey, serialize(next));
    } catch (...) {
    }
}

void RecentGradientsNotifier::add(const GradientFill& gradient) {
    std::vector<GradientFill> next{gradient};
    for (const auto& existing : state())
        if (!(existing == gradient)) next.push_back(existing);
    // Eight older gradients plus a new one make nine, and the oldest is cut.
    if (next.size() > capacity) next.resize(capacity);
    setState(next);
}

std::vector<std::string> RecentSearchesNotifier::build(Ref& ref) {
    std::vector<std::string> searches;
    try {
        const auto store = ref.read(preferenceStoreProvider);
        // Trimming below serves the blank test only; entries that pass are kept with their spaces.
        const auto stored = store ? store->getStringList(preferenceKey) : std::nullopt;
        if (stored)
            for (const auto& entry : *stored)
                if (!QString::fromStdString(entry).trimmed().isEmpty() && searches.size() < capacity)
                    searches.push_back(entry);
    } catch (...) {
    }
    return searches;
}

void RecentSearchesNotifier::remove(const std::string& query) {
    auto next = state();
    // Erases every equal entry; when none matched, neither the state nor the store is touched.
    if (std::erase(next, query) == 0) return;
    setState(next);
    save();
}

void RecentSearchesNotifier::clear() {
    if (state().empty()) return;
    setState({});
    save();
}

// Writes what state() holds at this moment, so callers set the new state first.
void RecentSearchesNotifier::save() {
    try {
        if (const auto store = ref().read(preferenceStoreProvider)) store->setStringList(preferenceKey, state());
    } catch (...) {
    }
}

const NotifierProvider<RecentColorsNotifier> recentColorsProvider;
const NotifierProvider<RecentGradientsNotifier> recentGradientsProvider;
const NotifierProvider<RecentSearchesNotifier> recentSearchesProvider;

// A null pointer or an exception of another type gets the general text. The code is tested before
// the status, so 8001 and 6007 keep their own texts even with status 0.
std::string stockSearchErrorMessage(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const ParseException& backend) {
        if (backend.code() == 8001)
            return backend.message().empty() ? "Too many searches. Please wait a moment." : backend.message();
        if (backend.code() == 6007) return "Stock service is unavailable right now. Try again.";
        if (backend.statusCode() == 0) return "Network error. Check your connection and try again.";
        return backend.message().empty() ? "Search failed. Try again." : backend.message();
    } catch (...) {
    }
    return "Search failed. Try again.";
}

}  // namespace vd
