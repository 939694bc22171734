/*
 * Puts every back-end call into a coroutine that counts it as in flight, and queues those that
 * must not overlap. Scene, picture, texture and frame work each have their own chain of gates: a
 * step waits for the gate of the step before it and opens its own when done, while the chains run
 * independently of each other. Errors are held as values until the counters and gates are settled,
 * and only then thrown to the caller. Disposal refuses new work first, then lets the counted work
 * finish before the back-end goes.
 */
#include "services/showcase/renderer/showcase_renderer.h"

#include "framework/logging/log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace vd {
namespace {

// A function-local static, so the factory exists before its first use whatever the order of static
// initialisation.
std::function<std::unique_ptr<ShowcaseBackend>()>& backendFactory() {
    static std::function<std::unique_ptr<ShowcaseBackend>()> factory = [] { return createShowcaseBackend(); };
    return factory;
}

std::unique_ptr<ShowcaseRenderer>& currentRenderer() {
    static std::unique_ptr<ShowcaseRenderer> renderer;
    return renderer;
}

// The pointer must not be null: rethrowing is the only way to reach the message, and it needs a
// stored exception.
std::string errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

// Scales the 32-pixel limit by live height over export height: an export of 1080 shown at 540
// gives 16. Without a usable export height the full 32 applies, and a tiny live view still gets at
// least 1.
int showcaseLiveMaxCoc(int exportHeight, double liveHeight) {
    if (exportHeight <= 0) return 32;
    const double limit = std::round(liveHeight * 32.0 / exportHeight);
    return static_cast<int>(std::clamp(limit, 1.0, 32.0));
}

// The outcome of a finished task, either a value or an error. take() moves the value out, so it is
// meant to be called once.
template <typename T>
struct ShowcaseRenderer::Captured {
    std::optional<T> value{};
    std::exception_ptr error{};
    T take() {
        if (error) std::rethrow_exception(error);
        return std::move(*value);
    }
};

// std::optional cannot hold void, so an operation without a result keeps just its error.
template <>
struct ShowcaseRenderer::Captured<void> {
    std::exception_ptr error{};
    void take() {
        if (error) std::rethrow_exception(error);
    }
};

// Waits for a task and returns its exception as data. Callers can then do their clean-up on one
// path for success and failure, and throw afterwards with take().
template <typename T>
Task<ShowcaseRenderer::Captured<T>> ShowcaseRenderer::capture(Task<T> task) {
    Captured<T> captured;
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            captured.value.emplace(co_await task);
    } catch (...) {
        captured.error = std::current_exception();
    }
    co_return captured;
}

ShowcaseRenderer::ShowcaseRenderer(std::unique_ptr<ShowcaseBackend> backend) : _backend(std::move(backend)) {}

// Built on demand with whatever factory is set at that moment; changing the factory later leaves
// an existing renderer as it is.
ShowcaseRenderer& ShowcaseRenderer::instance() {
    std::unique_ptr<ShowcaseRenderer>& renderer = currentRenderer();
    if (!renderer) renderer = std::make_unique<ShowcaseRenderer>(backendFactory()());
    return *renderer;
}

void ShowcaseRenderer::setBackendFactoryForTesting(std::function<std::unique_ptr<ShowcaseBackend>()> factory) {
    // An empty function brings the default back-end factory back.
    backendFactory() = factory ? std::move(factory) : [] { return createShowcaseBackend(); };
}

void ShowcaseRenderer::resetInstanceForTesting() {
    currentRenderer().reset();
}

// The gate for new work: once disposal has begun, operations that ask for the back-end here are
// refused with an exception.
ShowcaseBackend& ShowcaseRenderer::ready() {
    if (_disposed) throw std::logic_error("Showcase renderer is not available here");
    return *_backend;
}

// A gate opens only once, so each busy period gets a new one. With two overlapping operations the
// count goes 0, 1, 2, 1, 0: the first makes the gate, and the last to end opens it.
void ShowcaseRenderer::beginFlight() {
    if (_inFlight++ == 0) _allLanded = std::make_shared<OneShotGate>();
}

