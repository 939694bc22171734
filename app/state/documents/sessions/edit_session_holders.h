// The temporary ways of editing the canvas, each held by one holder: absent (or the default)
// means no such session is open. The session values are defined by the editor runtime that
// opens them; the document session manager, the undo routing and the outside edit gate close
// or consult them at fixed moments.
#pragma once

#include "framework/providers/providers.h"
#include "layers/base/puppet_spec.h"
#include "layers/perspective_warp/perspective_warp_spec.h"
#include "layers/warp/warp_spec.h"

#include <QRectF>

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vd {

class EditorDocumentNotifier;

// Values of open sessions, defined by the editor runtime.
class MaskRefineSession;
class PaintBrushSession;
class TexturePatchSession;
class FrameContentEdit;
class LayerStyleEdit;

// A liquify session steps through its own edits.
class LiquifySession {
  public:
    virtual ~LiquifySession() = default;
    // The session one of its own steps back (or forward), or null when there is none.
    virtual std::shared_ptr<const LiquifySession> stepped(bool back) const = 0;
};

// A lifted selection being deformed; committing writes it into the document.
class SelectionDeformLiftSession {
  public:
    virtual ~SelectionDeformLiftSession() = default;
    virtual void commit(EditorDocumentNotifier& document) const = 0;
};

// A holder of an optional session value that starts with none.
template <typename Session>
class OptionalSessionNotifier : public Notifier<std::shared_ptr<const Session>> {
  public:
    std::shared_ptr<const Session> build(Ref&) override { return nullptr; }
    bool isOpen() const { return this->state() != nullptr; }
};

class MaskEditNotifier : public Notifier<std::optional<std::string>> {
  public:
    std::optional<std::string> build(Ref&) override { return std::nullopt; }
    void exit() { setState(std::nullopt); }
};

class MaskRefineSessionNotifier : public OptionalSessionNotifier<MaskRefineSession> {};
class PaintBrushSessionNotifier : public OptionalSessionNotifier<PaintBrushSession> {};
class TexturePatchSessionNotifier : public OptionalSessionNotifier<TexturePatchSession> {};
class CloneSessionNotifier : public TexturePatchSessionNotifier {};
class FrameContentEditNotifier : public OptionalSessionNotifier<FrameContentEdit> {};

class LiquifySessionNotifier : public OptionalSessionNotifier<LiquifySession> {
  public:
    // False, changing nothing, without an open session or a step to take.
    bool undo() { return step(true); }
    bool redo() { return step(false); }

  private:
    bool step(bool back);
};

class SelectionDeformLiftNotifier : public OptionalSessionNotifier<SelectionDeformLiftSession> {
  public:
    void end() { setState(nullptr); }
};

class LayerStyleEditNotifier : public OptionalSessionNotifier<LayerStyleEdit> {
  public:
    void end() { setState(nullptr); }
};

// Commits an open lift through the document holder and ends it; nothing without one.
void commitSelectionDeformLiftRaw(EditorDocumentNotifier& document, SelectionDeformLiftNotifier& lift);
// Ends an open lift without applying it; nothing without one.
void cancelSelectionDeformLiftRaw(SelectionDeformLiftNotifier& lift);

struct WarpEditState {
    bool active = false;
    WarpSpec warp{};
    std::optional<std::string> layerId{};
    bool operator==(const WarpEditState& other) const = default;
};

struct PuppetEditState {
    bool active = false;
    PuppetSpec spec{};
    std::set<int> selectedPins{};
    std::optional<std::string> layerId{};
    bool operator==(const PuppetEditState& other) const = default;
};

struct PerspectiveWarpEditState {
    bool active = false;
    PerspectiveWarpSpec original{};
    PerspectiveWarpSpec edited{};
    std::optional<std::string> layerId{};
    bool operator==(const PerspectiveWarpEditState& other) const = default;
};

struct SkyEditState {
    bool active = false;
    std::optional<std::string> layerId{};
    bool operator==(const SkyEditState& other) const = default;
};

// The deformation holders also count the edits of their session.
template <typename State>
class CountingEditNotifier : public Notifier<State> {
  public:
    State build(Ref&) override { return {}; }
    int editCount() const { return _editCount; }

  protected:
    int _editCount = 0;
};

class WarpEditNotifier : public CountingEditNotifier<WarpEditState> {};
class PuppetEditNotifier : public CountingEditNotifier<PuppetEditState> {};
class PerspectiveWarpEditNotifier : public CountingEditNotifier<PerspectiveWarpEditState> {};

class SkyEditNotifier : public Notifier<SkyEditState> {
  public:
    SkyEditState build(Ref&) override { return {}; }
};

struct FillSessionState {
    std::optional<std::string> layerId{};
    std::optional<QPointF> seed{};
    bool operator==(const FillSessionState& other) const = default;
};

class FillSessionNotifier : public Notifier<FillSessionState> {
  public:
    FillSessionState build(Ref&) override { return {}; }
    FillSessionState resetSession() {
        setState({});
        return {};
    }
};

// generating while an expand fill generation runs.
enum class ExpandFillPhase { none, framing, generating, reviewing };

std::string toString(ExpandFillPhase phase);

struct ExpandFillState {
    ExpandFillPhase phase = ExpandFillPhase::none;
    std::optional<QRectF> frame{};
    bool operator==(const ExpandFillState& other) const;
};

class ExpandFillNotifier : public Notifier<ExpandFillState> {
  public:
    ExpandFillState build(Ref&) override { return {}; }
    ExpandFillState resetSession() {
        setState({});
        return {};
    }
    // Clears the running request and the state, unless the phase is none.
    void dismiss();
    // The request of the generation in flight, dropped by dismiss.
    void setPendingRequest(std::shared_ptr<void> request) { _pendingRequest = std::move(request); }
    bool hasPendingRequest() const { return _pendingRequest != nullptr; }

  private:
    std::shared_ptr<void> _pendingRequest;
};

struct GroupRotationState {
    std::optional<std::string> groupId{};
    bool operator==(const GroupRotationState& other) const = default;
};

class GroupRotationNotifier : public Notifier<GroupRotationState> {
  public:
    GroupRotationState build(Ref&) override { return {}; }
    void reset() { setState({}); }
};

struct TextEditingState {
    std::optional<std::string> layerId{};
    std::optional<int> cursor{};
    bool operator==(const TextEditingState& other) const = default;
};

class TextEditingNotifier : public Notifier<TextEditingState> {
  public:
    TextEditingState build(Ref&) override { return {}; }
    void stopEditing() { setState({}); }
};

struct ImageCropState {
    std::optional<std::string> layerId{};
    std::optional<QRectF> rect{};
    bool operator==(const ImageCropState& other) const;
};

class ImageCropNotifier : public Notifier<ImageCropState> {
  public:
    ImageCropState build(Ref&) override { return {}; }
    void cancel() { setState({}); }
};

extern const NotifierProvider<MaskEditNotifier> maskEditTargetProvider;
extern const NotifierProvider<MaskRefineSessionNotifier> maskRefineSessionProvider;
extern const NotifierProvider<PaintBrushSessionNotifier> paintBrushSessionProvider;
extern const NotifierProvider<CloneSessionNotifier> cloneSessionProvider;
extern const NotifierProvider<LiquifySessionNotifier> liquifySessionProvider;
extern const NotifierProvider<WarpEditNotifier> warpEditStateProvider;
extern const NotifierProvider<PuppetEditNotifier> puppetEditStateProvider;
extern const NotifierProvider<PerspectiveWarpEditNotifier> perspectiveWarpEditStateProvider;
extern const NotifierProvider<SkyEditNotifier> skyEditStateProvider;
extern const NotifierProvider<SelectionDeformLiftNotifier> selectionDeformLiftProvider;
extern const NotifierProvider<FrameContentEditNotifier> frameContentEditProvider;
extern const NotifierProvider<FillSessionNotifier> fillSessionProvider;
extern const NotifierProvider<ExpandFillNotifier> expandFillProvider;
extern const NotifierProvider<LayerStyleEditNotifier> layerStyleEditProvider;
extern const NotifierProvider<GroupRotationNotifier> groupRotationProvider;
extern const NotifierProvider<TextEditingNotifier> textEditingProvider;
extern const NotifierProvider<ImageCropNotifier> imageCropStateProvider;

}  // namespace vd
