#include "services/templates/studio_template.h"

#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

namespace vd {
namespace {

template <typename E, size_t N>
std::string_view nameOf(E value, const std::array<std::string_view, N>& names) {
    return names.at(static_cast<size_t>(value));
}

std::string_view nameOf(TemplateImageKind v) { return nameOf(v, std::array<std::string_view, 3>{"asset", "remote", "bundled"}); }
std::string_view nameOf(TemplateMediaLayer v) {
    return nameOf(v, std::array<std::string_view, 3>{"background", "midground", "foreground"});
}
std::string_view nameOf(StudioTokenRole v) {
    return nameOf(v, std::array<std::string_view, 7>{"background", "surface", "accent", "ink", "annotationSurface",
                                                     "annotationInk", "annotationBorder"});
}
std::string_view nameOf(StudioBackgroundStyle v) {
    return nameOf(v, std::array<std::string_view, 4>{"solid", "gradient", "mesh", "photo"});
}
std::string_view nameOf(FrameArchetype v) {
    return nameOf(v, std::array<std::string_view, 4>{"hero", "feature", "detail", "closing"});
}
std::string_view nameOf(BackdropTone v) { return nameOf(v, std::array<std::string_view, 3>{"light", "dark", "accent"}); }
std::string_view nameOf(TemplateTextAlign v) { return nameOf(v, std::array<std::string_view, 3>{"left", "center", "right"}); }
std::string_view nameOf(ArtworkKind v) {
    return nameOf(v, std::array<std::string_view, 5>{"blob", "wave", "glow", "dots", "ripples"});
}
std::string_view nameOf(ArtworkPalette v) {
    return nameOf(v, std::array<std::string_view, 4>{"accent", "surface", "ink", "tokens"});
}
std::string_view nameOf(TemplatePhotoFit v) { return nameOf(v, std::array<std::string_view, 3>{"cover", "contain", "fill"}); }
std::string_view nameOf(DecorShape v) {
    return nameOf(v, std::array<std::string_view, 5>{"circle", "roundedRect", "ring", "line", "star"});
}
std::string_view nameOf(AnnotationShape v) {
    return nameOf(v, std::array<std::string_view, 4>{"bubble", "pill", "card", "arrow"});
}
std::string_view nameOf(FreeLayerFit v) { return nameOf(v, std::array<std::string_view, 3>{"contain", "cover", "stretch"}); }

Json rectToJson(const QRectF& rect) {
    return Json::array({jsonDouble(rect.x()), jsonDouble(rect.y()), jsonDouble(rect.width()), jsonDouble(rect.height())});
}

// The number written with five fixed decimals and read back.
double round5(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.5f", value);
    return std::strtod(text, nullptr);
}

template <typename T>
Json listOf(const std::vector<T>& items) {
    Json list = Json::array();
    for (const T& item : items) list.push_back(item.toJson());
    return list;
}

}  // namespace

Json alignmentSpecToJson(QPointF alignment) {
    return Json::array({jsonDouble(alignment.x()), jsonDouble(alignment.y())});
}

Json studioRoleMapToJson(const std::map<std::string, StudioTokenRole>& roles) {
    Json json = Json::object();
    for (const auto& [key, role] : roles) json[key] = nameOf(role);
    return json;
}

Json TemplateImageRef::toJson() const {
    Json json = Json::object();
    json["kind"] = nameOf(kind);
    json["location"] = location;
    if (sha256) json["sha256"] = *sha256;
    if (bytes) json["bytes"] = *bytes;
    return json;
}

Json ArtworkSpec::toJson() const {
    Json json = Json::object();
    json["kind"] = nameOf(kind);
    json["rect"] = rectToJson(rect);
    json["palette"] = nameOf(palette);
    json["layer"] = nameOf(layer);
    json["anchor"] = alignmentSpecToJson(anchor);
    json["opacity"] = jsonDouble(opacity);
    json["rotation"] = jsonDouble(rotation);
    json["seed"] = seed;
    return json;
}

Json PhotoSpec::toJson() const {
    Json json = Json::object();
    json["image"] = image.toJson();
    json["rect"] = rectToJson(rect);
    json["fit"] = nameOf(fit);
    json["layer"] = nameOf(layer);
    json["opacity"] = jsonDouble(opacity);
    json["rotation"] = jsonDouble(rotation);
    return json;
}

Json PhotoDeviceSpec::toJson() const {
    Json json = Json::object();
    json["image"] = image.toJson();
    json["screenRect"] = rectToJson(screenRect);
    if (screenQuad) json["screenQuad"] = screenQuad->toList();
    if (sourceElementId) json["sourceElementId"] = *sourceElementId;
    return json;
}

Json DecorSpec::toJson() const {
    Json json = Json::object();
    json["shape"] = nameOf(shape);
    json["rect"] = rectToJson(rect);
    json["role"] = nameOf(role);
    json["opacity"] = jsonDouble(opacity);
    json["rotation"] = jsonDouble(rotation);
    return json;
}

Json HeadlineAccentSpec::toJson() const {
    return Json{{"first", first}, {"last", last}};
}

Json DeviceSlotSpec::toJson() const {
    Json json = Json::object();
    json["region"] = rectToJson(region);
    json["scale"] = jsonDouble(scale);
    if (rotation != 0) json["rotation"] = jsonDouble(rotation);
    json["alignment"] = alignmentSpecToJson(alignment);
    if (pose3dId) json["pose3dId"] = *pose3dId;
    if (photoDevice) json["photoDevice"] = photoDevice->toJson();
    if (mockupId) json["mockupId"] = *mockupId;
    return json;
}

Json AnnotationSpec::toJson() const {
    const AnnotationSpec defaults;
    Json json = Json::object();
    json["shape"] = nameOf(shape);
    json["rect"] = rectToJson(rect);
    if (label) json["label"] = *label;
    if (surface != defaults.surface) json["surface"] = nameOf(surface);
    if (ink != defaults.ink) json["ink"] = nameOf(ink);
    if (borderRole != defaults.borderRole) json["borderRole"] = nameOf(borderRole);
    if (labelSize != defaults.labelSize) json["labelSize"] = jsonDouble(labelSize);
    if (labelWeight != defaults.labelWeight) json["labelWeight"] = labelWeight;
    if (border != defaults.border) json["border"] = jsonDouble(border);
    if (shadow != defaults.shadow) json["shadow"] = jsonDouble(shadow);
    if (corner != defaults.corner) json["corner"] = jsonDouble(corner);
    if (rotation != defaults.rotation) json["rotation"] = jsonDouble(rotation);
    if (opacity != defaults.opacity) json["opacity"] = jsonDouble(opacity);
    if (band != defaults.band) json["band"] = nameOf(band);
    if (tail.x() != defaults.tail.x() || tail.y() != defaults.tail.y()) json["tail"] = alignmentSpecToJson(tail);
    if (image) json["image"] = image->toJson();
    return json;
}

Json FreeLayerSpec::toJson() const {
    Json json = Json::object();
    json["layer"] = layer;
    const double left = round5(rect.left());
    const double top = round5(rect.top());
    json["rect"] = Json::array({jsonDouble(left), jsonDouble(top), jsonDouble(round5(rect.right() - rect.left())),
                                jsonDouble(round5(rect.bottom() - rect.top()))});
    json["aspect"] = jsonDouble(round5(aspect));
    if (rotation != 0) json["rotation"] = jsonDouble(round5(rotation));
    json["anchor"] = Json::array({jsonDouble(round5(anchor.x())), jsonDouble(round5(anchor.y()))});
    json["fit"] = nameOf(fit);
    json["band"] = nameOf(band);
    if (media) json["media"] = media->toJson();
    return json;
}

Json FrameSpec::toJson() const {
    Json json = Json::object();
    json["archetype"] = nameOf(archetype);
    json["headline"] = headline;
    if (subhead) json["subhead"] = *subhead;
    if (kicker) json["kicker"] = *kicker;
    json["ratingBadge"] = ratingBadge;
    json["backdropTone"] = nameOf(backdropTone);
    if (background) json["background"] = *background;
    json["artwork"] = listOf(artwork);
    json["photos"] = listOf(photos);
    if (photoDevice) json["photoDevice"] = photoDevice->toJson();
    json["deviceScale"] = jsonDouble(deviceScale);
    json["deviceRotation"] = jsonDouble(deviceRotation);
    json["deviceAlignment"] = alignmentSpecToJson(deviceAlignment);
    if (deviceRegion) json["deviceRegion"] = rectToJson(*deviceRegion);
    if (!showText) json["showText"] = false;
    if (showDevice) json["showDevice"] = *showDevice;
    if (textRegion) json["textRegion"] = rectToJson(*textRegion);
    if (subheadRegion) json["subheadRegion"] = rectToJson(*subheadRegion);
    if (headlineAccent) json["headlineAccent"] = headlineAccent->toJson();
    json["textAlign"] = nameOf(textAlign);
    if (headlineScale) json["headlineScale"] = jsonDouble(*headlineScale);
    if (subheadScale) json["subheadScale"] = jsonDouble(*subheadScale);
    if (kickerScale) json["kickerScale"] = jsonDouble(*kickerScale);
    if (pose3dId) json["pose3dId"] = *pose3dId;
    json["decor"] = listOf(decor);
    if (!free.empty()) json["free"] = listOf(free);
    if (!annotations.empty()) json["annotations"] = listOf(annotations);
    if (!extraDevices.empty()) json["extraDevices"] = listOf(extraDevices);
    json["bleedsIntoNext"] = bleedsIntoNext;
    return json;
}

Json StudioTemplate::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["tagline"] = tagline;
    json["tokens"] = tokens.toJson();
    json["backgroundStyle"] = nameOf(backgroundStyle);
    if (outlineDevicePlaceholders) json["outlineDevicePlaceholders"] = true;
    json["frames"] = listOf(frames);
    if (previewImage) json["previewImage"] = previewImage->toJson();
    // Trailing empty positions are left out; those before the last picture stay as null.
    size_t used = sampleScreens.size();
    while (used > 0 && !sampleScreens[used - 1]) --used;
    if (used > 0) {
        Json samples = Json::array();
        for (size_t i = 0; i < used; ++i) samples.push_back(sampleScreens[i] ? sampleScreens[i]->toJson() : Json());
        json["sampleScreens"] = std::move(samples);
    }
    if (previewDevice) json["previewDevice"] = *previewDevice;
    if (!variants.empty()) {
        Json list = Json::array();
        for (const TemplateTokens& variant : variants) list.push_back(variant.toJson());
        json["variants"] = std::move(list);
    }
    if (category) json["category"] = *category;
    return json;
}