void ShowcaseRenderer::endFlight() {
    if (--_inFlight == 0) _allLanded->open();
}

template <typename T, typename Op>
Task<T> ShowcaseRenderer::run(Op op) {
    // Asked for before the flight is counted, so a refused call leaves the count untouched.
    ShowcaseBackend& backend = ready();
    beginFlight();
    Captured<T> result = co_await capture<T>(op(backend));
    // Must come before take(), which may throw: a count left raised would keep disposal waiting
    // forever.
    endFlight();
    co_return result.take();
}

// One link of a chain. If A and then B are called, B finds A's gate in the chain, leaves its own
// there for C, and starts its operation only when A's gate opens.
template <typename T, typename Op>
Task<T> ShowcaseRenderer::chainStep(std::shared_ptr<OneShotGate>& chain, ShowcaseBackend& backend, Op op) {
    // Swapped before the first suspension, so the chain follows call order.
    std::shared_ptr<OneShotGate> previous = std::exchange(chain, std::make_shared<OneShotGate>());
    // Kept locally because a later call may replace the chain's gate while this one waits.
    std::shared_ptr<OneShotGate> mine = chain;
    co_await *previous;
    Captured<T> result = co_await capture<T>(op(backend));
    // Opened before the result is taken, so a failed step passes its error to its own caller and
    // the next step still runs.
    mine->open();
    co_return result.take();
}

// The wait for the chain happens inside run(), so a queued operation already counts as in flight
// and disposal waits for it too.
template <typename T, typename Op>
Task<T> ShowcaseRenderer::chained(std::shared_ptr<OneShotGate>& chain, Op op) {
    return run<T>([this, &chain, op](ShowcaseBackend& backend) { return chainStep<T>(chain, backend, op); });
}

// The first answer is kept for the life of the renderer, a failure included: an exception from the
// back-end becomes "unavailable, gpu" and is not tried again. A known answer is returned even
// after disposal, since it is looked up before ready().
Task<ShowcaseRendererAvailability> ShowcaseRenderer::probe() {
    if (_availability) co_return *_availability;
    if (_probing) {
        // A second first probe shares the start of the one in progress.
        std::shared_ptr<OneShotGate> probing = _probing;
        co_await *probing;
        if (_availability) co_return *_availability;
    }
    ShowcaseBackend& backend = ready();
    // The local copy is needed at the end, where the member is cleared before the gate opens. By
    // then the answer is stored, so callers who waited find it at once.
    std::shared_ptr<OneShotGate> probing = _probing = std::make_shared<OneShotGate>();
    beginFlight();
    Captured<ShowcaseRendererAvailability> result = co_await capture(backend.probe());
    endFlight();
    if (result.error) {
        logDebug("[showcase]", "renderer probe failed - " + errorText(result.error));
        _availability = ShowcaseUnavailable{ShowcaseUnavailableReason::gpu};
    } else {
        _availability = *result.value;
    }
    _probing.reset();
    probing->open();
    co_return *_availability;
}

Task<int> ShowcaseRenderer::attachTexture(QSizeF size, double pixelRatio) {
    return chained<int>(_textureChain, [this, size, pixelRatio](ShowcaseBackend& backend) {
        return attachNow(backend, size, pixelRatio);
    });
}

// Resizes the live texture if there is one and attaches a new one otherwise; either call may give
// a new id. 800 x 600 at a ratio of 2 becomes 1600 x 1200 physical pixels.
Task<int> ShowcaseRenderer::attachNow(ShowcaseBackend& backend, QSizeF size, double pixelRatio) {
    const QSizeF physical = size * pixelRatio;
    const int id = _liveTextureId ? co_await backend.resizeTexture(physical) : co_await backend.attachTexture(physical);
    // Id and height are stored before the blur limit is synchronised, which does nothing while
    // either is missing.
    _liveTextureId = id;
    _liveHeight = physical.height();
    co_await syncLiveMaxCoc(backend);
    co_return id;
}

