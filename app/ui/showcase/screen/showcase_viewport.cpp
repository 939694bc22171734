#include "ui/showcase/screen/showcase_viewport.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_palette.h"
#include "framework/async/one_shot_gate.h"
#include "framework/logging/log.h"
#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "layers/generator/generator_raster_cache.h"
#include "engine/canvas/animation_clock.h"
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "services/export/appicon/appicon_playback.h"
#include "services/export/showcase/showcase_export_size.h"
#include "services/export/state/showcase_export_notifier.h"
#include "services/export/state/showcase_export_preferences.h"
#include "services/fonts/sources/installed_font_registry.h"
#include "engine/image/animated/animated_frame_cache.h"
#include "engine/image/lut/lut_texture_cache.h"
#include "engine/image/lut/tone_curve_lut_cache.h"
#include "engine/image/textures/frost_noise_texture.h"
#include "engine/image/textures/material_texture_cache.h"
#include "engine/render3d/device/device_bake_cache.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/showcase/timeline/showcase_aspect.h"
#include "engine/smart_object/smart_filter_raster_cache.h"
#include "engine/smart_object/smart_object_raster_cache.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/edit_scope/showcase_icon_picture.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/screen/showcase_screen_notices.h"
#include "ui/showcase/viewport_tools/showcase_viewport_tools.h"
#include "ui/widgets/busy_spinner.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace vd {

struct ShowcaseViewport::IconWait {
    OneShotGate answered;
    bool sceneWent = false;
    std::optional<std::string> failure;
};

namespace {

constexpr double kMargin = 24;
constexpr double kPortrait = 9.0 / 16.0;

QString statusText(ShowcaseSceneStatus status) {
    switch (status) {
        case ShowcaseSceneStatus::offline:
            return localized("The 3D scene could not be downloaded. Check your connection.");
        case ShowcaseSceneStatus::missing:
            return localized("This 3D scene is not available yet.");
        case ShowcaseSceneStatus::failed:
            return localized("The 3D renderer stopped.");
        default:
            return localized("Loading the 3D scene...");
    }
}

// deliver hears of the picture, fail of why there is none; neither of a stale render's.
Task<void> renderIconInto(QPointer<ShowcaseViewport> view, ShowcaseIconRender render, int generation,
                          const int* currentGeneration, ShowcaseSceneDriver* driver, std::shared_ptr<bool> alive,
                          std::function<void(const QImage&)> deliver, std::function<void(std::string)> fail) {
    std::optional<std::string> failure;
    QImage icon;
    try {
        icon = co_await render(kShowcaseIconPx);
    } catch (const WorkCancelled&) {
        co_return;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown failure";
    }
    if (!*alive || !view) co_return;
    // A newer render started, or the driver changed: this outcome is stale.
    if (generation != *currentGeneration || view->liveDriver() != driver) co_return;
    if (!failure && icon.isNull()) failure = "the render gave no picture";
    if (failure) {
        logDebug("[showcase]", "icon render: " + *failure);
        fail(*failure);
        co_return;
    }
    deliver(icon);
}

// What a wait for the current icon reads after it is answered is its own, never the viewport's,
// which may have gone.
Task<bool> awaitIconWait(std::shared_ptr<ShowcaseViewport::IconWait> wait) {
    OneShotGate& answered = wait->answered;
    co_await answered;
    if (wait->sceneWent) co_return false;
    if (wait->failure) throw ShowcaseIconUnavailable(*wait->failure);
    co_return true;
}

// Tells the view once the driver has applied the shot (or a newer one) and shown it.
Task<void> presentInto(QPointer<ShowcaseViewport> view, std::shared_ptr<ShowcaseSceneDriver> driver, ShowcaseShot shot,
                       std::function<void()> landed) {
    Task<void> presenting = driver->present(std::move(shot));
    co_await presenting;
    if (view) landed();
}

Task<void> attachInto(QPointer<ShowcaseViewport> view, std::shared_ptr<bool> alive, QSizeF size, double ratio,
                      std::function<bool(QSizeF)> stillWanted, std::function<void(int)> deliver) {
    ShowcaseRenderer& renderer = ShowcaseRenderer::instance();
    std::exception_ptr failure;
    int id = 0;
    try {
        id = co_await renderer.attachTexture(size, ratio);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive || !view) co_return;
    if (failure) {
        logDebug("[showcase]", failureText("attach texture", failure));
        co_return;
    }
    if (!stillWanted(size)) co_return;
    deliver(id);
}

}  // namespace

