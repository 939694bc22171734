#include "layers/generator/generator_raster_cache.h"

#include "framework/async/one_shot_gate.h"
#include "framework/logging/log.h"
#include "layers/generator/generator_bake_cancel.h"
#include "layers/generator/generator_bakers.h"

#include <exception>
#include <utility>

namespace vd {
namespace {

GeneratorRasterCache::FontProbe& fontProbe() {
    static GeneratorRasterCache::FontProbe probe;
    return probe;
}

std::string chartFontFamily(const GeneratorRecipe& recipe) {
    const Json& style = recipe.chartStyle();
    if (!style.is_object()) return {};
    const auto found = style.find("fontFamily");
    return found != style.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

GeneratorRasterCache& GeneratorRasterCache::instance() {
    static GeneratorRasterCache cache;
    return cache;
}

GeneratorRasterCache::GeneratorRasterCache(Bake bake)
    : _bake(bake ? std::move(bake) : Bake(&GeneratorBakers::bake)) {}

GeneratorRasterCache::~GeneratorRasterCache() = default;

void GeneratorRasterCache::setFontProbe(FontProbe probe) { fontProbe() = std::move(probe); }

std::string GeneratorRasterCache::fontTerm(const GeneratorRecipe& recipe) {
    if (recipe.family() != GeneratorFamily::chart) return {};
    const std::string family = chartFontFamily(recipe);
    if (family.empty()) return "|font=1";
    bool usable = false;
    try {
        usable = fontProbe() && fontProbe()(family);
    } catch (const std::exception&) {
        usable = false;
    }
    return usable ? "|font=1" : "|font=0";
}

std::string GeneratorRasterCache::keyFor(const GeneratorRecipe& recipe, RasterSize size) {
    return recipe.signature() + fontTerm(recipe) + "|" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

GeneratorRasterCache::ImagePtr GeneratorRasterCache::imageFor(const std::string& layerId,
                                                              const GeneratorRecipe& recipe, RasterSize size) {
    std::string key = keyFor(recipe, size);
    const auto request = _requests.find(layerId);
    if (request == _requests.end() || request->second.key != key) {
        cancelBake(layerId);
        _requests.insert_or_assign(layerId, Request{key, recipe, size});
    }
    const auto shown = _shown.find(layerId);
    const bool displayed = shown != _shown.end() && shown->second.key == key;
    if (!displayed && !recallPrevious(layerId, key) && !_running.contains(layerId)) {
        const auto failed = _failedKeys.find(layerId);
        if (failed == _failedKeys.end() || failed->second != key) {
            [[maybe_unused]] Task<void> loop = bakeLoop(layerId);
        }
    }
    const auto now = _shown.find(layerId);
    return now == _shown.end() ? nullptr : now->second.image;
}

bool GeneratorRasterCache::recallPrevious(const std::string& layerId, const std::string& key) {
    const auto previous = _previous.find(layerId);
    if (previous == _previous.end() || previous->second.key != key) return false;
    Entry recalled = std::move(previous->second);
    _previous.erase(previous);
    if (const auto shown = _shown.find(layerId); shown != _shown.end()) {
        _previous.insert_or_assign(layerId, std::move(shown->second));
        _shown.erase(shown);
    }
    _shown.insert_or_assign(layerId, std::move(recalled));
    return true;
}

void GeneratorRasterCache::install(const std::string& layerId, std::string key, QImage image) {
    if (const auto shown = _shown.find(layerId); shown != _shown.end()) {
        _previous.insert_or_assign(layerId, std::move(shown->second));
        _shown.erase(shown);
    }
    _shown.insert_or_assign(layerId, Entry{std::move(key), std::make_shared<const QImage>(std::move(image))});
    _failedKeys.erase(layerId);
}

Task<void> GeneratorRasterCache::acquireSlot() {
    if (_activeBakes < kMaxBakes) {
        ++_activeBakes;
        co_return;
    }
    auto gate = std::make_shared<OneShotGate>();
    _slotWaiters.push_back(gate);
    co_await *gate;
}

void GeneratorRasterCache::releaseSlot() {
    if (_slotWaiters.empty()) {
        --_activeBakes;
        return;
    }
    // The slot passes to the first waiter without changing the count.
    const std::shared_ptr<OneShotGate> next = std::move(_slotWaiters.front());
    _slotWaiters.pop_front();
    next->open();
}

Task<void> GeneratorRasterCache::bakeLoop(std::string layerId) {
    const AliveToken alive = _alive.token();
    _running.insert(layerId);
    while (true) {
        const auto request = _requests.find(layerId);
        const auto shown = _shown.find(layerId);
        if (request == _requests.end() || (shown != _shown.end() && shown->second.key == request->second.key)) break;
        const Request wanted = request->second;
        co_await acquireSlot();
        if (!alive) co_return;
        // Removed or replaced while waiting for the slot: the next round reads the newest request.
        if (const auto current = _requests.find(layerId); current == _requests.end() || current->second.key != wanted.key) {
            releaseSlot();
            continue;
        }
        QImage image;
        std::exception_ptr failure;
        try {
            image = co_await startBake(layerId, wanted);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive) co_return;
        const RunningBake finished = _bakes.at(layerId);
        _bakes.erase(layerId);
        if (finished.holdsSlot) releaseSlot();
        // However a cancelled bake ended, its key did not fail: the next round reads the newest request.
        if (finished.cancel->load()) continue;
        if (failure) {
            _failedKeys.insert_or_assign(layerId, wanted.key);
            logFailure("GeneratorRasterCache", "GeneratorRasterCache bake failed for " + layerId, failure);
            break;
        }
        const auto now = _requests.find(layerId);
        if (now != _requests.end() && now->second.key == wanted.key) {
            install(layerId, wanted.key, std::move(image));
            notifyListeners();
            if (!alive) co_return;
        }
    }
    _running.erase(layerId);
}

Task<QImage> GeneratorRasterCache::startBake(const std::string& layerId, const Request& wanted) {
    const RunningBake& bake = _bakes.insert_or_assign(layerId, RunningBake{}).first->second;
    // The bake reads its flag from the slot as it starts.
    const AsyncScope<GeneratorBakeFlag> scope(generatorBakeCancelSlot(), bake.cancel);
    return _bake(wanted.recipe, wanted.size);
}

void GeneratorRasterCache::cancelBake(const std::string& layerId) {
    const auto bake = _bakes.find(layerId);
    if (bake == _bakes.end() || bake->second.cancel->exchange(true)) return;
    // The bake may take a moment to stop; the slot goes on at once.
    if (std::exchange(bake->second.holdsSlot, false)) releaseSlot();
}

Task<void> GeneratorRasterCache::bakeNow(std::string layerId, GeneratorRecipe recipe, RasterSize size) {
    std::string key = keyFor(recipe, size);
    if (displayedKeyFor(layerId) == key) co_return;
    if (recallPrevious(layerId, key)) {
        notifyListeners();
        co_return;
    }
    const AliveToken alive = _alive.token();
    const auto cancel = std::make_shared<std::atomic<bool>>(false);
    const auto mine = _bakesNow.emplace(layerId, cancel);
    co_await acquireSlot();
    if (!alive) co_return;
    QImage image;
    std::exception_ptr failure;
    if (!cancel->load()) {
        try {
            Task<QImage> baking = [&] {
                // The bake reads its flag from the slot as it starts.
                const AsyncScope<GeneratorBakeFlag> scope(generatorBakeCancelSlot(), cancel);
                return _bake(recipe, size);
            }();
            image = co_await baking;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive) co_return;
    }
    _bakesNow.erase(mine);
    releaseSlot();
    // A layer removed meanwhile wants nothing more: its raster would stay with no layer to drop it.
    if (cancel->load()) co_return;
    if (failure) std::rethrow_exception(failure);
    if (displayedKeyFor(layerId) == key) co_return;
    install(layerId, key, std::move(image));
    _requests.insert_or_assign(layerId, Request{std::move(key), std::move(recipe), size});
    notifyListeners();
}

std::optional<std::string> GeneratorRasterCache::displayedKeyFor(const std::string& layerId) const {
    const auto shown = _shown.find(layerId);
    if (shown == _shown.end()) return std::nullopt;
    return shown->second.key;
}

void GeneratorRasterCache::remove(const std::string& layerId) {
    cancelBake(layerId);
    const auto [first, last] = _bakesNow.equal_range(layerId);
    for (auto now = first; now != last; ++now) now->second->store(true);
    _shown.erase(layerId);
    _previous.erase(layerId);
    _requests.erase(layerId);
    _failedKeys.erase(layerId);
}

void GeneratorRasterCache::clear() {
    for (const auto& [layerId, bake] : _bakes) cancelBake(layerId);
    for (const auto& [layerId, cancel] : _bakesNow) cancel->store(true);
    _shown.clear();
    _previous.clear();
    _requests.clear();
    _failedKeys.clear();
}

}  // namespace vd
