// How the editor shows its canvas and panels: compare mode and its before images, the
// visibility changed by layer solo, expanded effect lists, the layers panel's filter, the open
// flyout, the seam hover, the pointer's canvas position and the selected export slice.
#pragma once

#include "framework/providers/providers.h"
#include "layers/document/editor_document_state.h"

#include <QPointF>

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>

namespace vd {

// Compare mode is off while both flags are false.
struct CompareState {
    bool enabled = false;
    bool showingBefore = false;
    bool operator==(const CompareState& other) const = default;
};

// The before images of compare mode, kept per session and page under "<session>|<page>";
// installed by the image cache that holds them.
class CompareBeforeImages {
  public:
    virtual ~CompareBeforeImages() = default;
    virtual void capture(const std::string& key, const EditorDocumentState& document) = 0;
    // Multiplies the image's remap matrix (identity when none) by `matrix`; only for captured keys.
    virtual void remap(const std::string& key, const glm::dmat4& matrix) = 0;
    // remap for every key of the session ("<session>|" prefix).
    virtual void remapSession(const std::string& sessionId, const glm::dmat4& matrix) = 0;
};
void setCompareBeforeImages(std::shared_ptr<CompareBeforeImages> images);

// How a canvas change moved the content: of the whole session or of the active page only.
struct CanvasRemap {
    bool wholeSession = false;
    glm::dmat4 matrix{1.0};
};

class CompareModeNotifier : public Notifier<CompareState> {
  public:
    CompareState build(Ref&) override { return {}; }
    void disable() {
        if (state() != CompareState{}) setState({});
    }
    // Captures the active document under the active session and page; nothing without a session.
    void markCurrentAsBefore();
    // No remap: capture again; otherwise move the before images of the page or whole session.
    void followCanvasRemap(const std::optional<CanvasRemap>& remap);
};

struct LayerSoloState {
    std::optional<std::string> soloedLayerId{};
    std::map<std::string, bool> visibilityBefore{};
    bool operator==(const LayerSoloState& other) const = default;
};

class LayerSoloNotifier : public Notifier<LayerSoloState> {
  public:
    LayerSoloState build(Ref&) override { return {}; }
    // Gives every layer back the visibility it had before solo (others keep theirs) without an
    // undo step, then clears the state; nothing when no layer is soloed.
    void restoreAndClear();
};

class LayerFxExpandedNotifier : public Notifier<std::set<std::string>> {
  public:
    std::set<std::string> build(Ref&) override { return {}; }
    void clear() {
        if (!state().empty()) setState({});
    }
};

struct LayerFilterQuery {
    std::string text;
    std::unordered_set<std::string> kinds{};  // layer kind names

    // The kind sets compare and hash without regard to order.
    bool operator==(const LayerFilterQuery& other) const = default;
    size_t hash() const;
};

struct LayerFilterState {
    bool open = false;
    LayerFilterQuery query{};
    bool operator==(const LayerFilterState& other) const = default;
};

class LayerFilterNotifier : public Notifier<LayerFilterState> {
  public:
    LayerFilterState build(Ref&) override { return {}; }
    LayerFilterState close() {
        setState({});
        return {};
    }
};

// The identifier of a panel surface of the shared panel controls.
using PanelSurfaceId = std::string;

class PanelFlyoutNotifier : public Notifier<std::optional<PanelSurfaceId>> {
  public:
    std::optional<PanelSurfaceId> build(Ref&) override { return std::nullopt; }
};

class PanelSeamHoverNotifier : public Notifier<bool> {
  public:
    bool build(Ref&) override { return false; }
    void setActive(bool active) {
        if (active != state()) setState(active);
    }
};

class CursorPositionNotifier : public Notifier<std::optional<QPointF>> {
  public:
    std::optional<QPointF> build(Ref&) override { return std::nullopt; }
};

class SelectedExportSliceId : public Notifier<std::optional<std::string>> {
  public:
    std::optional<std::string> build(Ref&) override { return std::nullopt; }
    void select(std::optional<std::string> id) {
        if (id != state()) setState(std::move(id));
    }
};

extern const NotifierProvider<CompareModeNotifier> compareModeProvider;
extern const NotifierProvider<LayerSoloNotifier> layerSoloProvider;
extern const NotifierProvider<LayerFxExpandedNotifier> layerFxExpandedProvider;
extern const NotifierProvider<LayerFilterNotifier> layerFilterProvider;
extern const NotifierProvider<PanelFlyoutNotifier> panelFlyoutProvider;
extern const NotifierProvider<PanelSeamHoverNotifier> panelSeamHoverProvider;
extern const NotifierProvider<CursorPositionNotifier> cursorPositionProvider;
extern const NotifierProvider<SelectedExportSliceId> selectedExportSliceIdProvider;

}  // namespace vd