QRectF showcaseFrameRect(QSizeF size, double aspect) {
    const double availableW = std::max(size.width() - 2 * kMargin, 1.0);
    const double availableH = std::max(size.height() - 2 * kMargin, 1.0);
    const double width = availableW / availableH > aspect ? availableH * aspect : availableW;
    const double height = width / aspect;
    return QRectF(size.width() / 2 - width / 2, size.height() / 2 - height / 2, width, height);
}

ShowcaseViewport::ShowcaseViewport(ProviderContainer& providers, QWidget* parent)
    : QWidget(parent), _providers(providers) {
    setObjectName(QStringLiteral("showcase-viewport"));
    setMinimumSize(1, 1);
    ShowcaseLiveSceneRegistry::instance().setLive(this);

    _resizeTimer = new QTimer(this);
    _resizeTimer->setSingleShot(true);
    _resizeTimer->setInterval(180);
    _iconTimer = new QTimer(this);
    _iconTimer->setSingleShot(true);
    _iconTimer->setInterval(320);
    // After the edit pause a render on its way lands first: one started now would drop it, and
    // inputs that keep landing (other designs' fields among them) would never let one land.
    connect(_iconTimer, &QTimer::timeout, this, [this] {
        if (!_iconInFlight) renderIcon();
    });
    // The renderer hands back its newest frame as a picture; it is picked up at display rate.
    _frameTimer = new QTimer(this);
    _frameTimer->setInterval(33);
    connect(_frameTimer, &QTimer::timeout, this, [this] { pollFrame(); });
    _frameTimer->start();

    const TessarynPalette palette = providers.read(tessarynPaletteProvider);
    _statusPanel = new QWidget(this);
    _statusPanel->setObjectName(QStringLiteral("showcase-status"));
    auto* column = new QVBoxLayout(_statusPanel);
    column->setSpacing(10);
    _statusText = new QLabel(_statusPanel);
    _statusText->setAlignment(Qt::AlignCenter);
    _statusText->setWordWrap(true);
    _statusText->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(QColor::fromRgba(palette.textSecondary).name()));
    _retry = new QPushButton(localized("Retry"), _statusPanel);
    _retry->setObjectName(QStringLiteral("showcase-retry"));
    _retry->setFlat(true);
    connect(_retry, &QPushButton::clicked, this, [this] { retry(); });
    _spinner = new BusySpinner(20, QColor::fromRgba(palette.textSecondary), _statusPanel);
    column->addStretch(1);
    column->addWidget(_spinner, 0, Qt::AlignCenter);
    column->addWidget(_statusText);
    column->addWidget(_retry, 0, Qt::AlignCenter);
    column->addStretch(1);
    _tools = new ShowcaseViewportTools(providers, *this, [this] { return _frame; });

    const std::weak_ptr<bool> alive = _alive;
    auto& renderer = ShowcaseRenderer::instance();
    watchListenable(*this, const_cast<ValueNotifier<int>&>(renderer.released()), [this] {
        if (_driver) retry();
    });
    watchProvider(*this, providers, showcaseReadyCatalogProvider,
                  [this](const AsyncValue<ShowcaseAssetCatalog>& catalog) {
                      if (const ShowcaseAssetCatalog* loaded = catalog.valueOrNull()) {
                          if (!_driver) {
                              ensureDriver();
                          } else {
                              _driver->updateCatalog(*loaded, showcaseDriverAssetFetch(_providers));
                              presentCurrent();
                          }
                      }
                      updateStatus();
                  });
    watchProvider(*this, providers, showcaseShotProvider,
                  [this](const std::optional<ShowcaseShot>& shot) { present(shot); });
    watchProvider(*this, providers,
                  select(showcaseTimelineProvider,
                         [](const std::optional<ShowcaseTimeline>& t) {
                             return t ? showcaseAspectRatio(t->settings.aspect) : kPortrait;
                         }),
                  [this](double) {
                      resizeEvent(nullptr);
                      update();
                  });
    // An edit of the icon design re-renders the icon 320 ms after the last edit; a new own icon
    // picture re-renders it at once.
    auto firstDocument = std::make_shared<bool>(true);
    watchProvider(*this, providers, editorDocumentProvider, [this, firstDocument](const auto&) {
        if (std::exchange(*firstDocument, false)) return;
        iconChanged(false);
    });
    // A bevel field, a traced edge or a generator raster that lands later than a paint re-renders
    // the icon the same way.
    const auto later = [this] { iconChanged(false); };
    _inputWatches.push_back(BevelFieldCache::instance().addListener(later));
    _inputWatches.push_back(GeneratorRasterCache::instance().addListener(later));
    _inputWatches.push_back(StrokeContourCache::instance().addListener(later));
    // So does a material's texture or the glass's frost noise.
    _inputWatches.push_back(MaterialTextureCache::instance().addListener(later));
    _inputWatches.push_back(FrostNoiseTexture::instance().addListener(later));
    // So does a smart object's content or filtered raster.
    _inputWatches.push_back(SmartObjectRasterCache::instance().addListener(later));
    _inputWatches.push_back(SmartFilterRasterCache::instance().addListener(later));
    // So does a LUT picture or a tone-curve table that grading asked for and that landed after it.
    _inputWatches.push_back(LutTextureCache::instance().addListener(later));
    _inputWatches.push_back(ToneCurveLutCache::instance().addListener(later));
    // So do the installed font families once they are live: text drawn before in a stand-in face.
    _inputWatches.push_back(InstalledFontRegistry::instance().addListener(later));
    // A playing picture's next frame is due, or the frame due has been decoded: at once.
    _inputWatches.push_back(AnimationClock::instance().addListener([this] { iconChanged(true); }));
    _inputWatches.push_back(AnimatedFrameCache::instance().addListener([this] { iconChanged(true); }));
    // An export of a moving design shows the icon of each of its frames' times; the live one comes
    // back after it.
    watchProvider(*this, providers,
                  select(showcaseExportProvider,
                         [](const ShowcaseExportState& s) { return s.phase == ShowcaseExportPhase::idle; }),
                  [this](bool idle) {
                      if (idle && std::exchange(_iconAfterExport, false)) iconChanged(true);
                  });
    // Only a picture other than the one drawn from: the studio's state is replaced whole when the
    // Showcase is first made, and drawing the icon again then dropped the first render, a whole
    // design flatten on the UI thread while the program starts.
    const auto ownIconOf = [](const AppIconStudioState& s) {
        return s.showcase ? s.showcase->settings.iconImage : std::optional<std::string>();
    };
    _ownIcon = ownIconOf(providers.read(appIconStudioProvider));
    watchProvider(*this, providers, select(appIconStudioProvider, ownIconOf),
                  [this](const std::optional<std::string>& ownIcon) {
                      if (ownIcon == _ownIcon) return;
                      _ownIcon = ownIcon;
                      iconChanged(true);
                  });
    // The app's name and the document's backdrop are drawn on the home screen but are not part of
    // the shot: a change draws the screens again.
    watchProvider(*this, providers,
                  select(appIconStudioProvider, [](const AppIconStudioState& s) { return s.brief.name(); }),
                  [this](const std::string&) { redrawScreens(); });
    watchProvider(*this, providers,
                  select(appIconStudioProvider, [](const AppIconStudioState& s) { return s.backdrop; }),
                  [this](const AppIconBackdrop&) { redrawScreens(); });
    // The live depth of field is scaled to match the export's at its frame height.
    watchProvider(*this, providers,
                  select(showcaseTimelineProvider,
                         [](const std::optional<ShowcaseTimeline>& t) {
                             return t ? std::optional<ShowcaseAspect>(t->settings.aspect) : std::nullopt;
                         }),
                  [this](const std::optional<ShowcaseAspect>&) { syncExportHeight(); });
    watchProvider(*this, providers, showcaseExportResolutionProvider,
                  [this](const ShowcaseExportResolution&) { syncExportHeight(); });
    syncExportHeight();
}

