// The one edit that puts new media on a device screen. On a Showcase whose backdrop is still the
// seeded one, a picture also lends the backdrop its colours, in the same undo step, once they are
// read off the UI thread.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/provider_container.h"
#include "services/showcase/renderer/showcase_icon_slots.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// A turn at choosing what some of the device's screens show, taken as the choice is made. While
// the chosen picture is still being read, a later choice for any of the same screens makes this
// one stale, so that what lands is what was chosen last.
class ShowcaseScreenChoice {
  public:
    ShowcaseScreenChoice(ProviderContainer& providers, std::vector<ShowcaseScreenSlot> screens);
    // No later choice was made for any of its screens.
    bool isLatest() const;

    struct Turns;

  private:
    std::shared_ptr<Turns> _turns;
    std::vector<ShowcaseScreenSlot> _screens;
    std::uint64_t _number = 0;
};

// Completes after the edit, or without one when the choice has gone stale or the edit scope of
// context has gone during the backdrop load (the card itself may be rebuilt meanwhile).
Task<void> commitShowcaseScreenMedia(ProviderContainer& providers, QObject* context, ShowcaseScreenChoice choice,
                                     ShowcaseTimelineUpdate update, std::optional<std::string> picturePath);

// The card's warnings for a refused drop.
void showShowcaseNotAPictureNotice();
void showShowcaseNotAVideoNotice();

}  // namespace vd
