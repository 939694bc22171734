// A ShowcaseBackend that records its calls and lets a test hold an operation open until it
// chooses, so the facade's chains can be checked without a display.
#pragma once

#include "services/showcase/renderer/showcase_backend.h"
#include "framework/async/one_shot_gate.h"
#include "support/settle_task.h"

#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vd::test {

class FakeShowcaseBackend : public ShowcaseBackend {
  public:
    // Every call, in order, e.g. "attach 200x100", "pause", "render", "resume".
    std::vector<std::string> calls{};
    bool failProbe = false;
    bool failRender = false;
    bool failRelease = false;
    std::set<std::string> failing{};  // operation names that throw "boom <name>"
    int nextId = 7;
    std::optional<ShowcasePick> pickAnswer{};

    // The next call of op waits for this gate.
    std::shared_ptr<OneShotGate> hold(const std::string& op) {
        auto gate = std::make_shared<OneShotGate>();
        _holds[op] = gate;
        return gate;
    }
    int count(const std::string& name) const;  // calls exactly equal to name

    Task<ShowcaseRendererAvailability> probe() override;
    Task<int> attachTexture(QSizeF size) override;
    Task<int> resizeTexture(QSizeF size) override;
    Task<void> detachTexture() override;
    Task<void> apply(ShowcaseRenderState state) override;
    Task<void> renderLive() override;
    void setLivePaused(bool paused) override;
    Task<void> setLiveMaxCoc(int limit) override;
    Task<void> loadDevice(ShowcaseDeviceAsset asset) override;
    Task<void> loadBackdrop(ShowcaseBackdropAsset asset) override;
    Task<void> setProps(std::vector<ShowcasePropModel> models) override;
    Task<void> setScreenTexture(QImage image, std::optional<ShowcaseIconSlots> iconSlots, ShowcaseScreenSlot slot,
                                std::optional<QImage> wallpaper) override;
    Task<void> setIconTexture(QImage image) override;
    Task<void> setScreenPixels(QByteArray rgba, int width, int height, ShowcaseScreenSlot slot) override;
    Task<void> setBackdrop(uint32_t color) override;
    Task<void> setBackdropFill(std::optional<QImage> image) override;
    Task<void> setFinish(ShowcaseFinish finish) override;
    Task<void> setEnvironment(ShowcaseEnvironment environment) override;
    Task<void> setEnvironmentBackground(std::optional<QByteArray> sky) override;
    Task<void> setKeyLight(ShowcaseKeyLight keyLight) override;
    Task<void> setAccentLights(std::vector<ShowcaseAccentLight> lights) override;
    Task<void> setColorGrade(ShowcaseGrade grade) override;
    Task<std::optional<ShowcasePick>> pick(QPointF offset) override;
    Task<QByteArray> renderFrame(ShowcaseRenderState state, QSize size) override;
    // "jitter <count>", then one white frame per offset.
    Task<std::vector<QByteArray>> renderJitteredFrames(ShowcaseRenderState state, QSize size,
                                                       std::vector<QPointF> offsets) override;
    Task<void> releaseDocumentResources() override;
    Task<void> releaseProjectResources() override;
    Task<void> dispose() override;
    QImage liveImage() const override { return {}; }

  private:
    Task<void> step(std::string op, std::string call);
    std::map<std::string, std::shared_ptr<OneShotGate>> _holds{};
    QSize _size{};
};

}  // namespace vd::test
