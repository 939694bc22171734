#include "framework/providers/provider_element.h"

#include "framework/providers/provider_container.h"

#include <algorithm>
#include <stdexcept>

namespace vd {

namespace {

void removeOne(std::vector<ProviderElement*>& list, ProviderElement* element) {
    auto found = std::find(list.begin(), list.end(), element);
    if (found != list.end())
        list.erase(found);
}

}  // namespace

ProviderElement::ProviderElement(ProviderContainer& container)
    : _container(container), _ref(std::make_unique<Ref>(*this)) {}

ProviderElement::~ProviderElement() = default;

void ProviderElement::ensureFresh() {
    if (_disposed)
        throw std::logic_error("Provider was disposed");
    if (_status == Status::Clean)
        return;
    if (_status == Status::Check) {
        auto dependencies = _dependencies;
        for (ProviderElement* dependency : dependencies) {
            dependency->ensureFresh();
            if (_status == Status::Dirty)
                break;
        }
        if (_status == Status::Check) {
            _status = Status::Clean;
            return;
        }
    }
    rebuild();
}

void ProviderElement::rebuild() {
    if (_building)
        throw std::logic_error("Provider depends on itself");
    closeOwnResources();
    detachDependencies();
    _container.enterBuild();
    _building = true;
    try {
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
    if (_disposed)
        return;
    const bool wasClean = _status == Status::Clean;
    _status = Status::Dirty;
    if (wasClean)
        for (ProviderElement* dependent : _dependents)
            dependent->markCheck();
    requestFlush();
}

void ProviderElement::markCheck() {
    if (_status != Status::Clean)
        return;
    _status = Status::Check;
    for (ProviderElement* dependent : _dependents)
        dependent->markCheck();
}

void ProviderElement::markDependentsDirty() {
    for (ProviderElement* dependent : _dependents) {
        const bool wasClean = dependent->_status == Status::Clean;
        dependent->_status = Status::Dirty;
        if (wasClean)
            for (ProviderElement* further : dependent->_dependents)
                further->markCheck();
    }
}

void ProviderElement::addDependency(ProviderElement& dependency) {
    if (std::find(_dependencies.begin(), _dependencies.end(), &dependency) != _dependencies.end())
        return;
    _dependencies.push_back(&dependency);
    dependency._dependents.push_back(this);
}

void ProviderElement::addDisposer(std::function<void()> disposer) { _disposers.push_back(std::move(disposer)); }

void ProviderElement::keepSubscription(ProviderSubscription subscription) {
    _subscriptions.push_back(std::move(subscription));
}

void ProviderElement::queueDelivery() { _container.queueDelivery(this); }

void ProviderElement::requestFlush() { _container.flush(); }

void ProviderElement::closeOwnResources() {
    auto disposers = std::exchange(_disposers, {});
    for (auto& disposer : disposers)
        disposer();
    _subscriptions.clear();
}

void ProviderElement::detachDependencies() {
    for (ProviderElement* dependency : _dependencies)
        removeOne(dependency->_dependents, this);
    _dependencies.clear();
}

void ProviderElement::detachDependents() {
    for (ProviderElement* dependent : _dependents) {
        removeOne(dependent->_dependencies, this);
        dependent->_status = Status::Dirty;
    }
    _dependents.clear();
}

void ProviderElement::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    closeOwnResources();
    disposeListeners();
    detachDependencies();
    detachDependents();
    _alive.reset();
}

}  // namespace vd