Task<void> ShowcaseRenderer::detachTexture() {
    // Detaching after disposal is a finished task rather than an error, because ready() would
    // throw.
    if (_disposed) return []() -> Task<void> { co_return; }();
    return chained<void>(_textureChain, [this](ShowcaseBackend& backend) { return detachNow(backend); });
}

Task<void> ShowcaseRenderer::detachNow(ShowcaseBackend& backend) {
    if (!_liveTextureId) co_return;
    // Cleared before the back-end call suspends, so a show() running meanwhile no longer renders
    // to the departing texture. Forgetting the last limit makes the next attach send it again.
    _liveTextureId.reset();
    _liveHeight.reset();
    _lastMaxCoc.reset();
    _shown = false;
    co_await backend.detachTexture();
}

// Not chained: shows do not wait for model loads, pictures or one another.
Task<void> ShowcaseRenderer::show(ShowcaseRenderState state) {
    return run<void>([this, state](ShowcaseBackend& backend) { return showNow(backend, state); });
}

Task<void> ShowcaseRenderer::showNow(ShowcaseBackend& backend, ShowcaseRenderState state) {
    co_await backend.apply(std::move(state));
    _shown = true;
    // Tested after the state was applied, so a texture attached or detached during that wait is
    // taken into account. Without one the state is still applied, just not rendered live.
    if (_liveTextureId) co_await backend.renderLive();
}

// Device, backdrop, props and the two releases share the scene chain, so a release waits for loads
// asked for earlier and cannot be overtaken by them.
Task<void> ShowcaseRenderer::loadDevice(ShowcaseDeviceAsset asset) {
    return chained<void>(_sceneChain, [asset](ShowcaseBackend& backend) { return backend.loadDevice(asset); });
}

Task<void> ShowcaseRenderer::loadBackdrop(ShowcaseBackdropAsset asset) {
    return chained<void>(_sceneChain, [asset](ShowcaseBackend& backend) { return backend.loadBackdrop(asset); });
}

Task<void> ShowcaseRenderer::setProps(std::vector<ShowcasePropModel> models) {
    return chained<void>(_sceneChain, [models](ShowcaseBackend& backend) { return backend.setProps(models); });
}

// Shares the picture chain with the icon, the raw pixels and the backdrop fill: a large picture
// asked for first cannot land after, and replace, a smaller one asked for later.
Task<void> ShowcaseRenderer::setScreenTexture(QImage image, std::optional<ShowcaseIconSlots> iconSlots,
                                              ShowcaseScreenSlot slot, std::optional<QImage> wallpaper) {
    return chained<void>(_pictureChain, [image, iconSlots, slot, wallpaper](ShowcaseBackend& backend) {
        return backend.setScreenTexture(image, iconSlots, slot, wallpaper);
    });
}

Task<void> ShowcaseRenderer::setIconTexture(QImage image) {
    return chained<void>(_pictureChain, [image](ShowcaseBackend& backend) { return backend.setIconTexture(image); });
}

Task<void> ShowcaseRenderer::setScreenPixels(QByteArray rgba, int width, int height, ShowcaseScreenSlot slot) {
    return chained<void>(_pictureChain, [rgba, width, height, slot](ShowcaseBackend& backend) {
        return backend.setScreenPixels(rgba, width, height, slot);
    });
}

Task<void> ShowcaseRenderer::setBackdrop(uint32_t color) {
    return run<void>([color](ShowcaseBackend& backend) { return backend.setBackdrop(color); });
}

Task<void> ShowcaseRenderer::setBackdropFill(std::optional<QImage> image) {
    return chained<void>(_pictureChain, [image](ShowcaseBackend& backend) { return backend.setBackdropFill(image); });
}

Task<void> ShowcaseRenderer::setFinish(ShowcaseFinish finish) {
    return run<void>([finish](ShowcaseBackend& backend) { return backend.setFinish(finish); });
}

Task<void> ShowcaseRenderer::setEnvironment(ShowcaseEnvironment environment) {
    return run<void>([environment](ShowcaseBackend& backend) { return backend.setEnvironment(environment); });
}

