// Families: one provider per argument, each with its own state. family(arg) gives the
// member for arg; equal arguments (by ==, hashed with Hash) give the same member.
#pragma once

#include "framework/providers/async_notifier_provider.h"
#include "framework/providers/future_provider.h"
#include "framework/providers/notifier_provider.h"
#include "framework/providers/provider.h"

#include <functional>
#include <memory>

namespace vd {

template <typename P, typename Arg, typename Hash = std::hash<Arg>>
class Family {
  public:
    using Make = std::function<P(ProviderKey key, const Arg& arg)>;

    // Declare as a long-lived object: its address is the family's identity.
    explicit Family(Make make) : _make(std::move(make)) {}
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    P operator()(const Arg& arg) const { return _make(ProviderKey::member<Arg, Hash>(this, arg), arg); }

    // Replaces every member of the family in one container.
    Override overrideWith(Make make) const {
        return Override(ProviderKey(this), true, [make](ProviderContainer& container, const ProviderKey& key) {
            return std::unique_ptr<ProviderElement>(make(key, key.argument<Arg>()).createElement(container));
        });
    }

  private:
    Make _make;
};

template <typename T, typename Arg, typename Hash = std::hash<Arg>>
class ProviderFamily : public Family<Provider<T>, Arg, Hash> {
  public:
    // With AutoDispose, each member nobody watches is dropped on its own.
    explicit ProviderFamily(std::function<T(Ref&, const Arg&)> create,
                            ProviderLifetime lifetime = ProviderLifetime::KeepAlive)
        : Family<Provider<T>, Arg, Hash>([create, lifetime](ProviderKey key, const Arg& arg) {
              return Provider<T>(
                  std::move(key), [create, arg](Ref& ref) { return create(ref, arg); }, lifetime);
          }) {}
};

// Each member's notifier is made as N(arg).
template <typename N, typename Arg, typename Hash = std::hash<Arg>>
class NotifierProviderFamily : public Family<NotifierProvider<N>, Arg, Hash> {
  public:
    NotifierProviderFamily()
        : Family<NotifierProvider<N>, Arg, Hash>([](ProviderKey key, const Arg& arg) {
              return NotifierProvider<N>(std::move(key), [arg] { return std::make_unique<N>(arg); });
          }) {}
};

// The coroutine takes its argument by value so that it stays valid across suspensions.
template <typename T, typename Arg, typename Hash = std::hash<Arg>>
class FutureProviderFamily : public Family<FutureProvider<T>, Arg, Hash> {
  public:
    explicit FutureProviderFamily(std::function<Task<T>(Ref&, Arg)> create,
                                  ProviderLifetime lifetime = ProviderLifetime::KeepAlive)
        : Family<FutureProvider<T>, Arg, Hash>([create, lifetime](ProviderKey key, const Arg& arg) {
              return FutureProvider<T>(
                  std::move(key), [create, arg](Ref& ref) { return create(ref, arg); }, lifetime);
          }) {}
};

// Each member's notifier is made as N(arg).
template <typename N, typename Arg, typename Hash = std::hash<Arg>>
class AsyncNotifierProviderFamily : public Family<AsyncNotifierProvider<N>, Arg, Hash> {
  public:
    AsyncNotifierProviderFamily()
        : Family<AsyncNotifierProvider<N>, Arg, Hash>([](ProviderKey key, const Arg& arg) {
              return AsyncNotifierProvider<N>(std::move(key), [arg] { return std::make_unique<N>(arg); });
          }) {}
};

}  // namespace vd