void ShowcaseViewport::redrawScreens() {
    if (!_driver) return;
    _driver->invalidateScreens();
    presentCurrent();
}

void ShowcaseViewport::syncExportHeight() {
    const std::optional<ShowcaseTimeline>& timeline = _providers.read(showcaseTimelineProvider);
    if (!timeline) return;
    const int height =
        showcaseExportSize(timeline->settings.aspect, _providers.read(showcaseExportResolutionProvider)).height();
    if (_exportHeight == height) return;
    _exportHeight = height;
    QPointer<ShowcaseViewport> self(this);
    QTimer::singleShot(0, this, [self, height] {
        if (self) ShowcaseRenderer::instance().setExportFrameHeight(height);
    });
}

ShowcaseViewport::~ShowcaseViewport() {
    *_alive = false;
    _iconWork.cancel();
    // Gone from the registry before the waits hear it: a borrower resumes as each opens and looks
    // for the live scene again, and a wait it made on this one would never be answered.
    ShowcaseLiveSceneRegistry::instance().clearLive(this);
    for (const std::shared_ptr<IconWait>& wait : std::exchange(_iconWaits, {})) {
        wait->sceneWent = true;
        wait->answered.open();
    }
    // A camera gesture still waiting for its key is not lost with the view: keyed where an edit
    // scope can take it, else dropped so it cannot leak into the next viewport.
    if (!_providers.isDisposed()) {
        const ShowcaseWorkspaceState workspace = _providers.read(showcaseWorkspaceProvider);
        if (workspace.pendingCamera) {
            const ShowcasePendingCamera pending = *workspace.pendingCamera;
            const int64_t at = workspace.playheadMs;
            commitShowcaseEdit(
                _providers, this,
                [&pending, at](const ShowcaseTimeline& timeline) {
                    const ShowcaseKeyValue value =
                        std::visit([](const auto& key) { return ShowcaseKeyValue(key); }, pending);
                    return showcaseWriteTrackValue(timeline, ShowcaseTrackId::camera, at, value);
                },
                localized("Set camera keyframe").toStdString());
            _providers.notifier(showcaseWorkspaceProvider).clearPendingCamera();
        }
    }
    _driverWatches.clear();
    if (_driver) _driver->dispose();
    _driver.reset();
    if (_textureId) static_cast<void>(ShowcaseRenderer::instance().detachTexture());
}

