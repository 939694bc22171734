/*
 * Maps a record's "type" to the function that builds its LayerEffect, in one table shared by the
 * whole process. registerAllEffectJson fills the table from each kind's own type constant and
 * fromJson; until a type is entered, records of it are rejected. Registration locks the table
 * exclusively, while lookups share the lock.
 */
#include "layers/effects/effect_registry.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

namespace vd {
namespace {

struct Entries {
    std::shared_mutex mutex;
    // The transparent comparator std::less<> allows lookups by string_view; the map sorts by name,
    // so order keeps the sequence of entry.
    std::map<std::string, EffectRegistry::Decoder, std::less<>> decoders;
    std::vector<std::string> order;
};

Entries& entries() {
    // Built on the first call, so it is ready however early a registration runs.
    static Entries instance;
    return instance;
}

}  // namespace

void EffectRegistry::registerDecoder(std::string_view type, Decoder decoder) {
    Entries& registry = entries();
    std::unique_lock lock(registry.mutex);
    const auto [it, inserted] = registry.decoders.insert_or_assign(std::string(type), std::move(decoder));
    // A replaced decoder keeps its old place and adds no duplicate name.
    if (inserted) registry.order.emplace_back(type);
}

LayerEffect EffectRegistry::fromJson(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("A layer effect must be a JSON object");
    std::string type = "null";
    const auto member = json.find("type");
    if (member != json.end() && !member->is_null()) {
        if (!member->is_string()) throw std::invalid_argument("\"type\" of a layer effect must be a string");
        type = member->get<std::string>();
    }
    Decoder decoder;
    {
        Entries& registry = entries();
        std::shared_lock lock(registry.mutex);
        // The text "null" only serves the error message; this flag stops a missing type from
        // matching a decoder registered under that name.
        const bool known = member != json.end() && !member->is_null();
        const auto it = known ? registry.decoders.find(type) : registry.decoders.end();
        if (it == registry.decoders.end()) throw std::invalid_argument("Unknown effect type: " + type);
        // Copied so that it runs after the lock is released; a decoder may then call fromJson for
        // nested records without locking the mutex twice.
        decoder = it->second;
    }
    return decoder(json);
}

std::vector<std::string> EffectRegistry::registeredTypes() {
    Entries& registry = entries();
    std::shared_lock lock(registry.mutex);
    return registry.order;
}

namespace {

template <typename E>
void registerKind() {
    EffectRegistry::registerDecoder(E::type, [](const Json& json) { return LayerEffect(E::fromJson(json)); });
}

}  // namespace

void registerAllEffectJson() {
    registerKind<DropShadowEffect>();
    registerKind<OuterGlowEffect>();
    registerKind<InnerShadowEffect>();
    registerKind<InnerGlowEffect>();
    registerKind<StrokeEffect>();
    registerKind<ColorOverlayEffect>();
    registerKind<BevelEmbossEffect>();
    registerKind<ReflectionEffect>();
    registerKind<ExtrudeEffect>();
    registerKind<SatinEffect>();
}

}  // namespace vd
