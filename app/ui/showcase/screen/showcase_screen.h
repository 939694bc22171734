// The one editing screen of the Showcase: a 48 px top bar (title, Preset menu, Export) over
// either the workspace (live viewport, timeline, inspector) or the card that says why the 3D
// renderer cannot run. It plays the Showcase back, moves the playhead by keyboard, deletes the
// selected keys, routes undo and redo to the Showcase history of the nearest edit scope and
// blocks editing while an export runs. It keeps presentation state only.
#pragma once

#include "ui/showcase/screen/showcase_key_bindings.h"
#include "ui/showcase/screen/showcase_viewport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedLayout;
class QTimer;

namespace vd {

class ProviderContainer;
struct TessarynPalette;
class TessarynCtaButton;
class TessarynPopoverController;

// The timeline box: the stored height, or `base` when none is stored, within 120 and
// max(120, available − 200).
double showcaseTimelineHeightOnScreen(std::optional<double> stored, double available, double base);

class ShowcaseScreen : public QWidget {
    Q_OBJECT
  public:
    ShowcaseScreen(ProviderContainer& providers, QWidget* title, QWidget* parent = nullptr);
    ~ShowcaseScreen() override;

    ShowcaseKeyBindings* keyBindings() const { return _keys; }
    // The live viewport while the workspace is shown.
    ShowcaseViewport* viewport() const { return _viewport; }
    bool busy() const { return _busy; }
    // The focus overlay's arrow nudge (forward, fine) for when the pointer rests on its ruler.
    void setFocusNudge(std::function<void(bool, bool)> nudge) { _focusNudge = std::move(nudge); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void applyThemeColours(const TessarynPalette& theme);
    // The preset chip's border and label in the theme's colours.
    void stylePresetChip(const TessarynPalette& theme);
    QWidget* buildTopBar(QWidget* title);
    QWidget* buildWorkspace();
    void showAvailability();
    void applyBusy(bool busy);
    std::vector<ShowcaseKeyBinding> keyTable() const;
    void layoutTimeline();

    void onPlaying(bool playing);
    void onTick();
    void seekTo(double ms);
    void keepPlayheadInside();
    void step(int frames);
    void arrow(bool forward, bool shift);
    void deleteSelection();
    void undo();
    void redo();
    void openExport();
    void takeKeyFocus();
    void close();

    ProviderContainer& _providers;
    ShowcaseKeyBindings* _keys = nullptr;
    QStackedLayout* _body = nullptr;
    QWidget* _loading = nullptr;
    QWidget* _unavailable = nullptr;
    QWidget* _workspace = nullptr;
    QWidget* _presetChip = nullptr;
    TessarynCtaButton* _export = nullptr;
    QWidget* _viewportArea = nullptr;
    // The viewport and its drop target: all of the viewport area but the export pill, which
    // stays live while an export runs.
    QWidget* _viewportContent = nullptr;
    QWidget* _timelineArea = nullptr;
    QWidget* _inspectorArea = nullptr;
    QWidget* _workColumn = nullptr;
    QPointer<ShowcaseViewport> _viewport;
    QPointer<TessarynPopoverController> _exportPopover;

    std::unique_ptr<QTimer> _ticker;
    QElapsedTimer _tickClock;
    int64_t _playbackStartMs = 0;
    bool _busy = false;
    bool _availabilityAsked = false;
    std::shared_ptr<bool> _aliveFlag = std::make_shared<bool>(true);
    std::function<void(bool, bool)> _focusNudge;
};

}  // namespace vd
