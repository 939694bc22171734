/*
 * Decodes one JSON row of the catalog into an entry, and derives an entry for a single screen or
 * an environment from a finished one. Members pass through small readers that accept a null
 * pointer and answer with none or a default, so a missing, null or mistyped member needs no
 * separate handling. A row is dropped when its kind or format, a device's scene or a prop's own
 * members do not fit; other bad members cost only themselves.
 */
#include "services/showcase/catalog/showcase_catalog_row.h"

#include "services/showcase/timeline/showcase_json_read.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <regex>

namespace vd {

namespace {

using namespace showcase_json;

// A plain member read where a JSON null counts as missing.
const Json* present(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    // The pointer leads into the JSON document, which has to outlive its use.
    return value != nullptr && !value->is_null() ? value : nullptr;
}

// Accepts null so that it can wrap present() directly, and returns the document's own string
// without copying it.
const std::string* textOf(const Json* value) {
    return value != nullptr && value->is_string() ? value->get_ptr<const std::string*>() : nullptr;
}

// Any JSON number taken as a real (finite by construction of a decoded document).
std::optional<double> number(const Json* value) {
    // Text is not converted: "0.5" in quotes counts as no number, and the caller's default
    // applies.
    if (value == nullptr || !value->is_number()) return std::nullopt;
    return real(value);
}

bool matchesWhole(const std::string& text, const std::regex& pattern) {
    // The whole text has to match, so a valid id with extra characters before or after it is
    // refused.
    return std::regex_match(text, pattern);
}

// The first "#" removed, the rest read as a hexadecimal integer; none when empty or unreadable.
std::optional<uint32_t> hexColour(const std::string& text) {
    std::string rest = text;
    if (const size_t hash = rest.find('#'); hash != std::string::npos) rest.erase(hash, 1);
    if (rest.empty()) return std::nullopt;
    uint64_t value = 0;
    for (const char c : rest) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // Only the low 24 bits count, so higher digits may be shifted out without changing them.
        value = ((value << 4) | static_cast<uint64_t>(digit)) & 0xFFFFFFFFull;
    }
    // The top byte is set to opaque and the lowest six digits remain: "#12C8FF" gives 0xFF12C8FF,
    // and so does "#8012C8FF". Short forms are not expanded, so "#fff" is 0xFF000FFF.
    return 0xFF000000u | static_cast<uint32_t>(value & 0xFFFFFFu);
}

// A surface is an array of colour, roughness, metallic and an optional alpha. A wrong length or an
// unreadable colour refuses it, while an unreadable number only falls back to its default.
std::optional<ShowcaseSurface> surfaceFrom(const Json& value) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return std::nullopt;
    const std::string* colourText = textOf(&value[0]);
    if (colourText == nullptr) return std::nullopt;
    const std::optional<uint32_t> rgb = hexColour(*colourText);
    if (!rgb) return std::nullopt;
    ShowcaseSurface surface;
    surface.roughness = number(&value[1]).value_or(0.5);
    surface.metallic = number(&value[2]).value_or(0.0);
    double alpha = 1;
    if (value.size() == 4) alpha = std::clamp(number(&value[3]).value_or(1.0), 0.0, 1.0);
    // The alpha comes from the fourth item and replaces the opaque byte set by hexColour. An alpha
    // of 0.5 is 127.5, rounded to 128, so the colour starts with 0x80.
    const auto alphaByte = static_cast<uint32_t>(std::lround(alpha * 255.0));
    surface.color = (alphaByte << 24) | (*rgb & 0xFFFFFFu);
    return surface;
}

std::vector<ShowcaseFinish> finishesFrom(const Json* value) {
    std::vector<ShowcaseFinish> finishes;
    if (value == nullptr || !value->is_object()) return finishes;
    for (const auto& [finishId, body] : value->items()) {
        ShowcaseFinish finish{finishId, {}};
        if (body.is_object()) {
            // Surfaces are keyed by node; one that cannot be read is left out and the others stay.
            for (const auto& [node, surfaceJson] : body.items())
                if (std::optional<ShowcaseSurface> surface = surfaceFrom(surfaceJson))
                    finish.surfaces.emplace_back(node, *surface);
        }
        // A finish is kept even when none of its surfaces survives.
        finishes.push_back(std::move(finish));
    }
    return finishes;
}

std::optional<ShowcaseKeyLight> keyLightFrom(const Json* value) {
    if (value == nullptr || !value->is_object()) return std::nullopt;
    const Json* direction = present(*value, "direction");
    // The direction is the one member a key light cannot do without. It needs exactly three items,
    // though an item that is not a number counts as 0. It is stored as given, not normalized.
    if (direction == nullptr || !direction->is_array() || direction->size() != 3) return std::nullopt;
    ShowcaseKeyLight light;
    for (int i = 0; i < 3; ++i) light.direction[i] = number(&(*direction)[static_cast<size_t>(i)]).value_or(0.0);
    light.color = 0xFFFFFFFFu;
    if (const std::string* colour = textOf(present(*value, "color")))
        light.color = hexColour(*colour).value_or(0xFFFFFFFFu);
    light.intensity = number(present(*value, "intensity")).value_or(60000.0);
    light.softness = number(present(*value, "softness")).value_or(6.0);
    return light;
}

