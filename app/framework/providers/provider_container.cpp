/*
 * Finds or creates the element behind a provider, delivers changes and ends elements, dependents
 * first. A lookup climbs to the container that owns the key and stores a new element there, still
 * unbuilt. Builds anywhere in the tree are counted on the root; when the count returns to 0 the
 * root flushes, first telling listeners, then rebuilding stale elements that have listeners.
 * Queues hold a raw pointer with an alive token, so an entry whose element has been disposed
 * meanwhile is skipped.
 */
#include "framework/providers/provider_container.h"

#include "framework/logging/error_sink.h"
#include "framework/logging/log.h"

#include <QTimer>

#include <algorithm>

namespace vd {

ProviderContainer::ProviderContainer(std::vector<Override> overrides) : _overrides(std::move(overrides)) {}

ProviderContainer::ProviderContainer(ProviderContainer& parent, std::vector<Override> overrides)
    : _parent(&parent), _overrides(std::move(overrides)) {
    if (parent._disposed) throw std::logic_error("Cannot create a child of a disposed ProviderContainer");
    parent._children.push_back(this);
}

ProviderContainer::~ProviderContainer() {
    dispose();
    // A parent disposed first has set _parent to null, so this runs only while the parent still
    // lists this child.
    if (_parent) std::erase(_parent->_children, this);
}

void ProviderContainer::dispose() {
    if (_disposed) return;
    _disposed = true;
    auto children = std::exchange(_children, {});
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->dispose();
        (*it)->_parent = nullptr;
    }
    // Elements whose first build failed sit at their creation place; the rest were moved to
    // the end when first built, so dependents go before what they depend on.
    while (!_order.empty()) remove(_order.back());
    _alive.expire();
}

void ProviderContainer::remove(ProviderElement* element) {
    std::erase(_order, element);
    element->dispose();
    // Searched after dispose(), whose callbacks could insert elements and invalidate an earlier
    // iterator. The erase destroys the element, so the pointer is dead from here.
    auto found = std::find_if(_elements.begin(), _elements.end(),
                              [element](const auto& entry) { return entry.second.get() == element; });
    if (found != _elements.end()) _elements.erase(found);
}

void ProviderContainer::scheduleUnusedCheck(ProviderElement* element) {
    if (_disposed) return;
    _unused.emplace_back(element->aliveToken(), element);
    if (_unusedCheckPosted) return;
    _unusedCheckPosted = true;
    // Later, not now: a provider let go of while another rebuilds is usually watched again.
    QTimer::singleShot(0, [this, alive = _alive.token()] {
        if (alive) disposeUnused();
    });
}

void ProviderContainer::disposeUnused() {
    _unusedCheckPosted = false;
    // Removing an element detaches its dependencies, which may queue themselves as unused in turn.
    // If A alone watches B and both auto-dispose, the first round removes A and the second B,
    // without waiting for another timer.
    while (!_unused.empty()) {
        auto candidates = std::exchange(_unused, {});
        for (auto& [alive, element] : candidates)
            if (alive && element->isUnused()) remove(element);
    }
}

ProviderContainer& ProviderContainer::root() {
    return _parent ? _parent->root() : *this;
}

// An exact override wins over a family one wherever they stand in the list; among equals the first
// wins.
const Override* ProviderContainer::overrideFor(const ProviderKey& key) const {
    for (const Override& candidate : _overrides)
        if (candidate.matchesExactly(key)) return &candidate;
    for (const Override& candidate : _overrides)
        if (candidate.matchesFamilyOf(key)) return &candidate;
    return nullptr;
}

// The nearest container upwards that overrides the key, otherwise the root, so a provider that no
// container overrides has one element shared by the whole tree.
ProviderContainer& ProviderContainer::ownerFor(const ProviderKey& key) {
    if (!_parent || overrideFor(key)) return *this;
    return _parent->ownerFor(key);
}

ProviderElement& ProviderContainer::elementOf(const ProviderSource& provider) {
    if (_disposed) throw std::logic_error("ProviderContainer is disposed");
    const ProviderKey& key = provider.key();
    ProviderContainer& owner = ownerFor(key);
    auto found = owner._elements.find(key);
    if (found != owner._elements.end()) return *found->second;
    const Override* replacement = owner.overrideFor(key);
    auto element = replacement ? replacement->makeElement(owner, key) : provider.createElement(owner);
    ProviderElement* raw = element.get();
    owner._elements.emplace(key, std::move(element));
    owner._order.push_back(raw);
    // One that is only read is dropped again unless something starts to watch it.
    raw->setAutoDispose(provider.autoDisposes());
    raw->noteLostUse();
    return *raw;
}

// Dependencies finish building inside their dependent's build. If A is created first and then
// watches B, the order [A, B] becomes [B, A] once both have built, and dispose(), working from the
// back, ends A before B.
void ProviderContainer::noteFirstBuild(ProviderElement* element) {
    auto found = std::find(_order.begin(), _order.end(), element);
    if (found != _order.end()) _order.erase(found);
    _order.push_back(element);
}

void ProviderContainer::enterBuild() {
    ++root()._building;
}

void ProviderContainer::leaveBuild() {
    ProviderContainer& top = root();
    if (--top._building == 0) top.flush();
}

void ProviderContainer::queueDelivery(ProviderElement* element) {
    root()._deliveries.emplace_back(element->aliveToken(), element);
}

void ProviderContainer::collectElements(std::vector<std::pair<AliveToken, ProviderElement*>>& out) {
    for (ProviderElement* element : _order) out.emplace_back(element->aliveToken(), element);
    for (ProviderContainer* child : _children) child->collectElements(out);
}

// Delivers queued changes and brings listened providers up to date until nothing moves;
// runs only once no build is in progress, so listeners never see a half-built graph.
void ProviderContainer::flush() {
    ProviderContainer& top = root();
    if (&top != this) {
        top.flush();
        return;
    }
    if (_building > 0 || _flushing) return;
    // Reset however the pass ends, or no change would ever be delivered again.
    struct FlushingScope {
        bool& flag;
        explicit FlushingScope(bool& f) : flag(f) { flag = true; }
        ~FlushingScope() { flag = false; }
    } scope(_flushing);
    // Rebuilds in a pass may queue deliveries, and their own flush() calls return early because
    // _flushing is set, so this loop must pick them up.
    do {
        flushPass();
    } while (!_deliveries.empty());
}

void ProviderContainer::flushPass() {
    auto deliveries = std::exchange(_deliveries, {});
    for (auto& [alive, element] : deliveries) {
        if (!alive) continue;
        try {
            element->deliver();
        } catch (...) {
            ErrorSink::report(ErrorOrigin::Listener, "ProviderContainer", "A provider listener failed",
                              std::current_exception());
        }
    }
    std::vector<std::pair<AliveToken, ProviderElement*>> elements;
    collectElements(elements);
    for (auto& [alive, element] : elements) {
        // Stale elements without listeners are left as they are and computed when next read.
        if (!alive || element->isClean() || !element->hasListeners()) continue;
        try {
            element->ensureFresh();
        } catch (const std::exception& error) {
            logFailure("ProviderContainer", "A listened provider failed to rebuild", error);
        }
    }
}

}  // namespace vd
