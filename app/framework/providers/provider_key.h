// The identity of a provider: the address of a long-lived provider or family object, plus
// the argument for a family member (compared by value, hashed).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace vd {

class ProviderKey {
  public:
    explicit ProviderKey(const void* origin) : _origin(origin) {}

    template <typename Arg, typename Hash = std::hash<Arg>>
    static ProviderKey member(const void* family, const Arg& arg) {
        ProviderKey key(family);
        key._argument = std::make_shared<Argument<Arg>>(arg);
        key._hash = Hash{}(arg);
        return key;
    }

    const void* origin() const { return _origin; }
    bool isFamilyMember() const { return _argument != nullptr; }

    // The family argument; only valid for a member of a family of that argument type.
    template <typename Arg>
    const Arg& argument() const {
        return static_cast<const Argument<Arg>&>(*_argument).value;
    }

    std::size_t hash() const { return std::hash<const void*>{}(_origin) ^ (_hash * 0x9e3779b97f4a7c15ULL); }

    bool operator==(const ProviderKey& other) const {
        if (_origin != other._origin || (_argument == nullptr) != (other._argument == nullptr)) return false;
        return !_argument || (_hash == other._hash && _argument->equals(*other._argument));
    }

  private:
    struct ArgumentBase {
        virtual ~ArgumentBase() = default;
        virtual bool equals(const ArgumentBase& other) const = 0;
    };
    template <typename Arg>
    struct Argument final : ArgumentBase {
        explicit Argument(Arg v) : value(std::move(v)) {}
        bool equals(const ArgumentBase& other) const override {
            const auto* same = dynamic_cast<const Argument*>(&other);
            return same && same->value == value;
        }
        Arg value;
    };

    const void* _origin;
    std::shared_ptr<const ArgumentBase> _argument;
    std::size_t _hash = 0;
};

struct ProviderKeyHash {
    std::size_t operator()(const ProviderKey& key) const { return key.hash(); }
};

}  // namespace vd