ShowcaseSceneStatus ShowcaseViewport::status() const {
    return _driver ? _driver->status() : ShowcaseSceneStatus::loading;
}

void ShowcaseViewport::ensureDriver() {
    if (_driver) return;
    const ShowcaseAssetCatalog* catalog = _providers.read(showcaseReadyCatalogProvider).valueOrNull();
    if (!catalog) return;
    ShowcaseDriverAssetFetch fetch = showcaseDriverAssetFetch(_providers);
    if (!fetch) return;
    _driver = std::make_shared<ShowcaseSceneDriver>(_providers.read(showcaseScreenBuilderProvider), *catalog,
                                                    std::move(fetch), showcaseDriverSkyFetch(_providers),
                                                    ShowcaseRenderer::instance(), showcaseDriverOptions(_providers));
    // Kept: the scene comes up after this returns (the home screens are drawn on another thread),
    // and a dropped subscription would leave the viewport under its loading notice for good.
    QPointer<ShowcaseViewport> self(this);
    _driverWatches.push_back(_driver->statusNotifier().addListener([self] {
        if (self) self->updateStatus();
    }));
    _driverWatches.push_back(_driver->missingScreenFile().addListener([self] {
        if (!self || !self->_driver) return;
        if (const auto& path = self->_driver->missingScreenFile().value())
            showShowcaseMissingScreenNotice(*path, self->_warnedPaths);
    }));
    _driverWatches.push_back(_driver->preparingScreenVideo().addListener([self] {
        if (!self || !self->_driver) return;
        const auto& path = self->_driver->preparingScreenVideo().value();
        if (path && !path->empty()) showShowcasePreparingVideoNotice();
    }));
    // A device layer's picture that lands later (a newer bake of the open design) re-requests the icon.
    _driverWatches.push_back(Device3DImageCache::instance().addListener([self] {
        if (self) self->iconChanged(false);
    }));
    renderIcon();
    presentCurrent();
}

void ShowcaseViewport::present(const std::optional<ShowcaseShot>& shot) {
    // A borrower renders through this driver: its newest shot waits for the release.
    if (!shot || !_driver || _holding) return;
    const int sent = ++_presentsSent;
    QPointer<ShowcaseViewport> self(this);
    static_cast<void>(presentInto(self, _driver, *shot, [self, sent] { self->presentLanded(sent); }));
}

void ShowcaseViewport::presentLanded(int sent) {
    // Only the newest shot, with no borrower's scene on the renderer since.
    if (_holding || sent != _presentsSent || status() != ShowcaseSceneStatus::ready) return;
    if (!_ownFrames) {
        // A frame on its way may still show what the borrower last sent: it is left out too.
        _ownFrames = 0;
        _staleFrame = ShowcaseRenderer::instance().liveImage().cacheKey();
        _framesLeftOut = 1;
    }
    // The scene is complete once its device screen shows the design (or its render failed).
    const bool withIcon = _iconSettledAt > 0 && sent >= _iconSettledAt;
    if (!_sceneShown && withIcon && !_onScreenAfter) _onScreenAfter = *_ownFrames + 2;
}

