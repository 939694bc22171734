/*
 * Stands in for the real backend by writing each operation into `calls` and drawing nothing.
 * Nearly every override builds a short text with the arguments worth checking and awaits `step`,
 * which records it, waits if a gate is held for that operation, and then throws if the operation
 * is listed in `failing`. The override then checks its own failure flag, where it has one, and
 * answers with canned data. Texture ids follow `_size` and `nextId`, which only the attach and
 * resize operations touch here.
 */
#include "fake_showcase_backend_fixture.h"

#include <cmath>
#include <stdexcept>

namespace vd::test {

int FakeShowcaseBackend::count(const std::string& name) const {
    int n = 0;
    for (const std::string& call : calls) n += call == name ? 1 : 0;
    return n;
}

// Takes both strings by value so they live in the coroutine's frame across the wait. The call is
// recorded before the wait, so a test can see that a held operation has begun.
Task<void> FakeShowcaseBackend::step(std::string op, std::string call) {
    calls.push_back(call);
    if (auto hold = _holds.find(op); hold != _holds.end()) {
        std::shared_ptr<OneShotGate> gate = hold->second;
        // The hold is used up before waiting, so it stops one call only, and the test may place a
        // new hold on the same op meanwhile. The local `gate` keeps the gate alive after the
        // erase.
        _holds.erase(hold);
        co_await *gate;
        // Only a held call leaves a second entry, for example "render" and later "render done".
        calls.push_back(call + " done");
    }
    // Checked after the gate, so a test can add the op to `failing` while the call is held and
    // have it fail on release.
    if (failing.count(op)) throw std::runtime_error("boom " + op);
}

Task<ShowcaseRendererAvailability> FakeShowcaseBackend::probe() {
    co_await step("probe", "probe");
    if (failProbe) throw std::runtime_error("no display");
    co_return ShowcaseAvailable{};
}

Task<int> FakeShowcaseBackend::attachTexture(QSizeF size) {
    // Part pixels round up: 319.5 x 240 becomes 320 x 240. The size is kept before the step, so it
    // stays even if the attach then throws.
    _size = QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
    co_await step("attach", "attach " + std::to_string(_size.width()) + "x" + std::to_string(_size.height()));
    co_return nextId;
}

Task<int> FakeShowcaseBackend::resizeTexture(QSizeF size) {
    const QSize whole(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
    co_await step("resize", "resize " + std::to_string(whole.width()) + "x" + std::to_string(whole.height()));
    // The id changes only with the whole pixel size. After an attach at 320 x 240, a resize to 320
    // x 239.2 still answers 7, and one to 400 x 300 answers 8. A resize that throws in `step`
    // changes neither.
    if (whole != _size) {
        _size = whole;
        ++nextId;
    }
    co_return nextId;
}

Task<void> FakeShowcaseBackend::detachTexture() {
    co_await step("detach", "detach");
}
Task<void> FakeShowcaseBackend::apply(ShowcaseRenderState) {
    co_await step("apply", "apply");
}
Task<void> FakeShowcaseBackend::renderLive() {
    co_await step("live", "live");
}
void FakeShowcaseBackend::setLivePaused(bool paused) {
    // Not a task, so it bypasses `step`: neither a hold nor `failing` affects it.
    calls.push_back(paused ? "pause" : "resume");
}
Task<void> FakeShowcaseBackend::setLiveMaxCoc(int limit) {
    co_await step("coc", "coc " + std::to_string(limit));
}
Task<void> FakeShowcaseBackend::loadDevice(ShowcaseDeviceAsset asset) {
    co_await step("device", "device " + asset.id);
}
Task<void> FakeShowcaseBackend::loadBackdrop(ShowcaseBackdropAsset asset) {
    co_await step("backdrop", "backdrop " + asset.id);
}
Task<void> FakeShowcaseBackend::setProps(std::vector<ShowcasePropModel> models) {
    co_await step("props", "props " + std::to_string(models.size()));
}
Task<void> FakeShowcaseBackend::setScreenTexture(QImage image, std::optional<ShowcaseIconSlots>,
                                                 ShowcaseScreenSlot slot, std::optional<QImage>) {
    co_await step("screen", "screen " + std::to_string(image.width()) + "x" + std::to_string(image.height()) +
                                (slot == ShowcaseScreenSlot::outer ? " outer" : " main"));
}
Task<void> FakeShowcaseBackend::setIconTexture(QImage image) {
    co_await step("icon", "icon " + std::to_string(image.width()));
}
Task<void> FakeShowcaseBackend::setScreenPixels(QByteArray, int width, int height, ShowcaseScreenSlot) {
    co_await step("pixels", "pixels " + std::to_string(width) + "x" + std::to_string(height));
}
Task<void> FakeShowcaseBackend::setBackdrop(uint32_t) {
    co_await step("backdropColor", "backdropColor");
}
Task<void> FakeShowcaseBackend::setBackdropFill(std::optional<QImage> image) {
    co_await step("fill", image ? "fill" : "fill none");
}
Task<void> FakeShowcaseBackend::setFinish(ShowcaseFinish finish) {
    co_await step("finish", "finish " + finish.id);
}
Task<void> FakeShowcaseBackend::setEnvironment(ShowcaseEnvironment environment) {
    co_await step("environment", "environment " + environment.id);
}
Task<void> FakeShowcaseBackend::setEnvironmentBackground(std::optional<QByteArray> sky) {
    co_await step("sky", sky ? "sky" : "sky none");
}
Task<void> FakeShowcaseBackend::setKeyLight(ShowcaseKeyLight) {
    co_await step("key", "key");
}
Task<void> FakeShowcaseBackend::setAccentLights(std::vector<ShowcaseAccentLight> lights) {
    co_await step("accents", "accents " + std::to_string(lights.size()));
}
Task<void> FakeShowcaseBackend::setColorGrade(ShowcaseGrade) {
    co_await step("grade", "grade");
}
Task<std::optional<ShowcasePick>> FakeShowcaseBackend::pick(QPointF) {
    co_await step("pick", "pick");
    co_return pickAnswer;
}
Task<QByteArray> FakeShowcaseBackend::renderFrame(ShowcaseRenderState, QSize size) {
    co_await step("render", "render");
    if (failRender) throw std::runtime_error("capture failed");
    co_return QByteArray(size.width() * size.height() * 4, '\xff');
}
Task<std::vector<QByteArray>> FakeShowcaseBackend::renderJitteredFrames(ShowcaseRenderState, QSize size,
                                                                        std::vector<QPointF> offsets) {
    // Shares the op "render" with renderFrame, so one hold or failure catches whichever capture
    // comes first; only the recorded text tells them apart.
    co_await step("render", "jitter " + std::to_string(offsets.size()));
    if (failRender) throw std::runtime_error("capture failed");
    co_return std::vector<QByteArray>(offsets.size(), QByteArray(size.width() * size.height() * 4, '\xff'));
}
Task<void> FakeShowcaseBackend::releaseDocumentResources() {
    co_await step("release", "release");
    if (failRelease) throw std::runtime_error("release failed");
}
Task<void> FakeShowcaseBackend::releaseProjectResources() {
    // The op is "release" here too, so a hold meant for the document's release is taken by this
    // call if it comes first.
    co_await step("release", "project release");
    if (failRelease) throw std::runtime_error("release failed");
}
Task<void> FakeShowcaseBackend::dispose() {
    co_await step("dispose", "dispose");
}

}  // namespace vd::test
