/*
 * Keeps values fresh by pushing marks downstream and pulling values from upstream. A change marks
 * dependents Dirty or Check without computing them; ensureFresh() later walks the dependencies and
 * rebuilds only if the element is Dirty or a dependency proves changed. Each link is held twice,
 * in _dependencies on one side and _dependents on the other, and both ends must be edited
 * together. A rebuild drops the old links and records new ones as the build watches.
 */
#include "framework/providers/provider_element.h"

#include "framework/providers/provider_container.h"

#include <algorithm>
#include <stdexcept>

namespace vd {

namespace {

void removeOne(std::vector<ProviderElement*>& list, ProviderElement* element) {
    auto found = std::find(list.begin(), list.end(), element);
    if (found != list.end()) list.erase(found);
}

}  // namespace

ProviderElement::ProviderElement(ProviderContainer& container)
    : _container(container), _ref(std::make_unique<Ref>(*this)) {}

ProviderElement::~ProviderElement() = default;

void ProviderElement::ensureFresh() {
    if (_disposed) throw std::logic_error("Provider was disposed");
    if (_status == Status::Clean) return;
    if (_status == Status::Check) {
        // Copied, because a dependency that is disposed during the loop erases its entry from
        // _dependencies.
        std::vector<ProviderElement*> dependencies;
        for (const Dependency& dependency : _dependencies) dependencies.push_back(dependency.element);
        for (ProviderElement* dependency : dependencies) {
            dependency->ensureFresh();
            // Refreshing the dependency can set this element Dirty through markDependentsDirty(),
            // and then the remaining ones need no look.
            if (_status == Status::Dirty) break;
            // A dependency watched in part changes this element only when that part changed.
            if (watchedPartChanged(dependency)) {
                _status = Status::Dirty;
                break;
            }
        }
        if (_status == Status::Check) {
            _status = Status::Clean;
            return;
        }
    }
    rebuild();
}

void ProviderElement::rebuild() {
    // The status stays Dirty during a build, so with A watching B and B watching A, the inner
    // ensureFresh() on A gets here and throws instead of recursing forever.
    if (_building) throw std::logic_error("Provider depends on itself");
    // Counted as building from here, so dependencies let go of here and watched again by
    // the build are not taken for unused in between.
    _container.enterBuild();
    _building = true;
    try {
        closeOwnResources();
        detachDependencies();
        performBuild();
    } catch (...) {
        _building = false;
        _status = Status::Dirty;
        _container.leaveBuild();
        throw;
    }
    _building = false;
    _status = Status::Clean;
    if (!_hasBuilt) {
        _hasBuilt = true;
        _container.noteFirstBuild(this);
    }
    _container.leaveBuild();
}

void ProviderElement::invalidate() {
    if (_disposed) return;
    const bool wasClean = _status == Status::Clean;
    _status = Status::Dirty;
    if (wasClean)
        for (ProviderElement* dependent : _dependents) dependent->markCheck();
    requestFlush();
}

void ProviderElement::markCheck() {
    // Keeps Dirty from being weakened to Check, and ends the walk when a diamond in the graph
    // leads to the same element twice.
    if (_status != Status::Clean) return;
    _status = Status::Check;
    for (ProviderElement* dependent : _dependents) dependent->markCheck();
}

void ProviderElement::markDependentsDirty() {
    for (ProviderElement* dependent : _dependents) {
        // A part watcher only gets Check here; its stored part checks are run later, in
        // ensureFresh().
        if (!dependent->watchesWhole(this)) {
            dependent->markCheck();
            continue;
        }
        const bool wasClean = dependent->_status == Status::Clean;
        dependent->_status = Status::Dirty;
        if (wasClean)
            for (ProviderElement* further : dependent->_dependents) further->markCheck();
    }
}

ProviderElement::Dependency& ProviderElement::dependencyOn(ProviderElement& dependency) {
    auto found = std::find_if(_dependencies.begin(), _dependencies.end(),
                              [&dependency](const Dependency& entry) { return entry.element == &dependency; });
    // One entry per dependency, so watching both the whole and a part adds a single back link;
    // whole then outweighs the part checks.
    if (found != _dependencies.end()) return *found;
    dependency._dependents.push_back(this);
    return _dependencies.emplace_back(Dependency{&dependency, false, {}});
}

void ProviderElement::addDependency(ProviderElement& dependency) {
    dependencyOn(dependency).whole = true;
}

void ProviderElement::addPartDependency(ProviderElement& dependency, std::function<bool()> partChanged) {
    dependencyOn(dependency).partChecks.push_back(std::move(partChanged));
}

bool ProviderElement::watchesWhole(const ProviderElement* dependency) const {
    for (const Dependency& entry : _dependencies)
        if (entry.element == dependency) return entry.whole;
    return true;
}

// An entry watched only as a whole has no part checks and gives false; its changes arrive as Dirty
// instead.
bool ProviderElement::watchedPartChanged(const ProviderElement* dependency) const {
    for (const Dependency& entry : _dependencies)
        if (entry.element == dependency)
            return std::any_of(entry.partChecks.begin(), entry.partChecks.end(),
                               [](const auto& changed) { return changed(); });
    return false;
}

void ProviderElement::addDisposer(std::function<void()> disposer) {
    _disposers.push_back(std::move(disposer));
}

void ProviderElement::keepSubscription(ProviderSubscription subscription) {
    _subscriptions.push_back(std::move(subscription));
}

void ProviderElement::queueDelivery() {
    _container.queueDelivery(this);
}

void ProviderElement::requestFlush() {
    _container.flush();
}

void ProviderElement::noteLostUse() {
    if (isUnused()) _container.scheduleUnusedCheck(this);
}

void ProviderElement::closeOwnResources() {
    // Taken out first, so a disposer that registers another one does not alter the list being
    // walked.
    auto disposers = std::exchange(_disposers, {});
    for (auto& disposer : disposers) disposer();
    _subscriptions.clear();
}

void ProviderElement::detachDependencies() {
    auto dependencies = std::exchange(_dependencies, {});
    for (const Dependency& dependency : dependencies) {
        removeOne(dependency.element->_dependents, this);
        dependency.element->noteLostUse();
    }
}

void ProviderElement::detachDependents() {
    for (ProviderElement* dependent : _dependents) {
        std::erase_if(dependent->_dependencies, [this](const Dependency& entry) { return entry.element == this; });
        // The dependent's value came from an element that is ending, so its next read has to
        // rebuild it.
        dependent->_status = Status::Dirty;
    }
    _dependents.clear();
}

void ProviderElement::dispose() {
    if (_disposed) return;
    // Set first, so a callback that calls dispose() again returns at once and isUnused() is false
    // while listeners leave.
    _disposed = true;
    closeOwnResources();
    disposeListeners();
    detachDependencies();
    detachDependents();
    // Queued deliveries and unused checks hold this token and skip the element from now on.
    _alive.expire();
}

}  // namespace vd
