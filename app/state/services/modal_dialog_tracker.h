// Tells menu commands whether a modal dialog or a file panel is open. Dialog routes are
// tracked as they are pushed and popped; overlays (file panels) by a token each.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace vd {

class ModalDialogTracker {
  public:
    // isActive answers false once the dialog has gone without being popped.
    static void didPushDialog(const void* route, std::function<bool()> isActive = {});
    static void didPopDialog(const void* route);
    static void didReplaceDialog(const void* oldRoute, const void* newRoute, bool newIsDialog,
                                 std::function<bool()> isActive = {});

    static void enterOverlay(const void* token);
    static void exitOverlay(const void* token);

    // Drops dialogs that are no longer active (without a revision), then answers whether any
    // dialog or overlay is open.
    static bool isOpen();
    // Grows by one on every real change of either set.
    static uint64_t revision();

  private:
    static std::map<const void*, std::function<bool()>>& routes();
    static std::set<const void*>& overlays();
    static uint64_t& revisionCounter();
};

// Counts an overlay while it lives: enters on construction, exits on destruction, also when
// the panel it guards fails.
class ModalOverlayScope {
  public:
    ModalOverlayScope() { ModalDialogTracker::enterOverlay(this); }
    ~ModalOverlayScope() { ModalDialogTracker::exitOverlay(this); }
    ModalOverlayScope(const ModalOverlayScope&) = delete;
    ModalOverlayScope& operator=(const ModalOverlayScope&) = delete;
};

}  // namespace vd
