// The live 3D view of the Showcase: the device rendered at the playhead inside the largest frame
// of the Showcase's aspect that leaves 24 px on every side, as the export frames it. It owns the
// screen's one scene driver, feeds it every new shot, keeps the renderer's texture sized to the
// frame and shows the scene's status until the first frame is there.
#pragma once

#include "framework/async/work_cancel.h"
#include "framework/lifetime/subscription.h"
#include "services/showcase/driver/showcase_scene_driver.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace vd {

class BusySpinner;
class ProviderContainer;
class ShowcaseViewportTools;

// aspect: width over height.
QRectF showcaseFrameRect(QSizeF size, double aspect);

class ShowcaseViewport : public QWidget, public ShowcaseLiveScene {
    Q_OBJECT
  public:
    ShowcaseViewport(ProviderContainer& providers, QWidget* parent = nullptr);
    ~ShowcaseViewport() override;

    ShowcaseSceneDriver* liveDriver() override { return _driver.get(); }
    std::shared_ptr<ShowcaseSceneDriver> sharedDriver() override { return _driver; }
    void presentCurrent() override;
    void holdShots(bool hold) override;
    Task<bool> currentIcon() override;
    // One wait for the current icon.
    struct IconWait;

    QRectF frameRect() const { return _frame; }
    std::optional<int> textureId() const { return _textureId; }
    ShowcaseSceneStatus status() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ensureDriver();
    void present(const std::optional<ShowcaseShot>& shot);
    // The driver has applied and shown the shot sent as `sent`.
    void presentLanded(int sent);
    // The first icon landed or failed: the shots sent from now on show the whole scene.
    void iconSettled();
    void syncTexture(QSizeF size);
    void applyTextureSize(QSizeF size, double ratio);
    // Something the icon shows changed: drawn again after the edit pause, or at once (now, or
    // while someone waits for the current icon).
    void iconChanged(bool now);
    void renderIcon();
    // Answers the waits for the current icon once it is on the driver or its render failed, else
    // makes sure it is being drawn.
    void settleIconWaits();
    void hurryIcon();
    // A render landed: the changes that came while it was drawn are drawn now.
    void renderChangesSince();
    // An export is drawing the icons of a moving design's frames: the live icon waits.
    bool drawsOwnIcons() const;
    void retry();
    void updateStatus();
    void pollFrame();
    void redrawScreens();
    void syncExportHeight();

    ProviderContainer& _providers;
    // Shared with an export that draws from it, so it never dangles under one.
    std::shared_ptr<ShowcaseSceneDriver> _driver;
    // What the viewport hears from its driver: its status and the notices of its screens.
    std::vector<Subscription> _driverWatches;
    // The effect inputs computed in the background: their landings.
    std::vector<Subscription> _inputWatches;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::optional<int> _textureId;
    std::optional<QSizeF> _lastRequested;
    bool _firstAttachRequested = false;
    QTimer* _resizeTimer = nullptr;
    QTimer* _iconTimer = nullptr;
    QTimer* _frameTimer = nullptr;
    int _iconGeneration = 0;
    // How many changes of the icon's inputs there were, and how many of them the icon on the
    // driver shows: it is current when it shows them all and none waits for the edit pause.
    int _iconWanted = 1;
    int _iconShown = 0;
    // Why the newest icon render failed, while no change came after it.
    std::optional<std::string> _iconFailure;
    bool _iconInFlight = false;
    // The newest icon render's: raised when a newer one starts or the viewport goes, whose
    // answers nobody takes, so that the designs of replaced projects stop painting at once.
    WorkCancelToken _iconWork;
    // The Showcase's own icon picture the icon is drawn from, if any.
    std::optional<std::string> _ownIcon;
    std::vector<std::shared_ptr<IconWait>> _iconWaits;
    std::optional<int> _exportHeight;
    QRectF _frame;
    QImage _shown;
    bool _holding = false;
    // An icon that landed while an export drew its own: rendered again once the export ends.
    bool _iconAfterExport = false;
    // Said once the first frame of this view's whole scene is painted: its device, its backdrop
    // and the design on the device's screen.
    bool _sceneShown = false;
    // Shots sent to the driver, and the first one sent once the icon had landed or failed.
    int _presentsSent = 0;
    int _iconSettledAt = 0;
    // Frames of this view's own scene shown since it was last restored; none while a borrower's
    // scene may be on the renderer (from the lease until this view's shot is shown again).
    std::optional<int> _ownFrames = 0;
    // Frames from the renderer that are not shown: the one there when the scene came back, and
    // how many after it may still have been on their way then.
    qint64 _staleFrame = 0;
    int _framesLeftOut = 0;
    // The count of own frames at which the whole scene is on screen.
    std::optional<int> _onScreenAfter;
    std::set<std::string> _warnedPaths;
    QWidget* _statusPanel = nullptr;
    BusySpinner* _spinner = nullptr;
    QLabel* _statusText = nullptr;
    QPushButton* _retry = nullptr;
    ShowcaseViewportTools* _tools = nullptr;  // gestures and overlays
};

}  // namespace vd
