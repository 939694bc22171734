/*
 * Lists the values a client sent that were kept differently, each with its path, the sent value
 * and the kept one. Settings are walked member by member, whereas track keys are paired by time,
 * because their positions may differ between the two sides. Both walks end in the same scalar
 * comparison, which forgives rounding and the letter case of "#" texts, and append to one shared
 * array.
 */
#include "services/mcp/tools/mcp_showcase_changes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace vd {
namespace {

// The tolerance is a millionth of the larger magnitude, but never less than 1e-6: around 5000 it
// is 0.005, and 0 still equals 0.0000005.
bool sameNumber(double a, double b) {
    return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

// Case is ignored only for texts that start with "#": "#FFAA00" equals "#ffaa00", but "Dark"
// differs from "dark".
bool sameText(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (!a.starts_with('#') || a.size() != b.size()) return false;
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y)); });
}

bool sameScalar(const Json& sent, const Json& kept) {
    // Compared as doubles, so that 1 and 1.0 agree.
    if (sent.is_number() && kept.is_number()) return sameNumber(sent.get<double>(), kept.get<double>());
    if (sent.is_string() && kept.is_string()) return sameText(sent.get_ref<const std::string&>(), kept.get_ref<const std::string&>());
    return sent == kept;
}

// Members present on both sides are compared; what the decoder left out is the unread list's.
void compare(const Json& sent, const Json& kept, const std::string& path, Json& out) {
    if (sent.is_object() && kept.is_object()) {
        for (const auto& [member, value] : sent.items()) {
            const auto found = kept.find(member);
            if (found != kept.end()) compare(value, *found, path + "." + member, out);
        }
        return;
    }
    if (sent.is_array() && kept.is_array()) {
        // With different lengths an index no longer pairs the same elements, so nothing is
        // reported for the array.
        if (sent.size() != kept.size()) return;
        for (size_t i = 0; i < sent.size(); ++i) compare(sent[i], kept[i], path + "[" + std::to_string(i) + "]", out);
        return;
    }
    // Reached when the two shapes differ or both are scalars. A sent object, array or null is
    // passed over; a sent scalar is reported even against a kept object or array.
    if (sent.is_structured() || sent.is_null()) return;
    if (!sameScalar(sent, kept)) out.push_back(Json{{"path", path}, {"sent", sent}, {"kept", kept}});
}

// A track's kept keys by their time: the decoder keeps whole milliseconds, sorted, no two alike.
std::unordered_map<int64_t, const Json*> keysByTime(const Json& keys) {
    // The pointers lead into keys, so the map may be used only while that JSON lives unchanged.
    std::unordered_map<int64_t, const Json*> byTime;
    byTime.reserve(keys.size());
    for (const Json& key : keys) {
        if (!key.is_object()) continue;
        const auto t = key.find("t");
        if (t != key.end() && t->is_number_integer()) byTime.emplace(t->get<int64_t>(), &key);
    }
    return byTime;
}

// The kept key at a sent time: the one whole millisecond the time can agree with to a millionth.
const Json* keyAt(const std::unordered_map<int64_t, const Json*>& byTime, const Json& time) {
    if (!time.is_number()) return nullptr;
    const double t = time.get<double>();
    // Far beyond any duration: no kept key is there, and the nearest whole number may not fit.
    if (!(std::abs(t) < 1e15)) return nullptr;
    const auto found = byTime.find(std::llround(t));
    if (found == byTime.end()) return nullptr;
    const Json& kept = found->second->at("t");
    // Rounding alone would pair too much: 1500.001 matches the key at 1500 (tolerance 0.0015), but
    // 1500.4 also rounds to 1500 and is refused here.
    return sameNumber(kept.get<double>(), t) ? found->second : nullptr;
}

void compareTracks(const Json& sent, const Json& kept, Json& out) {
    if (!sent.is_object() || !kept.is_object()) return;
    for (const auto& [name, keys] : sent.items()) {
        const auto held = kept.find(name);
        if (!keys.is_array() || held == kept.end() || !held->is_array()) continue;
        // Sent keys at 800 and 200 are kept as 200 and 800, so sent key 0 has to be compared with
        // kept key 1.
        const std::unordered_map<int64_t, const Json*> byTime = keysByTime(*held);
        for (size_t i = 0; i < keys.size(); ++i) {
            const Json& key = keys[i];
            if (!key.is_object() || !key.contains("t")) continue;
            const Json* match = keyAt(byTime, key["t"]);
            if (!match) continue;
            // The index is the key's place in what the client sent, so the client can find it in
            // its own data.
            const std::string path = "tracks." + name + "[" + std::to_string(i) + "]";
            for (const char* member : {"e", "v"}) {
                if (key.contains(member) && match->contains(member))
                    compare(key[member], (*match)[member], path + "." + member, out);
            }
        }
    }
}

}  // namespace

// Gives an empty array when nothing differs, and also when either side is not an object. A section
// is compared only if both sides have it.
Json showcaseChangedValues(const Json& client, const Json& committed) {
    Json changed = Json::array();
    if (!client.is_object() || !committed.is_object()) return changed;
    const auto settings = client.find("settings");
    const auto keptSettings = committed.find("settings");
    if (settings != client.end() && keptSettings != committed.end())
        compare(*settings, *keptSettings, "settings", changed);
    const auto tracks = client.find("tracks");
    const auto keptTracks = committed.find("tracks");
    if (tracks != client.end() && keptTracks != committed.end()) compareTracks(*tracks, *keptTracks, changed);
    return changed;
}

}  // namespace vd