void ShowcaseViewport::iconSettled() {
    // Every shot sent from now on carries it.
    if (!_iconSettledAt) _iconSettledAt = _presentsSent + 1;
    presentCurrent();
}

void ShowcaseViewport::presentCurrent() {
    present(_providers.read(showcaseShotProvider));
}

void ShowcaseViewport::holdShots(bool hold) {
    _holding = hold;
    // What the renderer draws from now on is the borrower's scene, until this view's own is back.
    if (hold) {
        _ownFrames.reset();
        return;
    }
    const int sent = _presentsSent;
    presentCurrent();
    // Nothing to show of its own: the renderer's frames are all there is.
    if (_presentsSent == sent) _ownFrames = 0;
}

void ShowcaseViewport::resizeEvent(QResizeEvent* event) {
    if (event) QWidget::resizeEvent(event);
    const std::optional<ShowcaseTimeline>& timeline = _providers.read(showcaseTimelineProvider);
    const double aspect = timeline ? showcaseAspectRatio(timeline->settings.aspect) : kPortrait;
    _frame = showcaseFrameRect(QSizeF(size()), aspect);
    _statusPanel->setGeometry(_frame.toAlignedRect());
    syncTexture(_frame.size());
}

void ShowcaseViewport::syncTexture(QSizeF size) {
    if (size.width() <= 0 || size.height() <= 0) return;
    if (_lastRequested && *_lastRequested == size) return;
    _lastRequested = size;
    const double ratio = devicePixelRatioF();
    _resizeTimer->stop();
    _resizeTimer->disconnect();
    connect(_resizeTimer, &QTimer::timeout, this, [this, size, ratio] { applyTextureSize(size, ratio); });
    if (!_firstAttachRequested) {
        _firstAttachRequested = true;
        QTimer::singleShot(0, this, [this, size, ratio] { applyTextureSize(size, ratio); });
    } else {
        _resizeTimer->start();
    }
}

void ShowcaseViewport::applyTextureSize(QSizeF size, double ratio) {
    if (!_lastRequested || *_lastRequested != size) return;
    QPointer<ShowcaseViewport> self(this);
    static_cast<void>(attachInto(
        self, _alive, size, ratio, [self](QSizeF wanted) { return self && self->_lastRequested == wanted; },
        [self](int id) {
            if (!self) return;
            self->_textureId = id;
            self->updateStatus();
            self->presentCurrent();
        }));
}

void ShowcaseViewport::iconChanged(bool now) {
    ++_iconWanted;
    _iconFailure.reset();
    if (now) {
        _iconTimer->stop();
        renderIcon();
    } else {
        _iconTimer->start();
    }
    if (!_iconWaits.empty()) hurryIcon();
}

void ShowcaseViewport::hurryIcon() {
    // A render on its way lands first: starting another would drop it, and inputs that keep
    // landing while the design is drawn would never let one land.
    if (_iconInFlight || (!_iconTimer->isActive() && _iconShown >= _iconWanted)) return;
    _iconTimer->stop();
    renderIcon();
}

void ShowcaseViewport::renderIcon() {
    if (!_driver) return;
    const int generation = ++_iconGeneration;
    const int wanted = _iconWanted;
    _iconInFlight = true;
    // The render before this one is stale by now: its answer would be dropped.
    _iconWork.cancel();
    _iconWork = WorkCancelToken();
    const WorkCancelScope cancellable(_iconWork);
    QPointer<ShowcaseViewport> self(this);
    // The Showcase's own icon picture when it loads, else the open design; a missing picture is told once.
    const ShowcaseIconRender render = showcaseIconPictureRender(_providers, [self](const std::string& path) {
        if (self) showShowcaseMissingIconNotice(path, self->_warnedPaths);
    });
    static_cast<void>(renderIconInto(
        self, render, generation, &_iconGeneration, _driver.get(), _alive,
        [self, wanted](const QImage& icon) {
            if (!self || !self->_driver) return;
            self->_iconInFlight = false;
            self->_iconShown = std::max(self->_iconShown, wanted);
            // An export of a moving design puts the icon of each of its frames on the screen itself.
            if (self->drawsOwnIcons()) {
                self->_iconAfterExport = true;
            } else {
                self->_driver->setIcon(icon);
                self->iconSettled();
            }
            self->settleIconWaits();
            self->renderChangesSince();
        },
        [self, wanted](std::string why) {
            if (!self) return;
            self->_iconInFlight = false;
            if (wanted == self->_iconWanted) self->_iconFailure = std::move(why);
            // The scene comes without the design: a failure does not keep it from being shown.
            self->iconSettled();
            self->settleIconWaits();
            self->renderChangesSince();
        }));
}

