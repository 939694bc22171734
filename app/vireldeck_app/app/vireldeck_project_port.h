// What the root screen needs of the open project: its path and dirty flag, the project actions,
// the unsaved-work check and the recent list. The project state implements it; the root screen
// never reaches past it.
#pragma once

#include "framework/async/task.h"
#include "ui/dialogs/unsaved_prompt.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vd {

enum class VireldeckOpenSource { open, recent, drop, finder };

class VireldeckProjectPort {
  public:
    using Ask = std::function<Task<VireldeckUnsavedChoice>(const QString& title)>;

    virtual ~VireldeckProjectPort() = default;

    // Empty for a project never saved.
    virtual QString filePath() const = 0;
    virtual bool isDirty() const = 0;
    virtual bool hasActiveSession() const = 0;
    // The window's title for the current state.
    virtual QString windowTitle() const = 0;

    virtual Task<void> newProject(std::optional<int64_t> seed = std::nullopt) = 0;
    virtual Task<void> open(QString path, VireldeckOpenSource source) = 0;
    virtual Task<void> openWithDialog() = 0;
    virtual Task<void> save(bool saveAs) = 0;
    // True when the open project may be replaced or closed: it was clean, saved, or discarded.
    // ask is called only for unsaved work.
    virtual Task<bool> settleUnsaved(Ask ask) = 0;

    virtual Task<std::vector<QString>> loadRecents() = 0;
    // False when the recent path can no longer be reached.
    virtual Task<bool> resolveRecent(QString path) = 0;
    virtual Task<void> removeRecent(QString path) = 0;

    // Calls onChange after every change of the path, the dirty flag or the session.
    virtual void setOnChanged(std::function<void()> onChange) = 0;
};

}  // namespace vd
