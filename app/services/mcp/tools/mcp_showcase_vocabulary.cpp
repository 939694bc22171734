/*
 * Builds the JSON description of the values a Showcase timeline may name, and checks a client's
 * props value against the same field names and limits. The top-level vocabulary joins fixed lists,
 * enum names, catalog entries, looks and templates, and nests the props vocabulary inside it. Some
 * field lists are obtained by encoding a sample value and reading back its member names; these and
 * the fixed lists are built once, on first use, and shared by later calls. The props check walks
 * the client's object member by member and collects one message per problem instead of stopping at
 * the first. Nothing here changes the catalog or the client's JSON.
 */
#include "services/mcp/tools/mcp_showcase_vocabulary.h"

#include "framework/values/json_number.h"
#include "services/showcase/library/showcase_look.h"
#include "services/showcase/library/showcase_template.h"
#include "services/showcase/scene/showcase_prop_layout.h"
#include "services/showcase/timeline/showcase_anchor.h"
#include "services/showcase/timeline/showcase_props.h"
#include "services/showcase/timeline/showcase_setting_kinds.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// Published as maxCount and also used as the upper bound in showcasePropsUnread, so the advertised
// limit and the reported one stay equal.
constexpr int kMaxProps = 12;

// Anything but an object gives an empty list. The names are copied, so the result may outlive the
// JSON it was read from, which matters for callers that pass a temporary.
std::vector<std::string> memberNames(const Json& object) {
    std::vector<std::string> names;
    if (object.is_object())
        for (const auto& [name, ignored] : object.items()) names.push_back(name);
    return names;
}

// Reads the names from the enum's own table, in table order, so a name added there shows up in the
// vocabulary without an edit here.
template <typename Enum>
Json enumNames() {
    Json names = Json::array();
    for (const auto& name : ShowcaseEnumNames<Enum>::names) names.push_back(std::string(name));
    return names;
}

// A null entry, which is how a failed catalog lookup arrives here, counts as no prop. Without a
// family any entry of the prop kind passes; with one, an entry that has no family fails.
bool isPropFamily(const ShowcaseCatalogEntry* entry, std::optional<ShowcasePropFamily> family = std::nullopt) {
    if (!entry || entry->kind != ShowcaseAssetKind::prop) return false;
    return !family || entry->family == family;
}

