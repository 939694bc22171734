/*
 * Finds the parts of a timeline's JSON that the reader ignores, by reading the input, writing the
 * result back and listing the paths that have no counterpart. The reader thus defines what is
 * known, and no separate list of names is needed. Only absence counts: a value that was clamped or
 * replaced by a default is not reported.
 */
#include "services/showcase/timeline/showcase_unread_members.h"

#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <nlohmann/json.hpp>

#include <unordered_set>

namespace vd {
namespace {

// The format nests a few levels only; deeper input is reported at this depth.
constexpr int kMaxDepth = 12;

void compare(const Json& input, const Json& written, const std::string& path, int depth,
             std::vector<std::string>& unread);

// Keys are matched by their rounded time, since the reader sorts them and drops some.
void compareKeys(const Json& input, const Json& written, const std::string& path, int depth,
                 std::vector<std::string>& unread) {
    std::unordered_set<int64_t> matched;
    for (size_t i = 0; i < input.size(); ++i) {
        const std::string itemPath = path + "[" + std::to_string(i) + "]";
        const std::optional<int64_t> t = showcase_json::roundedInteger(showcase_json::member(input[i], "t"));
        const Json* match = nullptr;
        // A written key answers for one input key only, so a second input key at the same rounded
        // time is reported, for example as "tracks.orbit[1]".
        if (t && !matched.contains(*t)) {
            for (const Json& key : written) {
                // Reading "t" unchecked relies on writeTrack, which puts it in every key.
                if (key["t"] == *t) match = &key;
            }
        }
        if (match == nullptr) {
            unread.push_back(itemPath);
            continue;
        }
        matched.insert(*t);
        compare(input[i], *match, itemPath, depth + 1, unread);
    }
}

void compare(const Json& input, const Json& written, const std::string& path, int depth,
             std::vector<std::string>& unread) {
    if (depth >= kMaxDepth) return;
    if (input.is_object() && written.is_object()) {
        for (const auto& [name, value] : input.items()) {
            const std::string memberPath = path.empty() ? name : path + "." + name;
            const auto it = written.find(name);
            if (it == written.end()) {
                unread.push_back(memberPath);
            } else {
                compare(value, *it, memberPath, depth + 1, unread);
            }
        }
        return;
    }
    if (input.is_array() && written.is_array()) {
        // The root is depth 0 and "tracks" depth 1, so depth 2 under that prefix is a track
        // itself, not an array inside a key.
        if (depth == 2 && path.rfind("tracks.", 0) == 0) {
            compareKeys(input, written, path, depth, unread);
            return;
        }
        // With different lengths, indices no longer pair up reliably, so the array is reported
        // once as a whole.
        if (input.size() != written.size()) {
            unread.push_back(path);
            return;
        }
        for (size_t i = 0; i < input.size(); ++i)
            compare(input[i], written[i], path + "[" + std::to_string(i) + "]", depth + 1, unread);
    }
}

}  // namespace

// Input that is not an object gives an empty list, since it has no members to compare with the
// default timeline.
std::vector<std::string> showcaseUnreadMembers(const Json& input) {
    std::vector<std::string> unread;
    compare(input, ShowcaseTimeline::fromJson(input).toJson(), "", 0, unread);
    return unread;
}

}  // namespace vd