void ShowcaseViewport::renderChangesSince() {
    // What changed while the render was on its way, once the edit pause is over.
    if (!_iconInFlight && !_iconTimer->isActive() && _iconShown < _iconWanted && !_iconFailure) renderIcon();
}

void ShowcaseViewport::settleIconWaits() {
    if (_iconWaits.empty()) return;
    const bool current = !_iconInFlight && _iconShown >= _iconWanted && !_iconTimer->isActive();
    if (current || _iconFailure) {
        for (const std::shared_ptr<IconWait>& wait : std::exchange(_iconWaits, {})) {
            if (wait->answered.isOpen()) continue;
            if (!current) wait->failure = _iconFailure;
            wait->answered.open();
        }
        return;
    }
    hurryIcon();
}

Task<bool> ShowcaseViewport::currentIcon() {
    if (!*_alive) co_return false;
    if (!_driver) co_return true;
    auto wait = std::make_shared<IconWait>();
    _iconWaits.push_back(wait);
    settleIconWaits();
    QTimer::singleShot(kShowcaseIconWait, this, [wait] {
        if (wait->answered.isOpen()) return;
        wait->failure = ShowcaseIconUnavailable::late().reason();
        wait->answered.open();
    });
    Task<bool> answering = awaitIconWait(std::move(wait));
    co_return co_await answering;
}

bool ShowcaseViewport::drawsOwnIcons() const {
    return _providers.read(showcaseExportProvider).phase != ShowcaseExportPhase::idle &&
           AppIconPlayback::moves(_providers.read(editorDocumentProvider));
}

void ShowcaseViewport::retry() {
    if (!_driver) return;
    _driver->reset();
    presentCurrent();
}

void ShowcaseViewport::updateStatus() {
    const ShowcaseSceneStatus now = status();
    const bool show = now != ShowcaseSceneStatus::ready || !_textureId;
    _statusPanel->setVisible(show);
    _statusText->setText(statusText(now));
    const bool stopped = now == ShowcaseSceneStatus::offline || now == ShowcaseSceneStatus::failed ||
                         now == ShowcaseSceneStatus::missing;
    _spinner->setVisible(!stopped);
    _retry->setVisible(now == ShowcaseSceneStatus::offline || now == ShowcaseSceneStatus::failed);
    update();
}

void ShowcaseViewport::pollFrame() {
    // While a borrower renders (a template's preview, a still) the renderer holds its scene.
    if (!_textureId || _holding || !_ownFrames) return;
    const QImage latest = ShowcaseRenderer::instance().liveImage();
    if (latest.isNull() || latest.cacheKey() == _shown.cacheKey() || latest.cacheKey() == _staleFrame) return;
    _staleFrame = latest.cacheKey();
    if (_framesLeftOut > 0) {
        --_framesLeftOut;
        return;
    }
    _shown = latest;
    ++*_ownFrames;
    update();
    // Once per viewport: how long a scene takes to come up is read from the log.
    if (!_sceneShown && _onScreenAfter && *_ownFrames >= *_onScreenAfter) {
        _sceneShown = true;
        logDebug("[showcase]", "the 3D scene is on screen");
    }
}

void ShowcaseViewport::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TessarynPalette palette = _providers.read(tessarynPaletteProvider);
    painter.fillRect(rect(), QColor::fromRgba(palette.background));
    if (_textureId && !_shown.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        _tools->paintFrame(painter, _frame, _shown);
    } else {
        painter.fillRect(_frame, QColor::fromRgba(palette.surface));
    }
    // The safe area: 90 % of each side.
    QColor guide = QColor::fromRgba(palette.textMuted);
    guide.setAlphaF(0.35);
    painter.setPen(QPen(guide, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(_frame.adjusted(_frame.width() * 0.05, _frame.height() * 0.05, -_frame.width() * 0.05,
                                     -_frame.height() * 0.05));
    _tools->paintOverlays(painter);
}

}  // namespace vd