Task<void> ShowcaseRenderer::setEnvironmentBackground(std::optional<QByteArray> sky) {
    return run<void>([sky](ShowcaseBackend& backend) { return backend.setEnvironmentBackground(sky); });
}

Task<void> ShowcaseRenderer::setKeyLight(ShowcaseKeyLight keyLight) {
    return run<void>([keyLight](ShowcaseBackend& backend) { return backend.setKeyLight(keyLight); });
}

Task<void> ShowcaseRenderer::setAccentLights(std::vector<ShowcaseAccentLight> lights) {
    return run<void>([lights](ShowcaseBackend& backend) { return backend.setAccentLights(lights); });
}

Task<void> ShowcaseRenderer::setColorGrade(ShowcaseGrade grade) {
    return run<void>([grade](ShowcaseBackend& backend) { return backend.setColorGrade(grade); });
}

Task<std::optional<ShowcasePick>> ShowcaseRenderer::pick(QPointF offset) {
    return run<std::optional<ShowcasePick>>([offset](ShowcaseBackend& backend) { return backend.pick(offset); });
}

// All captures share the frame chain. Pausing is a plain on/off switch, so overlapping captures
// would let the first to finish resume live rendering under the other.
Task<QByteArray> ShowcaseRenderer::renderFrame(ShowcaseRenderState state, QSize size) {
    return chained<QByteArray>(_frameChain, [this, state, size](ShowcaseBackend& backend) {
        return captureNow(backend, state, size, false);
    });
}

Task<QByteArray> ShowcaseRenderer::renderEnhancedFrame(ShowcaseRenderState state, QSize size) {
    return chained<QByteArray>(_frameChain, [this, state, size](ShowcaseBackend& backend) {
        return captureNow(backend, state, size, true);
    });
}

Task<QByteArray> ShowcaseRenderer::captureNow(ShowcaseBackend& backend, ShowcaseRenderState state, QSize size,
                                              bool enhanced) {
    backend.setLivePaused(true);
    // Named before it is awaited: GCC 12 destroys a task chosen by ?: inside co_await twice.
    Task<QByteArray> rendering =
        enhanced ? backend.renderEnhancedFrame(std::move(state), size) : backend.renderFrame(std::move(state), size);
    Captured<QByteArray> frame = co_await capture(std::move(rendering));
    // Resumes before take(), which throws if the capture failed.
    backend.setLivePaused(false);
    co_return frame.take();
}

// The whole series is one step of the frame chain under a single pause, so no other capture comes
// between two of its offsets.
Task<std::vector<QByteArray>> ShowcaseRenderer::renderJitteredFrames(ShowcaseRenderState state, QSize size,
                                                                     std::vector<QPointF> offsets) {
    return chained<std::vector<QByteArray>>(_frameChain, [this, state, size, offsets](ShowcaseBackend& backend) {
        return captureJitteredNow(backend, state, size, offsets);
    });
}

Task<std::vector<QByteArray>> ShowcaseRenderer::captureJitteredNow(ShowcaseBackend& backend, ShowcaseRenderState state,
                                                                   QSize size, std::vector<QPointF> offsets) {
    backend.setLivePaused(true);
    Captured<std::vector<QByteArray>> frames =
        co_await capture(backend.renderJitteredFrames(std::move(state), size, std::move(offsets)));
    backend.setLivePaused(false);
    co_return frames.take();
}

// Checked before ready() is reached, so ending an export without a working renderer is quiet. On
// the frame chain the release comes after the frames already asked for.
Task<void> ShowcaseRenderer::endExport() {
    if (_disposed || !_availability || !std::holds_alternative<ShowcaseAvailable>(*_availability)) co_return;
    co_await chained<void>(_frameChain, [](ShowcaseBackend& backend) { return backend.endExport(); });
}

