// One page's document: its name, canvas, layers, background and records. Layers compare by
// identity: they are immutable and replaced when they change.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/base/global_light.h"
#include "layers/document/document_seams.h"
#include "layers/document_records/alpha_channel.h"
#include "layers/document_records/cmyk_profile_ref.h"
#include "layers/document_records/document_metadata.h"
#include "layers/document_records/export_slice.h"
#include "layers/document_records/guide.h"
#include "layers/document_records/work_path.h"
#include "core/fill/fill_style.h"

#include <QSizeF>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct EditorDocumentState {
    std::string name = "Untitled";
    QSizeF canvasSize{1920, 1080};
    double dpi = 96;
    std::vector<LayerPtr> layers{};
    FillStyle backgroundFill{SolidFill{0xFFFFFFFF}};
    bool isBackgroundTransparent = true;
    double safeZonePadding = 0;
    DocumentTemplateMetaPtr templateMeta{};
    DocumentWatermarkPtr watermark{};  // none: the default, disabled watermark
    DocumentColorMode colorMode = DocumentColorMode::rgb;
    std::optional<CmykProfileRef> cmykProfile{};
    std::vector<Guide> guides{};
    std::vector<ExportSlice> exportSlices{};
    std::vector<AlphaChannelPtr> alphaChannels{};
    DocumentMetadata metadata{};
    GlobalLight globalLight{};
    DocumentLocalizationPtr localization{};
    std::optional<WorkPath> workPath{};

    // workPath is always carried over; cmykProfile cannot be cleared here. A clear flag wins
    // over a value given for the same field.
    EditorDocumentState copyWith(std::optional<std::string> name = std::nullopt,
                                 std::optional<QSizeF> canvasSize = std::nullopt,
                                 std::optional<double> dpi = std::nullopt,
                                 std::optional<std::vector<LayerPtr>> layers = std::nullopt,
                                 std::optional<FillStyle> backgroundFill = std::nullopt,
                                 std::optional<bool> isBackgroundTransparent = std::nullopt,
                                 std::optional<double> safeZonePadding = std::nullopt,
                                 std::optional<DocumentTemplateMetaPtr> templateMeta = std::nullopt,
                                 std::optional<DocumentWatermarkPtr> watermark = std::nullopt,
                                 std::optional<DocumentColorMode> colorMode = std::nullopt,
                                 std::optional<CmykProfileRef> cmykProfile = std::nullopt,
                                 std::optional<std::vector<Guide>> guides = std::nullopt,
                                 std::optional<std::vector<ExportSlice>> exportSlices = std::nullopt,
                                 std::optional<std::vector<AlphaChannelPtr>> alphaChannels = std::nullopt,
                                 std::optional<DocumentMetadata> metadata = std::nullopt,
                                 std::optional<GlobalLight> globalLight = std::nullopt,
                                 std::optional<DocumentLocalizationPtr> localization = std::nullopt,
                                 bool clearTemplateMeta = false, bool clearLocalization = false) const;

    // Every field by value except the layers and alpha channels, which compare by identity.
    bool operator==(const EditorDocumentState& other) const;
    size_t hash() const;
};

}  // namespace vd
