// Files dropped on the whole viewport: pictures and videos go onto the device's screens (two at
// once on a device with a cover screen), a square picture that looks like an app icon becomes the
// own icon instead, and a project file opens as a project. A pure plan decides; applying it is one
// undo step.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/provider_container.h"
#include "services/showcase/renderer/showcase_icon_slots.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "ui/showcase/screen_source/showcase_file_drop_well.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vd {

struct ShowcasePlannedMedium {
    ShowcaseScreenKind kind = ShowcaseScreenKind::picture;
    std::string path{};
    ShowcaseScreenSlot slot = ShowcaseScreenSlot::main;

    bool operator==(const ShowcasePlannedMedium&) const = default;
};

struct ShowcaseViewportDropPlan {
    std::optional<std::string> projectPath{};
    std::vector<ShowcasePlannedMedium> media{};
    bool truncated = false;

    bool refused() const { return !projectPath && media.empty(); }
    ShowcaseTimeline apply(const ShowcaseTimeline& timeline) const;

    bool operator==(const ShowcaseViewportDropPlan&) const = default;
};

// The slot that opens a dropped project file; the root screen fills it while it lives.
class ShowcaseProjectDrop {
  public:
    using Handler = std::function<void(const std::string& path)>;
    static std::optional<Handler>& handler();
    // Puts owner's opener in the slot; uninstall empties the slot only while it still holds owner's.
    static void install(const void* owner, Handler opener);
    static void uninstall(const void* owner);
    // False when no handler is there.
    static bool open(const std::string& path);

  private:
    static const void*& owner();
};

// Pictures the image service reads, playable videos, then "vireldeck".
std::set<std::string> showcaseViewportDropExtensions();

// open: the device is unfolded (or there is no Showcase); hasCover: it has a cover screen.
// canPlayVideo decides whether "mp4", "mov" and "m4v" count as videos or are skipped.
ShowcaseViewportDropPlan planShowcaseViewportDrop(const std::vector<std::string>& paths, bool open, bool hasCover,
                                                  bool canPlayVideo);

// Carries a drop out; context is the viewport (its edit scope, and whether it is still shown).
Task<void> applyShowcaseViewportDrop(ProviderContainer& providers, QObject* context, std::vector<std::string> paths);

// The whole viewport as a drop target with the hover overlay over it.
class ShowcaseViewportDrop : public ShowcaseFileDropWell {
    Q_OBJECT
  public:
    ShowcaseViewportDrop(ProviderContainer& providers, QWidget* child, QWidget* parent = nullptr);

    ~ShowcaseViewportDrop() override;

    QWidget* overlay() const { return _overlay; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ProviderContainer& _providers;
    QWidget* _overlay = nullptr;
    // Held while an export runs, so the window's project drop ignores drops on the locked viewport.
    ModalDropScope::TokenPtr _exportClaim;
};

// Wraps child (the viewport) in the drop; child is re-parented into it.
QWidget* wrapInShowcaseViewportDrop(ProviderContainer& providers, QWidget* child, QWidget* parent);

}  // namespace vd
