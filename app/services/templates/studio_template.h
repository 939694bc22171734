// Studio templates: multi-frame designs with their tokens, background, and per frame the texts,
// devices, photos, artwork, decorations, free layers and annotations. They are only ever
// written (a frame's metadata embeds the local template it came from); no source supplies any,
// so the catalog is empty.
#pragma once

#include "framework/values/json.h"
#include "layers/distort/distort_quad.h"
#include "services/templates/template_tokens.h"

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vd {

enum class TemplateImageKind { asset, remote, bundled };
enum class TemplateMediaLayer { background, midground, foreground };
enum class StudioTokenRole { background, surface, accent, ink, annotationSurface, annotationInk, annotationBorder };
enum class StudioBackgroundStyle { solid, gradient, mesh, photo };
enum class FrameArchetype { hero, feature, detail, closing };
enum class BackdropTone { light, dark, accent };
enum class TemplateTextAlign { left, center, right };
enum class ArtworkKind { blob, wave, glow, dots, ripples };
enum class ArtworkPalette { accent, surface, ink, tokens };
enum class TemplatePhotoFit { cover, contain, fill };
enum class DecorShape { circle, roundedRect, ring, line, star };
enum class AnnotationShape { bubble, pill, card, arrow };
enum class FreeLayerFit { contain, cover, stretch };

// [x, y] in alignment units: -1 the left or top edge, 1 the right or bottom edge.
Json alignmentSpecToJson(QPointF alignment);
Json studioRoleMapToJson(const std::map<std::string, StudioTokenRole>& roles);

struct TemplateImageRef {
    TemplateImageKind kind = TemplateImageKind::asset;
    std::string location{};
    std::optional<std::string> sha256{};
    std::optional<std::int64_t> bytes{};
    Json toJson() const;
};

struct ArtworkSpec {
    ArtworkKind kind = ArtworkKind::blob;
    QRectF rect{};
    ArtworkPalette palette = ArtworkPalette::accent;
    TemplateMediaLayer layer = TemplateMediaLayer::background;
    QPointF anchor{};
    double opacity = 1.0;
    double rotation = 0.0;
    std::int64_t seed = 0;
    Json toJson() const;
};

struct PhotoSpec {
    TemplateImageRef image{};
    QRectF rect{};
    TemplatePhotoFit fit = TemplatePhotoFit::cover;
    TemplateMediaLayer layer = TemplateMediaLayer::midground;
    double opacity = 1.0;
    double rotation = 0.0;
    Json toJson() const;
};

struct PhotoDeviceSpec {
    TemplateImageRef image{};
    QRectF screenRect{};
    std::optional<DistortQuad> screenQuad{};
    std::optional<std::string> sourceElementId{};
    Json toJson() const;
};

struct DecorSpec {
    DecorShape shape = DecorShape::circle;
    QRectF rect{};
    StudioTokenRole role = StudioTokenRole::accent;
    double opacity = 1.0;
    double rotation = 0.0;
    Json toJson() const;
};

struct HeadlineAccentSpec {
    int first = 0;
    int last = 0;
    Json toJson() const;
};

struct DeviceSlotSpec {
    QRectF region{};
    double scale = 1.0;
    double rotation = 0.0;
    QPointF alignment{};
    std::optional<std::string> pose3dId{};
    std::optional<PhotoDeviceSpec> photoDevice{};
    std::optional<std::string> mockupId{};
    Json toJson() const;
};

struct AnnotationSpec {
    AnnotationShape shape = AnnotationShape::bubble;
    QRectF rect{};
    std::optional<std::string> label{};
    StudioTokenRole surface = StudioTokenRole::annotationSurface;
    StudioTokenRole ink = StudioTokenRole::annotationInk;
    StudioTokenRole borderRole = StudioTokenRole::annotationBorder;
    double labelSize = 0.022;
    int labelWeight = 600;
    double border = 0.0;
    double shadow = 0.0;
    double corner = 0.08;
    double rotation = 0.0;
    double opacity = 1.0;
    TemplateMediaLayer band = TemplateMediaLayer::foreground;
    QPointF tail{-1, 1};
    std::optional<TemplateImageRef> image{};
    // Only the members that differ from these defaults, after shape and rect.
    Json toJson() const;
};

struct FreeLayerSpec {
    Json layer{};  // the layer as held
    QRectF rect{};
    double aspect = 1.0;
    double rotation = 0.0;
    QPointF anchor{};
    FreeLayerFit fit = FreeLayerFit::contain;
    TemplateMediaLayer band = TemplateMediaLayer::midground;
    std::optional<TemplateImageRef> media{};
    // Numbers of rect, aspect, rotation and anchor rounded to 5 decimals.
    Json toJson() const;
};

struct FrameSpec {
    FrameArchetype archetype = FrameArchetype::hero;
    std::string headline{};
    std::optional<std::string> subhead{};
    std::optional<std::string> kicker{};
    Json ratingBadge{};  // as held
    BackdropTone backdropTone = BackdropTone::light;
    std::optional<std::uint32_t> background{};
    std::vector<ArtworkSpec> artwork{};
    std::vector<PhotoSpec> photos{};
    std::optional<PhotoDeviceSpec> photoDevice{};
    double deviceScale = 1.0;
    double deviceRotation = 0.0;
    QPointF deviceAlignment{};
    std::optional<QRectF> deviceRegion{};
    bool showText = true;
    std::optional<bool> showDevice{};
    std::optional<QRectF> textRegion{};
    std::optional<QRectF> subheadRegion{};
    std::optional<HeadlineAccentSpec> headlineAccent{};
    TemplateTextAlign textAlign = TemplateTextAlign::center;
    std::optional<double> headlineScale{};
    std::optional<double> subheadScale{};
    std::optional<double> kickerScale{};
    std::optional<std::string> pose3dId{};
    std::vector<DecorSpec> decor{};
    std::vector<FreeLayerSpec> free{};
    std::vector<AnnotationSpec> annotations{};
    std::vector<DeviceSlotSpec> extraDevices{};
    bool bleedsIntoNext = false;
    Json toJson() const;
};

struct StudioTemplate {
    std::string id{};
    std::string name{};
    std::string tagline{};
    TemplateTokens tokens{};
    StudioBackgroundStyle backgroundStyle = StudioBackgroundStyle::solid;
    bool outlineDevicePlaceholders = false;
    std::vector<FrameSpec> frames{};
    std::optional<TemplateImageRef> previewImage{};
    std::vector<std::optional<TemplateImageRef>> sampleScreens{};
    std::optional<std::string> previewDevice{};
    std::vector<TemplateTokens> variants{};
    std::optional<std::string> category{};
    Json toJson() const;
};

// The templates of every source; all sources are empty in this build.
class StudioTemplateCatalog {
  public:
    static const std::vector<StudioTemplate>& all();
    static const StudioTemplate* byId(const std::optional<std::string>& id);
    static bool isLocalTemplate(const std::optional<std::string>& id);
};

// What a studio frame records of the local template it came from: the template's JSON, or none
// when no local template has the id.
std::optional<Json> localStudioTemplateJson(const std::string& id);

}  // namespace vd