std::optional<ShowcaseBounds> boundsFrom(const Json* value) {
    if (value == nullptr || !value->is_object()) return std::nullopt;
    const std::optional<glm::dvec3> min = vector(present(*value, "min"));
    const std::optional<glm::dvec3> max = vector(present(*value, "max"));
    // One corner alone describes no box, so both must be readable.
    if (!min || !max) return std::nullopt;
    return ShowcaseBounds{*min, *max};
}

std::optional<ShowcaseHinge> hingeFrom(const Json* value) {
    if (value == nullptr || !value->is_object()) return std::nullopt;
    const std::optional<glm::dvec3> point = vector(present(*value, "point"));
    const std::optional<glm::dvec3> axis = vector(present(*value, "axis"));
    // The axis is tested before it is normalized, because a zero axis would turn into NaN. The
    // limit applies to the squared length, so axes shorter than 1e-6 are refused.
    if (!point || !axis || glm::dot(*axis, *axis) < 1e-12) return std::nullopt;
    ShowcaseHinge hinge;
    hinge.point = *point;
    hinge.axis = glm::normalize(*axis);
    // The remaining members are optional and stay empty when unreadable, so that a reader can tell
    // "not given" from zero.
    hinge.back = vector(present(*value, "back"));
    hinge.spineRadius = number(present(*value, "spineRadius"));
    hinge.spineInset = number(present(*value, "spineInset"));
    hinge.spineClosedBulge = number(present(*value, "spineClosedBulge"));
    return hinge;
}

std::optional<ShowcaseLaptopLid> lidFrom(const Json* value) {
    if (value == nullptr || !value->is_object()) return std::nullopt;
    const std::optional<glm::dvec3> pivot = vector(present(*value, "pivot"));
    const std::optional<double> rest = number(present(*value, "restAngle"));
    const std::optional<double> max = number(present(*value, "maxAngle"));
    // The angles must satisfy 0 < rest <= max <= 180. Rest 110 with max 130 passes; rest 130 with
    // max 110 refuses the whole rig.
    if (!pivot || !rest || !max || !(*rest > 0 && *rest <= *max && *max <= 180)) return std::nullopt;
    return ShowcaseLaptopLid{*pivot, *rest, *max};
}

std::optional<ShowcaseScreenGeometry> screenFrom(const Json* value) {
    return value == nullptr ? std::nullopt : ShowcaseScreenGeometry::fromJson(*value);
}

ShowcaseLabels labelsFrom(const Json* value) {
    ShowcaseLabels labels;
    if (value == nullptr || !value->is_object()) return labels;
    // A label that is not text is skipped, and the other languages are kept.
    for (const auto& [language, text] : value->items())
        if (text.is_string()) labels[language] = text.get<std::string>();
    return labels;
}

// Looks a text up in a short table of names, with exact case. Text outside the table gives none,
// as does a value that is not text, so the caller decides whether that refuses the row.
template <typename E>
std::optional<E> named(const Json* value, std::initializer_list<std::pair<const char*, E>> names) {
    const std::string* text = textOf(value);
    if (text == nullptr) return std::nullopt;
    for (const auto& [name, member] : names)
        if (*text == name) return member;
    return std::nullopt;
}

}  // namespace

