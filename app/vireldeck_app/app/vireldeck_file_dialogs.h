// The open and save panels of project files, starting in the folder last used for projects.
#pragma once

#include "framework/async/task.h"

#include <QString>

#include <optional>

namespace vd {

class PreferenceStore;

class VireldeckFileDialogs {
  public:
    virtual ~VireldeckFileDialogs() = default;
    // A chosen path ending in ".vireldeck", or none when the panel was cancelled.
    virtual Task<std::optional<QString>> pickSavePath(QString suggestedName) = 0;
    virtual Task<std::optional<QString>> pickOpenPath() = 0;
};

class SystemVireldeckFileDialogs : public VireldeckFileDialogs {
  public:
    explicit SystemVireldeckFileDialogs(PreferenceStore& preferences) : _preferences(preferences) {}
    Task<std::optional<QString>> pickSavePath(QString suggestedName) override;
    Task<std::optional<QString>> pickOpenPath() override;

  private:
    PreferenceStore& _preferences;
};

}  // namespace vd
