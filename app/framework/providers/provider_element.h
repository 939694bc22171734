// The live instance of one provider inside a container: its place in the dependency graph
// and its freshness. A change marks direct dependents dirty and theirs "to check"; values
// are recomputed when read, or at once when something listens, each at most once a change.
#pragma once

#include "framework/lifetime/alive_token.h"
#include "framework/providers/provider_subscription.h"

#include <functional>
#include <memory>
#include <vector>

namespace vd {

class ProviderContainer;
class Ref;

class ProviderElement {
  public:
    explicit ProviderElement(ProviderContainer& container);
    virtual ~ProviderElement();
    ProviderElement(const ProviderElement&) = delete;
    ProviderElement& operator=(const ProviderElement&) = delete;

    ProviderContainer& container() const { return _container; }
    Ref& ref() { return *_ref; }
    bool isBuilding() const { return _building; }
    bool isClean() const { return _status == Status::Clean; }

    // Brings the value up to date: rebuilds when dirty, or when a dependency turns out changed.
    void ensureFresh();
    // Forces a rebuild on next read (at once when something listens).
    void invalidate();

    // Used while this element builds: a watch of the whole value, or of a part of it, where
    // partChanged tells whether the part now differs from what this build saw.
    void addDependency(ProviderElement& dependency);
    void addPartDependency(ProviderElement& dependency, std::function<bool()> partChanged);
    void addDisposer(std::function<void()> disposer);
    void keepSubscription(ProviderSubscription subscription);

    virtual bool hasListeners() const = 0;

    // Ends the element: onDispose callbacks, own subscriptions, listeners told, graph left.
    void dispose();

    // Expires when the element is disposed.
    AliveToken aliveToken() const { return _alive.token(); }

    // An auto-disposing element is dropped from its container once nothing listens to it and
    // no other provider depends on it (checked on the next turn of the event loop).
    void setAutoDispose(bool autoDispose) { _autoDispose = autoDispose; }
    bool isUnused() const { return _autoDispose && !_disposed && !_building && !hasListeners() && _dependents.empty(); }

  protected:
    // Computes and stores the new value.
    virtual void performBuild() = 0;
    // Tells the listeners about the changes stored since the last delivery.
    virtual void deliver() = 0;
    virtual void disposeListeners() = 0;

    // The value changed: dependents must rebuild, theirs must check.
    void markDependentsDirty();
    // Asks the container to call deliver() once no build is running.
    void queueDelivery();
    void requestFlush();
    // A listener went away: drop the element later if that was the last use.
    void noteLostUse();

  private:
    friend class ProviderContainer;
    enum class Status { Clean, Check, Dirty };

    struct Dependency {
        ProviderElement* element = nullptr;
        bool whole = false;
        std::vector<std::function<bool()>> partChecks;
    };

    void rebuild();
    void markCheck();
    void detachDependencies();
    void detachDependents();
    void closeOwnResources();
    Dependency& dependencyOn(ProviderElement& dependency);
    bool watchesWhole(const ProviderElement* dependency) const;
    bool watchedPartChanged(const ProviderElement* dependency) const;

    ProviderContainer& _container;
    std::unique_ptr<Ref> _ref;
    AliveFlag _alive;
    Status _status = Status::Dirty;
    bool _building = false;
    bool _hasBuilt = false;
    bool _disposed = false;
    bool _autoDispose = false;
    std::vector<Dependency> _dependencies;
    std::vector<ProviderElement*> _dependents;
    std::vector<std::function<void()>> _disposers;
    std::vector<ProviderSubscription> _subscriptions;
};

}  // namespace vd
