// A scene driver seen as an export scene: the live viewport's or a leased headless one.
#pragma once

#include "services/export/showcase/showcase_export_scene.h"
#include "services/showcase/driver/showcase_scene_driver.h"

namespace vd {

class DriverShowcaseExportScene : public ShowcaseExportScene {
  public:
    explicit DriverShowcaseExportScene(ShowcaseSceneDriver& driver) : _driver(driver) {}
    Task<void> settled() override { return _driver.inFlight(); }
    Task<bool> applyForExport(ShowcaseShot shot) override { return _driver.applyScene(std::move(shot), true); }
    ShowcaseSceneStatus status() const override { return _driver.status(); }
    ShowcaseRenderState stateFor(const ShowcaseShot& shot) const override { return _driver.stateFor(shot); }
    void showIcon(const QImage& icon) override { _driver.setIcon(icon); }

  private:
    ShowcaseSceneDriver& _driver;
};

}  // namespace vd