const char* showcaseAssetKindName(ShowcaseAssetKind kind) {
    switch (kind) {
        case ShowcaseAssetKind::device:
            return "device";
        case ShowcaseAssetKind::environment:
            return "environment";
        case ShowcaseAssetKind::backdrop:
            return "backdrop";
        case ShowcaseAssetKind::prop:
            return "prop";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "device";
}

// Compares against showcaseAssetKindName, so the two directions share one set of names. A new kind
// has to be added to this list as well as to the switch, or it is never found.
std::optional<ShowcaseAssetKind> showcaseAssetKindNamed(const std::string& name) {
    for (const ShowcaseAssetKind kind : {ShowcaseAssetKind::device, ShowcaseAssetKind::environment,
                                         ShowcaseAssetKind::backdrop, ShowcaseAssetKind::prop})
        if (name == showcaseAssetKindName(kind)) return kind;
    return std::nullopt;
}

// Checks run before and between the assignments, and a refused row returns none, so a half-filled
// entry never leaves the function.
std::optional<ShowcaseCatalogEntry> showcaseCatalogEntryFromJson(const std::string& id, const Json& value) {
    // Static, so each pattern is compiled on the first call only and not once per row.
    static const std::regex elementPattern("el_[a-f0-9]{16}");
    static const std::regex sourcePattern("[a-z0-9_]+");
    if (!value.is_object()) return std::nullopt;
    const std::string* kindText = textOf(present(value, "kind"));
    const std::optional<ShowcaseAssetKind> kind = kindText ? showcaseAssetKindNamed(*kindText) : std::nullopt;
    if (!kind) return std::nullopt;
    const std::string* format = textOf(present(value, "format"));
    if (format == nullptr || (*format != "glb" && *format != "ktx")) return std::nullopt;

    ShowcaseCatalogEntry entry;
    entry.id = id;
    entry.kind = *kind;
    entry.format = *format;
    entry.finishSurfaces = finishesFrom(present(value, "finishes"));
    // The ids repeat the order of finishSurfaces, so both lists match index by index.
    for (const ShowcaseFinish& finish : entry.finishSurfaces) entry.finishes.push_back(finish.id);
    entry.keyLight = keyLightFrom(present(value, "keyLight"));

    const std::string* scene = textOf(present(value, "scene"));
    // A device may leave the scene out, but a name outside these four refuses it. For other kinds
    // the scene is stored without a check.
    if (*kind == ShowcaseAssetKind::device && scene != nullptr && *scene != "iphone" && *scene != "android" &&
        *scene != "mac" && *scene != "duo")
        return std::nullopt;
    // A prop needs a known family, a known resting place and the "glb" format. Other kinds skip
    // this block, so a "family" or "restsOn" in their rows is ignored.
    if (*kind == ShowcaseAssetKind::prop) {
        entry.family = named<ShowcasePropFamily>(present(value, "family"), {{"shapes", ShowcasePropFamily::shapes},
                                                                            {"rocks", ShowcasePropFamily::rocks},
                                                                            {"podiums", ShowcasePropFamily::podiums},
                                                                            {"nature", ShowcasePropFamily::nature}});
        const std::optional<ShowcasePropRest> rest = named<ShowcasePropRest>(
            present(value, "restsOn"), {{"floor", ShowcasePropRest::floor}, {"any", ShowcasePropRest::any}});
        if (!entry.family || !rest || *format != "glb") return std::nullopt;
        entry.restsOn = *rest;
    }

    const std::string* label = textOf(present(value, "label"));
    // The id serves as the label when none is given. Further down, an element id or source that
    // does not match its pattern is left empty and the row is kept.
    entry.label = label != nullptr ? *label : id;
    if (const std::string* element = textOf(present(value, "elementId"));
        element && matchesWhole(*element, elementPattern))
        entry.elementId = *element;
    if (scene != nullptr) entry.scene = *scene;
    // Each number has its own default, so a row without lighting values still gives a usable
    // entry; a gain of 1 leaves the backdrop as it is.
    entry.intensity = number(present(value, "intensity")).value_or(30000.0);
    entry.rotation = number(present(value, "rotation")).value_or(0.0);
    entry.backdropGain = number(present(value, "backdropGain")).value_or(1.0);
    entry.screen = screenFrom(present(value, "screen"));
    entry.bounds = boundsFrom(present(value, "bounds"));
    entry.innerScreen = screenFrom(present(value, "innerScreen"));
    entry.hinge = hingeFrom(present(value, "hinge"));
    entry.lidRig = lidFrom(present(value, "lidRig"));
    if (const std::string* source = textOf(present(value, "source")); source && matchesWhole(*source, sourcePattern))
        entry.source = *source;
    entry.labels = labelsFrom(present(value, "labels"));
    // Labels are stored under whatever finish id the row names, without checking that the finish
    // exists.
    if (const Json* finishLabels = present(value, "finishLabels"); finishLabels && finishLabels->is_object())
        for (const auto& [finishId, labels] : finishLabels->items()) entry.finishLabels[finishId] = labelsFrom(&labels);
    return entry;
}

// Reduces an entry with a hinge and an inner screen to one with a single screen. The outer view
// takes the scene "duo_outer" and keeps the main screen; the inner view keeps the scene and takes
// the inner screen. Any other entry comes back as it is.
ShowcaseCatalogEntry showcaseEntryForScreen(const ShowcaseCatalogEntry& entry, bool outer) {
    if (!entry.hinge || !entry.innerScreen) return entry;
    ShowcaseCatalogEntry seen = entry;
    seen.scene = outer ? std::optional<std::string>("duo_outer") : entry.scene;
    seen.screen = outer ? entry.screen : entry.innerScreen;
    // Clearing the hinge and inner screen makes the result an ordinary entry, so passing it
    // through this function again changes nothing.
    seen.innerScreen.reset();
    seen.hinge.reset();
    seen.lidRig.reset();
    seen.family.reset();
    seen.restsOn = ShowcasePropRest::any;
    return seen;
}

// The image bytes are taken by value and moved on, so a caller that moves them in avoids a copy.
// The light settings are copied from the entry.
ShowcaseEnvironment showcaseEnvironmentWith(const ShowcaseCatalogEntry& entry, QByteArray iblBytes) {
    return ShowcaseEnvironment{entry.id,       std::move(iblBytes), entry.intensity,
                               entry.rotation, entry.backdropGain,  entry.keyLight};
}

}  // namespace vd
