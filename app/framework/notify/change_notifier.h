// A Listenable that an owner notifies by hand after changing its state: the base of caches,
// registries and drivers that screens watch. UI thread only.
#pragma once

#include "framework/lifetime/alive_token.h"
#include "framework/notify/listenable.h"

#include <memory>
#include <vector>

namespace vd {

class ChangeNotifier : public Listenable {
  public:
    ChangeNotifier() = default;
    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    [[nodiscard]] Subscription addListener(std::function<void()> listener) override;
    bool hasListeners() const { return !_listeners.empty(); }

  protected:
    // Calls the listeners registered before the call, in order of registration. One removed
    // meanwhile is skipped, one added meanwhile waits for the next change, and one that
    // throws is reported to the ErrorSink without keeping the change from the others.
    // A listener may destroy the notifier; the rest are then not called.
    void notifyListeners();

  private:
    struct Entry {
        std::function<void()> listener;
        bool active = true;
    };

    std::vector<std::shared_ptr<Entry>> _listeners;
    AliveFlag _alive;
};

}  // namespace vd
