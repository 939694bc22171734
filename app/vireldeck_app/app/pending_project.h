// The project the root screen drives until the product's project state is part of the window:
// one untitled document that is never dirty, no files and no recents.
#pragma once

#include "vireldeck_app/app/vireldeck_project_port.h"

namespace vd {

class PendingProject : public VireldeckProjectPort {
  public:
    QString filePath() const override { return {}; }
    bool isDirty() const override { return false; }
    bool hasActiveSession() const override { return _session; }
    QString windowTitle() const override;
    Task<void> newProject() override;
    Task<void> open(QString path, VireldeckOpenSource source) override;
    Task<void> openWithDialog() override;
    Task<void> save(bool saveAs) override;
    Task<bool> settleUnsaved(Ask ask) override;
    Task<std::vector<QString>> loadRecents() override;
    Task<bool> resolveRecent(QString path) override;
    Task<void> removeRecent(QString path) override;
    void setOnChanged(std::function<void()> onChange) override { _onChange = std::move(onChange); }

  private:
    bool _session = false;
    std::function<void()> _onChange;
};

}  // namespace vd