// Strings come back without JSON quotes because the callers put their own around the result; other
// values are dumped, so the number 7 becomes 7 and an empty array becomes [].
std::string text(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

const std::vector<std::string>& showcaseSpotLightFields() {
    // This list is written by hand, as is the grade one below, so neither follows a change
    // elsewhere by itself.
    static const std::vector<std::string> fields = {"yaw", "elevation", "distance", "intensity", "cone", "color"};
    return fields;
}

const std::vector<std::string>& showcaseGradeFields() {
    static const std::vector<std::string> fields = {"toneMapper", "exposure", "contrast",   "saturation", "temperature",
                                                    "tint",       "shadows",  "highlights", "vignette"};
    return fields;
}

const std::vector<std::string>& showcasePropFields() {
    // Taken from the codec so that the list always follows what it writes.
    static const std::vector<std::string> fields = [] {
        // Only the member names of this sample matter; the ids and tints are placeholders that are
        // never looked up. A new optional member has to be set here as well: if the codec leaves
        // it out when unset, its name would be missing from the list and showcasePropsUnread would
        // report it as unknown.
        ShowcaseProps props;
        props.families = {ShowcasePropFamily::shapes};
        props.assetIds = {"prop"};
        props.floating = true;
        props.colour = ShowcasePropColour::single;
        props.tint = 0xFF000000u;
        props.presetId = "preset";
        props.podium = "podium";
        props.podiumFinish = "finish";
        props.podiumTint = 0xFF000000u;
        return memberNames(props.toJson());
    }();
    return fields;
}

const Json& showcaseTrackFields() {
    static const Json fields = [] {
        const std::vector<std::string> tracks = {"orbit", "free", "lens", "device", "icon", "backdrop", "fold", "blur"};
        Json keys = Json::object();
        for (const auto& track : tracks) {
            // The lens key carries a focusPoint so that this member has a value to survive
            // decoding; the other tracks start from an empty object and rely on what the codec
            // writes for it.
            Json value = track == "lens" ? Json{{"focusPoint", Json::array({0, 0, 0})}} : Json::object();
            keys[track] = Json::array({Json{{"t", 0}, {"v", value}}});
        }
        // Decoding and encoding again turns the sparse keys into the form the codec writes, and
        // the member names are read from that form.
        const Json encoded = ShowcaseTimeline::fromJson(Json{{"v", 1}, {"tracks", keys}}).toJson();
        // The conditional yields a temporary copy, which the const reference keeps alive until the
        // lambda returns.
        const Json& written = encoded.contains("tracks") ? encoded["tracks"] : Json::object();
        Json out = Json::object();
        for (const auto& track : tracks) {
            // Backdrop gets a fixed name and does not consult the encoded result.
            if (track == "backdrop") {
                out[track] = Json::array({"color"});
                continue;
            }
            const auto found = written.find(track);
            Json names = Json::array();
            // A track that the encoded timeline lacks, or holds with no keys, is still listed,
            // with an empty array of names.
            if (found != written.end() && found->is_array() && !found->empty())
                for (const auto& name : memberNames(found->front().value("v", Json::object()))) names.push_back(name);
            out[track] = names;
        }
        return out;
    }();
    return fields;
}

Json showcasePropsVocabulary(const ShowcaseAssetCatalog& catalog) {
    Json out = Json::object();
    out["fields"] = showcasePropFields();
    out["families"] = enumNames<ShowcasePropFamily>();
    out["colours"] = enumNames<ShowcasePropColour>();
    out["maxCount"] = kMaxProps;
    Json presets = Json::array();
    for (const ShowcasePropPreset& preset : showcasePropPresets()) {
        Json props = preset.props.toJson();
        // Presets are published without their seed. The erase works on the fresh JSON, so the
        // preset itself keeps it.
        props.erase("seed");
        presets.push_back(Json{{"id", preset.id}, {"label", preset.label}, {"props", props}});
    }
    out["presets"] = presets;
    std::vector<ShowcaseCatalogEntry> pieces = catalog.ofKind(ShowcaseAssetKind::prop);
    // Sorting by id makes the listing independent of catalog order; pieces with equal ids would
    // keep their relative order.
    std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    Json listed = Json::array();
    Json podiums = Json::array();
    for (const auto& piece : pieces) {
        Json entry = Json::object();
        entry["id"] = piece.id;
        entry["label"] = piece.label;
        entry["family"] = piece.family ? Json(std::string(showcaseEnumName(*piece.family))) : Json(nullptr);
        // Every value other than floor is published as "any".
        entry["restsOn"] = piece.restsOn == ShowcasePropRest::floor ? "floor" : "any";
        entry["finishes"] = piece.finishes;
        // The entry is moved from here, so the podium line below takes the id from piece. A podium
        // therefore appears in both lists: in full under pieces and by id under podiums.
        listed.push_back(std::move(entry));
        if (piece.family == ShowcasePropFamily::podiums) podiums.push_back(piece.id);
    }
    out["pieces"] = listed;
    out["podiums"] = podiums;
    return out;
}

Json showcaseVocabulary(const ShowcaseAssetCatalog& catalog) {
    Json out = Json::object();
    Json devices = Json::array();
    for (const auto& device : catalog.ofKind(ShowcaseAssetKind::device)) {
        // The laptop entry is left out of this listing only; the catalog still holds it.
        if (device.id == "laptop") continue;
        devices.push_back(Json{{"id", device.id}, {"label", device.label}, {"finishes", device.finishes}});
    }
    out["devices"] = devices;
    Json environments = Json::array();
    for (const auto& environment : catalog.ofKind(ShowcaseAssetKind::environment))
        environments.push_back(Json{{"id", environment.id}, {"label", environment.label}});
    out["environments"] = environments;
    // A sentence instead of a list, since these ids do not come from the catalog.
    out["polyHavenEnvironments"] =
        "any Poly Haven HDRI as \"ph:<assetId>\" (e.g. \"ph:studio_small_09\"), downloaded and baked on first render";
    out["aspects"] = Json::array({"9:16", "4:5", "1:1", "16:9"});
    out["cameraModes"] = enumNames<ShowcaseCameraMode>();
    out["backdropModes"] = enumNames<ShowcaseBackdropMode>();
    out["blurModes"] = enumNames<ShowcaseBlurMode>();
    out["screenModes"] = Json::array({"appIcon", "picture", "video"});
    out["clipEnds"] = enumNames<ShowcaseClipEnd>();
    out["sides"] = enumNames<ShowcaseSide>();
    out["decoyStyles"] = enumNames<ShowcaseDecoyStyle>();
    out["maxDecoyIcons"] = 8;
    // As the orbit track writes them: a write keeps these and no other spelling.
    Json anchors = Json::array();
    for (const ShowcaseAnchor anchor : {ShowcaseAnchor::iconDock, ShowcaseAnchor::iconGrid,
                                        ShowcaseAnchor::deviceCenter, ShowcaseAnchor::deviceScreen})
        anchors.push_back(std::string(showcaseAnchorId(anchor)));
    out["anchors"] = anchors;
    out["easings"] =
        Json::array({"linear", "ease", "easeIn", "easeOut", "easeInOut", "hold", "{\"bezier\": [x1, y1, x2, y2]}"});
    out["iconSlots"] = Json::array({"grid", "dock"});
    Json looks = Json::array();
    for (const ShowcaseLook& look : showcaseLooks()) looks.push_back(look.id);
    out["looks"] = looks;
    out["lookSetting"] =
        "settings.look: one of looks; it fills in the light, rim, fill, grade and envFill the timeline does not "
        "write itself";
    out["toneMappers"] = enumNames<ShowcaseToneMapper>();
    out["spotLightFields"] = showcaseSpotLightFields();
    out["gradeFields"] = showcaseGradeFields();
    // Integral bounds are written as integers, the others as reals.
    Json ranges = Json::object();
    // Each pair is lowest value, then highest. The keys are the grade fields except toneMapper,
    // which is chosen by name, plus envFill, which is not a grade field.
    ranges["exposure"] = Json::array({-1.5, 1.5});
    ranges["contrast"] = Json::array({0.6, 1.4});
    ranges["saturation"] = Json::array({0.3, 1.5});
    ranges["temperature"] = Json::array({-1, 1});
    ranges["tint"] = Json::array({-1, 1});
    ranges["shadows"] = Json::array({-0.5, 0.5});
    ranges["highlights"] = Json::array({-0.5, 0.5});
    ranges["vignette"] = Json::array({0, 1});
    ranges["envFill"] = Json::array({0, 1});
    out["gradeRanges"] = ranges;
    out["fps"] = Json::array({30, 60});
    out["durationMs"] = Json{{"min", 1000}, {"max", 30000}};
    out["props"] = showcasePropsVocabulary(catalog);
    Json templates = Json::array();
    for (const ShowcaseTemplate& templ : showcaseTemplateLibrary()) templates.push_back(templ.id);
    out["templates"] = templates;
    out["trackFields"] = showcaseTrackFields();
    out["units"] =
        "times in ms; distances and positions in metres; angles in degrees; focal in mm (24 mm sensor height); "
        "colours \"#RRGGBB\"; pan as a fraction of the half-frame; lens focusPoint [x, y, z] metres in the device's "
        "own space (it rides the device; leave it out to focus on the subject, focusOffset nudges either along the "
        "view)";
    return out;
}

std::vector<std::string> showcasePropsUnread(const Json& props, const ShowcaseAssetCatalog& catalog) {
    // A value that is no object, null included, gives this single message, and the member checks
    // below can then rely on having an object.
    if (!props.is_object()) return {"settings.props (not understood)"};
    std::vector<std::string> out;
    const auto& fields = showcasePropFields();
    for (const auto& [member, ignored] : props.items())
        if (std::find(fields.begin(), fields.end(), member) == fields.end()) out.push_back("settings.props." + member);
    // An absent member reads as null, just like one written as null. Where that difference
    // matters, the code asks props.contains instead.
    const auto member = [&props](const char* key) {
        const auto found = props.find(key);
        return found == props.end() ? Json() : *found;
    };
    const Json families = member("families");
    if (families.is_array()) {
        for (const auto& family : families) {
            // The string test comes first because get would throw on another type. An entry of 7
            // is reported as "7" is not a family, and the remaining entries are still checked.
            if (!family.is_string() || !showcaseEnumFromName<ShowcasePropFamily>(family.get<std::string>()))
                out.push_back("settings.props.families: \"" + text(family) + "\" is not a family");
        }
    } else if (props.contains("families")) {
        out.push_back("settings.props.families (not understood)");
    }
    const Json colour = member("colour");
    // Comparing JSON with a string literal is false for other types, so a number is reported here
    // too.
    if (!colour.is_null() && colour != "mixed" && colour != "single")
        out.push_back("settings.props.colour: \"" + text(colour) + "\" is not a colour mode");
    const Json assets = member("assets");
    if (assets.is_array()) {
        for (const auto& asset : assets) {
            // A non-string asset is turned into a null entry, so it takes the same path as an
            // unknown id. No family is asked for, so any piece will do.
            if (!isPropFamily(asset.is_string() ? catalog[asset.get<std::string>()] : nullptr))
                out.push_back("settings.props.assets: \"" + text(asset) + "\" is not a piece");
        }
    }
    const Json podium = member("podium");
    // Kept outside the podium check because the finish check below needs the same entry.
    const ShowcaseCatalogEntry* podiumEntry = podium.is_string() ? catalog[podium.get<std::string>()] : nullptr;
    if (!podium.is_null() && !isPropFamily(podiumEntry, ShowcasePropFamily::podiums))
        out.push_back("settings.props.podium: \"" + text(podium) + "\" is not a podium");
    const Json finish = member("podiumFinish");
    if (!finish.is_null()) {
        // A finish is judged against the named podium entry, so without a podium that the catalog
        // knows, any finish is reported.
        const bool known = podiumEntry && finish.is_string() &&
                           std::find(podiumEntry->finishes.begin(), podiumEntry->finishes.end(),
                                     finish.get<std::string>()) != podiumEntry->finishes.end();
        if (!known)
            out.push_back("settings.props.podiumFinish: \"" + text(finish) + "\" is not a finish of the podium");
    }
    // Tints are integers in the props JSON, so a "#RRGGBB" string is reported, as is an explicit
    // null.
    if (props.contains("podiumTint") && !member("podiumTint").is_number_integer())
        out.push_back("settings.props.podiumTint (not understood)");
    const Json count = member("count");
    if (count.is_number()) {
        const double value = count.get<double>();
        // Both ends are allowed: 0 and 12 pass, while 15 gives "settings.props.count: 15 held to
        // 0..12".
        if (value < 0 || value > kMaxProps)
            out.push_back("settings.props.count: " + count.dump() + " held to 0.." + std::to_string(kMaxProps));
    }
    return out;
}

}  // namespace vd