void ShowcaseRenderer::setExportFrameHeight(int height) {
    if (_disposed || _exportFrameHeight == height) return;
    _exportFrameHeight = height;
    // Without a live texture the height is only stored; the next attach applies it.
    if (!_liveTextureId) return;
    // Started but not awaited: the setter returns at once, and an error in this update does not
    // reach its caller.
    Task<void> sync = run<void>([this](ShowcaseBackend& backend) { return syncLiveMaxCoc(backend); });
}

// Called after an attach and after a change of export height, as the limit depends on both
// heights. For an export of 2160 and a live texture of 1080 it sends 16.
Task<void> ShowcaseRenderer::syncLiveMaxCoc(ShowcaseBackend& backend) {
    if (!_liveHeight || !_exportFrameHeight || !_liveTextureId) co_return;
    const int limit = showcaseLiveMaxCoc(*_exportFrameHeight, *_liveHeight);
    if (_lastMaxCoc == limit) co_return;
    // Noted before the call suspends, so a second update with the same limit does not send it
    // again.
    _lastMaxCoc = limit;
    co_await backend.setLiveMaxCoc(limit);
    // A picture already shown is rendered again with the new limit; before the first show there is
    // nothing to refresh.
    if (_shown) co_await backend.renderLive();
}

void ShowcaseRenderer::releaseDocumentResources() {
    releaseIfStarted(&ShowcaseBackend::releaseDocumentResources, "document resources");
}

void ShowcaseRenderer::releaseProjectResources() {
    releaseIfStarted(&ShowcaseBackend::releaseProjectResources, "the replaced project's resources");
}

// Looks at the stored pointer rather than instance(), which would create a renderer merely to
// release its resources.
void ShowcaseRenderer::releaseIfStarted(Release release, const char* what) {
    ShowcaseRenderer* renderer = currentRenderer().get();
    if (!renderer || renderer->_disposed) return;
    Task<void> releasing = renderer->releaseNow(release, what);
}

// Catches its own errors because the task that starts it is never awaited.
Task<void> ShowcaseRenderer::releaseNow(Release release, const char* what) {
    try {
        co_await chained<void>(_sceneChain, [release](ShowcaseBackend& backend) { return (backend.*release)(); });
    } catch (...) {
        logDebug("[showcase]",
                 std::string("releasing ") + what + " failed - " + errorText(std::current_exception()));
    }
    // Reached after a failed release as well, so listeners are told either way. Counting up gives
    // every release a new value; after disposal has begun nothing is raised.
    if (!_disposed) _released.setValue(_released.value() + 1);
}

Task<void> ShowcaseRenderer::disposeIfStarted() {
    ShowcaseRenderer* renderer = currentRenderer().get();
    if (!renderer) co_return;
    try {
        co_await renderer->disposeOnce();
    } catch (...) {
        logDebug("[showcase]", "dispose at quit failed - " + errorText(std::current_exception()));
    }
}

// The first caller starts the disposal and later ones wait at the same gate. A failure is kept and
// thrown to each of them.
Task<void> ShowcaseRenderer::disposeOnce() {
    if (!_disposal) {
        _disposal = std::make_shared<OneShotGate>();
        std::shared_ptr<OneShotGate> disposal = _disposal;
        // The renderer and gate are passed as parameters, which live in the coroutine's frame;
        // captures would die with the temporary lambda at the first suspension.
        Task<void> disposing = [](ShowcaseRenderer* self, std::shared_ptr<OneShotGate> gate) -> Task<void> {
            Captured<void> result = co_await capture(self->dispose());
            self->_disposeError = result.error;
            gate->open();
        }(this, disposal);
    }
    std::shared_ptr<OneShotGate> disposal = _disposal;
    co_await *disposal;
    if (_disposeError) std::rethrow_exception(_disposeError);
}

Task<void> ShowcaseRenderer::dispose() {
    // Set first, so that nothing new can take off during the wait and the gate read next is the
    // last one. If nothing is in flight, that gate is already open.
    _disposed = true;
    std::shared_ptr<OneShotGate> landed = _allLanded;
    co_await *landed;
    _liveTextureId.reset();
    co_await _backend->dispose();
}

}  // namespace vd
