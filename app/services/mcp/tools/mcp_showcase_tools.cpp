/*
 * Serves the calls that read, replace and re-template the open icon's Showcase, and holds the
 * checks they share. A replaced timeline is decoded, checked for assets and a camera, given its
 * look, committed, and then answered with what was lost or altered. Losses are found by encoding
 * the decoded timeline again and looking for what the client wrote in the result. Long work on
 * values runs on workers, while the document is read and changed on the awaiting thread. Since
 * each await lets the user edit, the current Showcase is read again before it is compared and
 * committed.
 */
#include "services/mcp/tools/mcp_showcase_tools.h"

#include "core/platform/freed_memory.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "services/mcp/protocol/mcp_tool_result.h"
#include "services/mcp/tools/mcp_screen_warnings.h"
#include "services/mcp/tools/mcp_showcase_changes.h"
#include "services/mcp/tools/mcp_showcase_vocabulary.h"
#include "services/showcase/library/showcase_look.h"
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/library/showcase_template.h"
#include "services/showcase/scene/showcase_stage.h"
#include "services/vireldeck/vireldeck_media_rule.h"

#include <QScopeGuard>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>

namespace vd {
namespace {

// Matched exactly, including case. The test does not look at what the decoder kept, so a mapper
// the decoder learns has to be added here too, or it would be reported as not understood although
// it was used.
const std::vector<std::string> kToneMappers = {"linear", "filmic", "aces", "agx", "pbrNeutral"};
// A track with a name outside this list is reported whole, and its keys are not looked at.
const std::vector<std::string> kTracks = {"orbit", "free", "lens", "device", "icon", "backdrop", "fold", "blur"};
// Settings that may be absent from the encoded timeline although their name is known. The list
// only chooses the wording for a lost key: "settings.finish (not understood)" for a listed name,
// whose value must have been the trouble, and plain "settings.foo" for a name that is not known at
// all.
const std::vector<std::string> kOptionalSettings = {"finish",
                                                    "light",
                                                    "rim",
                                                    "fill",
                                                    "grade",
                                                    "envFill",
                                                    "look",
                                                    "backdropGradient",
                                                    "backdropImage",
                                                    "backdropMode",
                                                    "template",
                                                    "screen",
                                                    "iconPlacement",
                                                    "decoyStyle",
                                                    "decoyIcons",
                                                    "decoyNames",
                                                    "iconImage",
                                                    "outerScreen",
                                                    "foldThroughGlass",
                                                    "blurMode",
                                                    "wallpaperFill",
                                                    "wallpaperImage"};

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Tells whether a field of rim, fill or grade has a value of the right kind. A colour is six hex
// digits with or without "#": "#FFAA00" and "ffaa00" pass, "#FA0" and "red" do not. Whatever is
// neither tone mapper nor colour must be a finite number, and true or "1" is not one. Ranges are
// not judged here.
bool readableField(const std::string& field, const Json& value) {
    if (field == "toneMapper") return value.is_string() && contains(kToneMappers, value.get<std::string>());
    if (field == "color") {
        static const std::regex colour("^#?[0-9A-Fa-f]{6}$");
        return value.is_string() && std::regex_match(value.get<std::string>(), colour);
    }
    return value.is_number() && std::isfinite(value.get<double>());
}

// Returns a reference into the object or to the fallback itself, without copying. The fallback
// must therefore outlive the result, which is why callers pass a static value; a temporary would
// leave the reference dangling. Anything that is not an object counts as having no members.
const Json& memberOr(const Json& object, const std::string& key, const Json& fallback) {
    if (!object.is_object()) return fallback;
    const auto found = object.find(key);
    return found == object.end() ? fallback : *found;
}

// Compares one screen setting, inner or outer, with its encoded form. Members are looked up by
// name only; a member that is still there with another value is not a loss and is left to the
// "changed" list.
void screenUnread(const Json& client, const Json& encoded, const std::string& key, std::vector<std::string>& out) {
    if (!client.is_object()) {
        out.push_back("settings." + key + " (not understood)");
        return;
    }
    if (!encoded.is_object()) {
        // No encoded screen stands for the App icon home screen. A client that spelled out exactly
        // {"mode": "appIcon"} got what it asked for; anything else was lost.
        if (client != Json{{"mode", "appIcon"}}) out.push_back("settings." + key + " (not understood)");
        return;
    }
    for (const auto& [member, value] : client.items()) {
        if (encoded.contains(member)) continue;
        // Writing out a default is not a loss even when the encoded screen omits it: startMs 0,
        // end "loop", or null for another member. So a missing "startMs": 0 is passed over, while
        // a missing "startMs": 500 is reported as settings.screen.startMs.
        const bool leftOutDefault = (member == "startMs" && value.is_number() && value.get<double>() == 0) ||
                                    (member == "end" && value == "loop") ||
                                    (member != "startMs" && member != "end" && value.is_null());
        if (!leftOutDefault) out.push_back("settings." + key + "." + member);
    }
}

// Walks the client's settings and adds an entry for each one that did not survive decoding. The
// branches run from settings with rules of their own to the general test by presence, and the
// order counts: a key handled above never reaches the general test.
void settingsUnread(const Json& client, const Json& encoded, std::vector<std::string>& out) {
    static const Json none;
    for (const auto& [key, value] : client.items()) {
        const Json& mine = memberOr(encoded, key, none);
        if (key == "screen" || key == "outerScreen") {
            screenUnread(value, mine, key, out);
        } else if (key == "iconPlacement") {
            // A placement that is an object is reported member by member, so one bad member does
            // not hide that the others were kept.
            if (!value.is_object()) {
                out.push_back("settings.iconPlacement (not understood)");
                continue;
            }
            for (const auto& [member, ignored] : value.items()) {
                if (!mine.is_object() || !mine.contains(member)) out.push_back("settings.iconPlacement." + member);
            }
        } else if (key == "rim" || key == "fill" || key == "grade") {
            // These three are judged by what the client wrote, not by the encoded copy. A field
            // must be in the list for its kind and have a readable value; the two failures are
            // worded differently, so the client can tell a wrong name from a wrong value.
            if (!value.is_object()) {
                out.push_back("settings." + key + " (not understood)");
                continue;
            }
            const auto& fields = key == "grade" ? showcaseGradeFields() : showcaseSpotLightFields();
            for (const auto& [member, field] : value.items()) {
                if (!contains(fields, member)) {
                    out.push_back("settings." + key + "." + member);
                } else if (!readableField(member, field)) {
                    out.push_back("settings." + key + "." + member + " (not understood)");
                }
            }
        } else if (key == "look" || key == "props") {
            // Both are reported elsewhere: the look by showcaseResolveLook, the props by
            // showcasePropsUnread in prepareTimeline. An entry here could list the same loss
            // twice.
            continue;
        } else if (key == "decoyNames") {
            if (!value.is_object()) {
                // Only the number of names is compared. Five sent and three kept gives "2 of 5
                // dropped"; when the encoded settings hold no names at all, all five count as
                // dropped.
                out.push_back("settings.decoyNames (not understood)");
            } else if (value.size() > (mine.is_object() ? mine.size() : 0)) {
                const size_t kept = mine.is_object() ? mine.size() : 0;
                out.push_back("settings.decoyNames: " + std::to_string(value.size() - kept) + " of " +
                              std::to_string(value.size()) + " dropped (a path not in decoyIcons, or a blank name)");
            }
        } else if (key == "decoyIcons") {
            if (!value.is_array()) {
                // Counted in the same way: ten paths sent and eight kept gives "2 of 10 dropped".
                // An empty list has nothing to lose and is not reported.
                out.push_back("settings.decoyIcons (not understood)");
            } else if (value.size() > (mine.is_array() ? mine.size() : 0)) {
                const size_t kept = mine.is_array() ? mine.size() : 0;
                out.push_back("settings.decoyIcons: " + std::to_string(value.size() - kept) + " of " +
                              std::to_string(value.size()) + " dropped (not a path, or past the first 8)");
            }
        } else if (!mine.is_null() || (encoded.is_object() && encoded.contains(key))) {
            // The setting came back in some form, so it was read. The second half of the test is
            // for a key that is encoded with the value null, which memberOr cannot tell from an
            // absent one.
            continue;
        } else if ((key == "backdropMode" && value == "studio") || (key == "decoyStyle" && value == "colourful") ||
                   (key == "foldThroughGlass" && value == false) || (key == "blurMode" && value == "focus")) {
            // These values are the defaults, and the encoded settings may omit them. Without this
            // branch a client that writes "blurMode": "focus" would be told that it was not
            // understood.
            continue;
        } else if (contains(kOptionalSettings, key)) {
            out.push_back("settings." + key + " (not understood)");
        } else {
            out.push_back("settings." + key);
        }
    }
}

// Compares the tracks at three levels: the track's name, the number of its keys and the member
// names inside them. Values are not compared here.
void tracksUnread(const Json& client, const Json& encoded, std::vector<std::string>& out) {
    static const Json none;
    static const Json noKeys = Json::array();
    for (const auto& [name, value] : client.items()) {
        if (!contains(kTracks, name)) {
            out.push_back("tracks." + name);
            continue;
        }
        const Json& clientKeys = value.is_array() ? value : noKeys;
        const Json& kept = memberOr(encoded, name, none);
        const Json& keptKeys = kept.is_array() ? kept : noKeys;
        // Counts are enough to show that keys were lost, though not which: five sent and three
        // kept gives "2 of 5 keys dropped".
        if (keptKeys.size() < clientKeys.size()) {
            out.push_back("tracks." + name + ": " + std::to_string(clientKeys.size() - keptKeys.size()) + " of " +
                          std::to_string(clientKeys.size()) +
                          " keys dropped (time outside 0..duration, a repeated time, or an unreadable value)");
        }
        if (name == "lens") {
            // Focus points are counted on their own, because a key may stay while its focusPoint
            // is lost, and the key count does not show that. The member test further down misses
            // it as well once a single kept key still has one. Three sent and one held gives "2
            // not understood".
            const auto withFocus = [](const Json& keys) {
                size_t count = 0;
                for (const auto& key : keys) {
                    const Json& v = memberOr(key, "v", none);
                    if (v.is_object() && v.contains("focusPoint")) ++count;
                }
                return count;
            };
            const size_t sent = withFocus(clientKeys);
            const size_t held = withFocus(keptKeys);
            if (held < sent) {
                out.push_back("tracks.lens[].v.focusPoint: " + std::to_string(sent - held) +
                              " not understood (want [x, y, z] metres)");
            }
        }
        // The member names found in any kept key's value. Using the union matters for optional
        // members: one that only some keys carry is known as soon as one kept key has it.
        std::set<std::string> known;
        for (const auto& key : keptKeys) {
            const Json& v = memberOr(key, "v", none);
            if (v.is_object()) {
                for (const auto& [member, ignored] : v.items()) known.insert(member);
            }
        }
        std::set<std::string> listed;
        // Each entry is listed once per track, however many keys repeat it; a misspelled member in
        // a thousand keys gives one line and not a thousand.
        const auto report = [&out, &listed](std::string entry) {
            if (listed.insert(entry).second) out.push_back(std::move(entry));
        };
        for (const auto& key : clientKeys) {
            if (!key.is_object()) continue;
            for (const auto& [member, field] : key.items()) {
                // A key consists of t, e and v; other members are reported beside it, as
                // tracks.orbit[].foo, and members of the value as tracks.orbit[].v.foo.
                if (member != "t" && member != "e" && member != "v") report("tracks." + name + "[]." + member);
            }
            const Json& v = memberOr(key, "v", none);
            // With no kept key to learn from, the set is empty and each member would look unknown.
            // The dropped keys have been reported by count already, so the names are passed over.
            if (v.is_object() && !known.empty()) {
                for (const auto& [member, ignored] : v.items()) {
                    if (!known.count(member)) report("tracks." + name + "[].v." + member);
                }
            }
        }
    }
}

// Work on values alone, on a worker: a timeline of tens of thousands of keys is read, compared
// and written in tens of milliseconds, which the UI thread (it also serves the next request)
// cannot spare. Resumes on the awaiting thread.
template <typename T>
Task<T> offTheUiThread(std::function<T()> job) {
    // The job runs on another thread and must own what it reads. As std::function needs a copyable
    // job, the client's JSON travels in a shared_ptr, and copying the job copies a pointer rather
    // than the whole timeline.
    const Executor onWorker = workerPoolExecutor();
    co_return co_await OffThreadAwaiter<T>(onWorker, std::move(job));
}

// Frees what is left of the client's timeline on a worker and, once this call's answer has been
// written and freed as well (before the event loop turns again), hands back to the system the
// megabytes a long timeline took.
void letGo(std::shared_ptr<const Json> client) {
    // The posted job does nothing; dropping its capture is the point, as that frees the JSON on
    // the worker if it was the last reference. The pointer is null when the timeline has already
    // gone with the answering job, and then only the memory is handed back.
    if (client) WorkerPool::shared().post([client = std::move(client)] {});
    QTimer::singleShot(0, [] { WorkerPool::shared().post(&releaseFreedMemory); });
}

// The refusal of a client's track that holds more keys than any Showcase can use.
std::optional<Json> tooManyKeys(const Json& client) {
    // Looks at sizes only, so it is cheap enough to run before the decoding it guards. Exactly
    // kShowcaseMaxTrackKeys keys still pass. Tracks of another type are let through for the
    // decoder to deal with.
    const auto tracks = client.find("tracks");
    if (tracks == client.end() || !tracks->is_object()) return std::nullopt;
    for (const auto& [name, keys] : tracks->items()) {
        if (!keys.is_array() || keys.size() <= kShowcaseMaxTrackKeys) continue;
        return mcpCodedErrorResult("tracks." + name + " holds " + std::to_string(keys.size()) +
                                       " keys, more than the " + std::to_string(kShowcaseMaxTrackKeys) +
                                       " a track may hold (one a millisecond of the longest video, 30 s)",
                                   "too_many_keys");
    }
    return std::nullopt;
}

// The timeline to commit and what the client sent that it does not hold.
struct PreparedTimeline {
    ShowcaseTimeline resolved;
    std::vector<std::string> unread;
};

// Runs on a worker and touches only the values it was given. The unread keys are measured against
// the timeline as decoded, before a look has filled anything in, and come out in the order keys,
// look, props.
PreparedTimeline prepareTimeline(const Json& client, const ShowcaseTimeline& decoded,
                                 const std::optional<std::string>& currentLook,
                                 const std::optional<ShowcaseAssetCatalog>& catalog) {
    auto [resolved, lookUnread] = showcaseResolveLook(client, decoded, currentLook);
    std::vector<std::string> unread = showcaseUnreadKeys(client, decoded);
    unread.insert(unread.end(), lookUnread.begin(), lookUnread.end());
    if (catalog) {
        // The two at() calls cannot throw, because the caller supplies a catalog only when
        // hasProps has found settings.props in this same client JSON. Passing a catalog in other
        // cases would break that.
        const auto propsUnread = showcasePropsUnread(client.at("settings").at("props"), *catalog);
        unread.insert(unread.end(), propsUnread.begin(), propsUnread.end());
    }
    return {std::move(resolved), std::move(unread)};
}

Json timelineAnswer(const Json& client, const ShowcaseTimeline& resolved, const std::vector<std::string>& unread,
                    const std::vector<std::string>& warnings) {
    Json answer = Json::object();
    answer["applied"] = true;
    answer["durationMs"] = resolved.settings.durationMs;
    if (!unread.empty()) answer["unread"] = unread;
    mcpAddWarnings(answer, warnings);
    Json committed = resolved.toJson();
    // Has to come before the next line, which moves the committed JSON into the answer. As with
    // "unread", the key is left out when there is nothing to tell.
    if (Json changed = showcaseChangedValues(client, committed); !changed.empty()) answer["changed"] = std::move(changed);
    answer["timeline"] = std::move(committed);
    return mcpJsonToolResult(answer);
}

// Decides whether the catalog is loaded for checking the props, and with it whether
// prepareTimeline may look them up. Props that are null count as none.
bool hasProps(const Json& client) {
    const auto settings = client.find("settings");
    if (settings == client.end() || !settings->is_object()) return false;
    const auto props = settings->find("props");
    return props != settings->end() && !props->is_null();
}

// Reading, checking, comparing and answering run on workers; the UI thread only reads the current
// Showcase and records the step.
Task<Json> setTimeline(McpShowcaseSource source, Json arguments) {
    const auto showcase = source ? source() : nullptr;
    if (!showcase || !showcase->isAppIcon()) co_return mcpNotAppIconResult();
    const auto member = arguments.is_object() ? arguments.find("timeline") : arguments.end();
    if (member == arguments.end() || !member->is_object())
        co_return mcpToolResult("timeline must be an object (timeline JSON v1)", true);
    // Moved out of the arguments, so a long timeline is not copied, and made const because jobs on
    // other threads read it through the same pointer.
    auto client = std::make_shared<const Json>(std::move(*member));
    // Covers every way out from here on, refusals and exceptions included. It refers to the local
    // variable client, so it must be declared after it in order to run while that still exists.
    const auto lettingGo = qScopeGuard([&client] { letGo(std::move(client)); });
    const auto settings = client->find("settings");
    // Missing or null settings are allowed and left to the decoder; a list, a string or a number
    // is rejected before any worker is started.
    if (settings != client->end() && !settings->is_object() && !settings->is_null()) {
        throw std::invalid_argument("settings must be an object");
    }
    if (std::optional<Json> refused = tooManyKeys(*client)) co_return *refused;
    Task<ShowcaseTimeline> decoding =
        offTheUiThread<ShowcaseTimeline>([client] { return ShowcaseTimeline::fromJson(*client); });
    ShowcaseTimeline decoded = co_await std::move(decoding);
    // Nothing has been stored up to this point or in the checks that follow, so a refusal leaves
    // the document as it was.
    Task<std::optional<std::string>> checking = showcase->assetProblem(decoded);
    const std::optional<std::string> problem = co_await std::move(checking);
    if (problem) co_return mcpCodedErrorResult(*problem, "unknown_asset");
    // Tested after decoding, so it also catches a timeline whose camera keys were all sent but
    // dropped. One key in either track is enough.
    if (decoded.orbit.empty() && decoded.free.empty()) {
        co_return mcpCodedErrorResult("the timeline has no camera key (tracks.orbit or tracks.free)", "no_camera");
    }
    // Copied before the waiting starts, as the worker must not read the document.
    // showcaseResolveLook needs it to tell a newly chosen look from one that was already set.
    const std::optional<std::string> currentLook = [&showcase]() -> std::optional<std::string> {
        const std::optional<ShowcaseTimeline>& now = showcase->current();
        return now ? now->settings.lookId : std::nullopt;
    }();
    std::optional<ShowcaseAssetCatalog> catalog;
    if (hasProps(*client)) {
        Task<ShowcaseAssetCatalog> loading = showcase->catalog();
        catalog = co_await std::move(loading);
    }
    Task<PreparedTimeline> preparing = offTheUiThread<PreparedTimeline>(
        [client, decoded = std::move(decoded), currentLook, catalog = std::move(catalog)] {
            return prepareTimeline(*client, decoded, currentLook, catalog);
        });
    PreparedTimeline prepared = co_await std::move(preparing);
    // Read again: the user may have edited the Showcase while the worker read the timeline.
    const std::optional<ShowcaseTimeline>& current = showcase->current();
    // A result equal to what the document already holds is not committed, so it adds no undo step,
    // yet the call still answers as applied.
    if (!(current && *current == prepared.resolved) && !showcase->commit(prepared.resolved, "Showcase timeline")) {
        co_return mcpToolResult("the editor is not ready", true);
    }
    // The files the agent put in the media settings are chosen on the user's behalf: a save carries
    // them. They are all in the settings.
    VireldeckMediaRule::choose(Json{{"settings", prepared.resolved.settings.toJson()}});
    // Loaded for every call here, as the earlier catalog exists only for props and has been moved
    // into the worker's job. It stays in a local variable because the device entry handed to the
    // warnings belongs to it.
    Task<ShowcaseAssetCatalog> loading = showcase->catalog();
    const ShowcaseAssetCatalog assets = co_await std::move(loading);
    Task<std::vector<std::string>> looking =
        mcpMissingScreenWarnings(prepared.resolved.settings, assets[prepared.resolved.settings.deviceId]);
    // Gathered after the commit: a missing picture or video file is a warning and does not undo or
    // refuse the change.
    std::vector<std::string> warnings = co_await std::move(looking);
    // The client's timeline goes with the last job, so its keys are freed on the worker.
    Task<Json> answering = offTheUiThread<Json>(
        [client = std::move(client), prepared = std::move(prepared), warnings = std::move(warnings)] {
            return timelineAnswer(*client, prepared.resolved, prepared.unread, warnings);
        });
    co_return co_await std::move(answering);
}

// Works without an open icon too, since the library does not depend on the document; then no entry
// is marked as current.
Task<Json> listTemplates(McpShowcaseSource source) {
    const auto showcase = source ? source() : nullptr;
    std::optional<std::string> currentId;
    if (showcase) {
        if (const auto current = showcase->current()) currentId = current->settings.templateId;
    }
    Json templates = Json::array();
    for (const ShowcaseTemplate& templ : showcaseTemplateLibrary()) {
        Json entry = Json::object();
        entry["id"] = templ.id;
        entry["name"] = templ.name;
        entry["durationMs"] = templ.timeline.settings.durationMs;
        if (templ.deviceId) entry["deviceId"] = *templ.deviceId;
        // An empty currentId equals no template id, so a Showcase made without a template marks
        // nothing.
        if (currentId == templ.id) entry["current"] = true;
        templates.push_back(std::move(entry));
    }
    co_return mcpJsonToolResult(Json{{"templates", std::move(templates)}});
}

Task<Json> getShowcase(McpShowcaseSource source) {
    const auto showcase = source ? source() : nullptr;
    if (!showcase || !showcase->isAppIcon()) co_return mcpNotAppIconResult();
    Task<ShowcaseAssetCatalog> loading = showcase->catalog();
    const ShowcaseAssetCatalog catalog = co_await std::move(loading);
    // Read after the wait: the user may have edited the Showcase meanwhile.
    const auto current = showcase->current();
    Json answer = Json::object();
    // The key is present even without a Showcase, with null as its value. Reading does not create
    // a starter, so this call leaves the project alone.
    answer["timeline"] = current ? current->toJson() : Json(nullptr);
    answer["vocabulary"] = showcaseVocabulary(catalog);
    co_return mcpJsonToolResult(answer);
}

// Builds the new timeline fully in memory, from the current Showcase or a fresh starter, and
// stores only at the end. The length limit concerns appending alone: a video of 30000 ms cannot be
// extended but can still have its motion replaced.
Task<Json> applyTemplate(McpShowcaseSource source, Json arguments) {
    const auto showcase = source ? source() : nullptr;
    if (!showcase || !showcase->isAppIcon()) co_return mcpNotAppIconResult();
    const Json id = arguments.is_object() ? arguments.value("templateId", Json()) : Json();
    const ShowcaseTemplate* templ = id.is_string() ? showcaseTemplateById(id.get<std::string>()) : nullptr;
    if (!templ) {
        // An id that is no string is shown as JSON, so a call without templateId reads: no
        // showcase template "null".
        const std::string given = id.is_string() ? id.get<std::string>() : id.dump();
        co_return mcpCodedErrorResult("no showcase template \"" + given + "\" - list_showcase_templates lists them",
                                      "unknown_template");
    }
    // Only the JSON value true appends. The string "true" or the number 1 replaces the motion, as
    // does leaving it out.
    const bool append = arguments.is_object() && arguments.value("append", Json()) == Json(true);
    Task<ShowcaseAssetCatalog> loading = showcase->catalog();
    const ShowcaseAssetCatalog catalog = co_await std::move(loading);
    std::optional<ShowcaseTimeline> current = showcase->current();
    // Noted before current is filled with the starter, because afterwards nothing shows whether
    // the document had a Showcase of its own.
    const bool seeding = !current;
    if (seeding) {
        Task<ShowcaseTimeline> starting = mcpShowcaseStarter(*showcase, catalog);
        current = co_await std::move(starting);
    }
    // Everything is checked before the starter is stored, so a refused call changes nothing.
    if (append && current->settings.durationMs >= 30000)
        co_return mcpCodedErrorResult("the video is at its longest (30 s)", "too_long");
    const std::string& device = current->settings.deviceId;
    const ShowcaseCatalogEntry* entry = catalog[device];
    // A device that the catalog does not hold has no entry and is treated as having no hinge.
    if (!templ->supportsDevice(device, entry && entry->hinge.has_value())) {
        co_return mcpCodedErrorResult("template \"" + templ->id + "\" is not available for \"" + device + "\"",
                                      "template_device_mismatch");
    }
    const ShowcaseTimeline applied =
        showcaseApplyTemplate(*current, *templ, showcaseRestPose(entry, showcaseFloorYOf(catalog.entries())),
                              showcaseTemplateDeviceScale(catalog.entries(), device), append);
    if (seeding) {
        // The starter goes in first, so the template is then committed on top of a stored
        // Showcase. If the seeding is refused, the template is not committed either.
        if (auto refusal = showcase->seedStarter(*current)) co_return mcpToolResult(*refusal, true);
    }
    // Read afresh, as seeding may just have changed it. If the template gives exactly what is
    // stored, the commit is skipped.
    const auto before = showcase->current();
    if (!(before && *before == applied) && !showcase->commit(applied, append ? "Add template" : "Apply template"))
        co_return mcpToolResult("the editor is not ready", true);
    Task<std::vector<std::string>> looking = mcpMissingScreenWarnings(applied.settings, entry);
    const std::vector<std::string> warnings = co_await std::move(looking);
    Json answer = Json::object();
    answer["applied"] = templ->id;
    answer["append"] = append;
    answer["durationMs"] = applied.settings.durationMs;
    mcpAddWarnings(answer, warnings);
    answer["timeline"] = applied.toJson();
    co_return mcpJsonToolResult(answer);
}

}  // namespace

Json mcpNotAppIconResult() {
    return mcpCodedErrorResult(
        "the active document is not an AppIcon Studio icon - open a project that has one with open_project, or "
        "start one with new_project, first",
        "not_appicon");
}

// Returns the first problem found, in the order device, environment, finish. The device has to
// come first, because the finish is looked up in its entry and a null entry must not get that far.
// Checking the kind as well keeps an environment's id from passing as a device.
std::optional<std::string> showcaseAssetProblem(const ShowcaseTimeline& timeline, const ShowcaseAssetCatalog& catalog) {
    const ShowcaseSettings& settings = timeline.settings;
    const ShowcaseCatalogEntry* device = catalog[settings.deviceId];
    if (!device || device->kind != ShowcaseAssetKind::device)
        return "unknown device \"" + settings.deviceId + "\" - get_showcase lists the devices";
    const std::string& environment = settings.environmentId;
    // True when the id starts with "ph:". Such ids are not looked up in the catalog; only the bare
    // prefix, three characters long, is refused.
    if (environment.rfind("ph:", 0) == 0) {
        // Any other online HDRI is fetched when it is rendered.
        if (environment.size() == 3) return std::string("environment \"ph:\" names no Poly Haven HDRI");
    } else {
        const ShowcaseCatalogEntry* entry = catalog[environment];
        if (!entry || entry->kind != ShowcaseAssetKind::environment)
            return "unknown environment \"" + environment + "\" - get_showcase lists them";
    }
    // No finish is fine and passes. One that is named must belong to this very device, so
    // switching devices can make a finish invalid that was accepted before.
    if (settings.finishId &&
        std::find(device->finishes.begin(), device->finishes.end(), *settings.finishId) == device->finishes.end())
        return "device \"" + settings.deviceId + "\" has no finish \"" + *settings.finishId + "\"";
    return std::nullopt;
}

// A coroutine that takes references: both the document access and the catalog must stay alive
// until the task has finished. The callers here hold them in their own frames and await the task
// at once. It only builds the timeline; storing it through seedStarter is left to the caller.
Task<ShowcaseTimeline> mcpShowcaseStarter(McpShowcaseAccess& showcase, const ShowcaseAssetCatalog& catalog) {
    const std::string device = "phone_island";
    Task<uint32_t> colouring = showcase.iconBackdrop();
    const uint32_t backdrop = co_await std::move(colouring);
    const ShowcasePoseKey rest = showcaseRestPose(catalog[device], showcaseFloorYOf(catalog.entries()));
    co_return showcaseStarterTimeline(backdrop, device, rest, showcaseTemplateDeviceScale(catalog.entries(), device));
}

McpTool mcpGetShowcaseTool(McpShowcaseSource source) {
    McpTool tool;
    tool.name = "get_showcase";
    tool.description =
        "Reads the active AppIcon document's Showcase - the 3D mockup video of its icon - as timeline JSON v1 "
        "(`timeline`, null when none was made yet), plus the vocabulary a timeline may name: devices and their "
        "finishes, environments, aspects, anchors, easings, icon slots, fps, the length limits and each track's "
        "fields. Edit the JSON and send it back with set_showcase_timeline.";
    tool.inputSchema = Json{{"type", "object"}, {"properties", Json::object()}};
    tool.handler = [source](Json) { return getShowcase(source); };
    return tool;
}

McpTool mcpApplyShowcaseTemplateTool(McpShowcaseSource source) {
    McpTool tool;
    tool.name = "apply_showcase_template";
    tool.description =
        "Applies a camera template to the active icon's Showcase, as one undo step - the same as a tile in the "
        "Showcase screen's Templates card. Replaces the motion and the length, or with `append: true` adds the move "
        "after the end (the camera flows on from the last key). The device, finish, look, aspect and backdrop stay. "
        "With no Showcase yet it makes the starter first.";
    Json properties = Json::object();
    properties["templateId"] = Json{{"type", "string"}, {"description", "From list_showcase_templates."}};
    properties["append"] = Json{{"type", "boolean"}, {"description", "Add after the end instead of replacing."}};
    // The schema tells clients that templateId is needed, but applyTemplate checks it again and
    // does not rely on it.
    tool.inputSchema = Json{{"type", "object"}, {"properties", properties}, {"required", Json::array({"templateId"})}};
    tool.handler = [source](Json arguments) { return applyTemplate(source, std::move(arguments)); };
    return tool;
}

McpTool mcpListShowcaseTemplatesTool(McpShowcaseSource source) {
    McpTool tool;
    tool.name = "list_showcase_templates";
    tool.description =
        "Lists the App Icon Showcase's ready-made camera moves (the Templates card in the Showcase screen): id, name, "
        "length. A template is MOTION only - camera, lens, device move, icon animation, length; applying one keeps the "
        "device, finish, look, aspect and backdrop. `current` marks the one the open timeline was made from.";
    tool.inputSchema = Json{{"type", "object"}, {"properties", Json::object()}};
    tool.handler = [source](Json) { return listTemplates(source); };
    return tool;
}

// Encodes the decoded timeline again and reports what the client wrote that is not in it. The
// entries come in the order top level, settings, tracks. Settings or tracks that are not objects
// are skipped, as there are no members to compare.
std::vector<std::string> showcaseUnreadKeys(const Json& client, const ShowcaseTimeline& decoded) {
    std::vector<std::string> out;
    if (!client.is_object()) return out;
    static const Json none;
    const Json encoded = decoded.toJson();
    for (const auto& [key, ignored] : client.items()) {
        if (key != "v" && key != "settings" && key != "tracks") out.push_back(key);
    }
    const Json& settings = memberOr(client, "settings", none);
    if (settings.is_object()) settingsUnread(settings, memberOr(encoded, "settings", none), out);
    const Json& tracks = memberOr(client, "tracks", none);
    if (tracks.is_object()) tracksUnread(tracks, memberOr(encoded, "tracks", none), out);
    return out;
}

// Settles what a look id means for the lighting, and returns the adjusted timeline with any unread
// entry. Without a look id the timeline passes through unchanged. An unknown id is removed and
// reported, while the lighting the client sent stays.
std::pair<ShowcaseTimeline, std::vector<std::string>> showcaseResolveLook(
    const Json& client, const ShowcaseTimeline& decoded, const std::optional<std::string>& currentLook) {
    const auto& lookId = decoded.settings.lookId;
    if (!lookId) return {decoded, {}};
    ShowcaseSettings settings = decoded.settings;
    const ShowcaseLook* look = showcaseLookById(*lookId);
    if (!look) {
        settings.lookId.reset();
        return {decoded.copyWith(settings), {"settings.look (not understood)"}};
    }
    // Only a look that differs from the current one fills anything in. When the client sends back
    // the look already set, the lighting is taken as decoded, so a part it removed on purpose is
    // not put back.
    if (lookId != currentLook) {
        // The look fills in only the lighting the client did not write itself (null counts as written).
        static const Json none;
        const Json& written = memberOr(client, "settings", none);
        const auto wrote = [&written](const char* key) { return written.is_object() && written.contains(key); };
        // The look is applied in full to a copy, and then only the parts the client did not write
        // are taken from it. A client that sends a look and its own "rim" keeps that rim and gets
        // light, fill, grade and envFill from the look.
        const ShowcaseSettings looked = showcaseApplyLook(decoded.settings, *look);
        if (!wrote("light")) settings.light = looked.light;
        if (!wrote("rim")) settings.rimLight = looked.rimLight;
        if (!wrote("fill")) settings.fillLight = looked.fillLight;
        if (!wrote("grade")) settings.grade = looked.grade;
        if (!wrote("envFill")) settings.envFill = looked.envFill;
    }
    // The id stays only while the lighting really is that look's. With a rim of the client's own
    // that departs from the look, the id is cleared and the mixed lighting is kept.
    if (!showcaseMatchesLook(settings, *look)) settings.lookId.reset();
    return {decoded.copyWith(settings), {}};
}

McpTool mcpSetShowcaseTimelineTool(McpShowcaseSource source) {
    McpTool tool;
    tool.name = "set_showcase_timeline";
    tool.description =
        "Replaces the active icon's Showcase with a timeline JSON v1 object, as one undo step - read it with "
        "get_showcase, edit it, send it back. Keyframes are `{t, e, v}` (time in ms, easing, value) per track; "
        "settings carry the length, fps, aspect, device, finish, environment, light (the Key), rim and fill (coloured "
        "spots), grade (tone mapper and colour), envFill, look (a look id - it fills in the lighting you do not write "
        "yourself) and screen (what the device screen shows: no key is the App icon home screen, or {mode: "
        "picture|video, path, startMs?, end?} a local file filling the screen; on a foldable (device phone_duo) it is "
        "the INNER screen and outerScreen, the same shape, is the cover, and the fold track keys the hinge, {angle} 0 "
        "closed .. 180 open flat; foldThroughGlass: true shows the folding screens as a window behind the glass, seen "
        "from the camera, instead of lying on the glass); blurMode is focus (the camera depth of field, the default), "
        "off (no blur) or region (the blur track keys a circle on the FRAME, {cx, cy, radius, feather, strength} as "
        "frame fractions, that stays sharp while the rest blurs); on the App icon screen, iconPlacement {grid?, dock?: "
        "left|right}, decoyStyle and decoyIcons (image paths shown as neighbours) with decoyNames ({path: name} - the "
        "label under each, else its file name), and in Vireldeck iconImage (a local picture shown as the icon "
        "itself). In Vireldeck, props puts decorative 3D objects round the device ({families, count, seed, float?, "
        "colour?, tint?, preset?, assets?, podium?} - get_showcase vocabulary.props lists the pieces, presets and "
        "podiums; a new seed is a new layout; podium stands the device on a plinth). Keys the decoder did not keep "
        "come back in `unread` - a dropped key never fails silently - and values it clamped into range or replaced "
        "come back in `changed` ({path, sent, kept}). A screen picture or video whose file is not there is shown as "
        "the App icon home screen, and `warnings` says so in the words the window shows. An unknown device, "
        "environment or finish is refused. Camera distances are written as they are: changing the device here keeps "
        "a phone's distances on a laptop (the camera ends up inside it) - change the device, then "
        "apply_showcase_template, which fits the move to the device's size.";
    Json properties = Json::object();
    properties["timeline"] = Json{{"type", "object"},
                                  {"description",
                                   "Timeline JSON v1: {\"v\": 1, \"settings\": {...}, \"tracks\": "
                                   "{...}} as get_showcase returns it."}};
    // The schema asks only for an object; its contents are checked by setTimeline, which can say
    // in the answer what was dropped or changed.
    tool.inputSchema = Json{{"type", "object"}, {"properties", properties}, {"required", Json::array({"timeline"})}};
    // The arguments are moved along the whole way, so that setTimeline can take the timeline out
    // of them without copying a long one.
    tool.handler = [source](Json arguments) { return setTimeline(source, std::move(arguments)); };
    return tool;
}

}  // namespace vd