namespace {

// No templates ship and none are fetched: each source is empty.
const std::vector<StudioTemplate>& cloudTemplates() {
    static const std::vector<StudioTemplate> none;
    return none;
}
const std::vector<StudioTemplate>& communityTemplates() {
    static const std::vector<StudioTemplate> none;
    return none;
}
const std::vector<StudioTemplate>& sessionTemplates() {
    static const std::vector<StudioTemplate> none;
    return none;
}
const std::vector<StudioTemplate>& localTemplates() {
    static const std::vector<StudioTemplate> none;
    return none;
}

}  // namespace

const std::vector<StudioTemplate>& StudioTemplateCatalog::all() {
    static const std::vector<StudioTemplate> merged = [] {
        std::set<std::string> community;
        for (const StudioTemplate& t : communityTemplates()) community.insert(t.id);
        std::vector<StudioTemplate> out = cloudTemplates();
        out.insert(out.end(), communityTemplates().begin(), communityTemplates().end());
        for (const StudioTemplate& t : sessionTemplates())
            if (!community.contains(t.id)) out.push_back(t);
        out.insert(out.end(), localTemplates().begin(), localTemplates().end());
        return out;
    }();
    return merged;
}

const StudioTemplate* StudioTemplateCatalog::byId(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    for (const StudioTemplate& t : all())
        if (t.id == *id) return &t;
    return nullptr;
}

bool StudioTemplateCatalog::isLocalTemplate(const std::optional<std::string>& id) {
    if (!id) return false;
    for (const StudioTemplate& t : localTemplates())
        if (t.id == *id) return true;
    return false;
}

std::optional<Json> localStudioTemplateJson(const std::string& id) {
    if (!StudioTemplateCatalog::isLocalTemplate(id)) return std::nullopt;
    const StudioTemplate* found = StudioTemplateCatalog::byId(id);
    return found ? std::optional<Json>(found->toJson()) : std::nullopt;
}

}  // namespace vd
