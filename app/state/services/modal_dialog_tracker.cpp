/*
 * Keeps dialog routes and overlay tokens in function-local statics shared by the whole process,
 * keyed by address. A revision counter beside them lets a caller notice changes by comparing
 * numbers.
 */
#include "state/services/modal_dialog_tracker.h"

namespace vd {

std::map<const void*, std::function<bool()>>& ModalDialogTracker::routes() {
    static std::map<const void*, std::function<bool()>> set;
    return set;
}

std::set<const void*>& ModalDialogTracker::overlays() {
    static std::set<const void*> set;
    return set;
}

uint64_t& ModalDialogTracker::revisionCounter() {
    static uint64_t revision = 0;
    return revision;
}

uint64_t ModalDialogTracker::revision() {
    return revisionCounter();
}

void ModalDialogTracker::didPushDialog(const void* route, std::function<bool()> isActive) {
    // A second push of the same route keeps the first isActive and leaves the revision alone.
    if (routes().emplace(route, std::move(isActive)).second) ++revisionCounter();
}

void ModalDialogTracker::didPopDialog(const void* route) {
    if (routes().erase(route) > 0) ++revisionCounter();
}

void ModalDialogTracker::didReplaceDialog(const void* oldRoute, const void* newRoute, bool newIsDialog,
                                          std::function<bool()> isActive) {
    // Replacing a tracked dialog with an untracked one moves the revision by two, once for the pop
    // and once for the push.
    didPopDialog(oldRoute);
    if (newIsDialog) didPushDialog(newRoute, std::move(isActive));
}

void ModalDialogTracker::enterOverlay(const void* token) {
    if (overlays().insert(token).second) ++revisionCounter();
}

void ModalDialogTracker::exitOverlay(const void* token) {
    if (overlays().erase(token) > 0) ++revisionCounter();
}

bool ModalDialogTracker::isOpen() {
    // A route pushed without isActive is not dropped here; it stays until it is popped.
    std::erase_if(routes(), [](const auto& entry) { return entry.second && !entry.second(); });
    return !routes().empty() || !overlays().empty();
}

}  // namespace vd
