#include "state/library/gradient_library.h"

#include "framework/logging/log.h"
#include "core/fill/fill_style.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>

namespace vd {

namespace {

struct LoadWait {
    std::shared_ptr<void> keep;
    bool* done;
    std::vector<std::coroutine_handle<>>* waiters;
    bool await_ready() const { return *done; }
    void await_suspend(std::coroutine_handle<> handle) const { waiters->push_back(handle); }
    void await_resume() const {}
};

}  // namespace

bool GradientLibraryEntry::operator==(const GradientLibraryEntry& other) const {
    const bool sameRamp = ramp && other.ramp ? *ramp == *other.ramp : !ramp && !other.ramp;
    return id == other.id && name == other.name && gradient == other.gradient && sameRamp;
}

Json GradientLibraryEntry::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["gradient"] = FillStyle(gradient).toJson();
    if (ramp) json["ramp"] = *ramp;
    return json;
}

std::optional<GradientLibraryEntry> GradientLibraryEntry::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto id = value.find("id");
    const auto gradient = value.find("gradient");
    if (id == value.end() || !id->is_string() || gradient == value.end() || !gradient->is_object()) return std::nullopt;
    GradientLibraryEntry entry;
    try {
        const FillStyle fill = FillStyle::fromJson(*gradient);
        if (!fill.isGradient() || fill.gradient()->stops.size() < 2) return std::nullopt;
        entry.gradient = *fill.gradient();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    entry.id = id->get<std::string>();
    entry.name = "Gradient";
    if (const auto name = value.find("name"); name != value.end() && name->is_string()) {
        const QString trimmed = QString::fromStdString(name->get<std::string>()).trimmed();
        if (!trimmed.isEmpty()) entry.name = trimmed.toStdString();
    }
    if (const auto ramp = value.find("ramp"); ramp != value.end() && ramp->is_object())
        entry.ramp = std::make_shared<const Json>(*ramp);
    return entry;
}

GradientLibraryNotifier::GradientLibraryNotifier(GradientLibraryStorage storage) : _storage(std::move(storage)) {}

GradientLibraryNotifier::~GradientLibraryNotifier() {
    *_alive = false;
}

const Provider<GradientLibraryStorage> gradientLibraryStorageProvider([](Ref&) { return GradientLibraryStorage{}; });
const NotifierProvider<GradientLibraryNotifier> gradientLibraryProvider;

std::vector<GradientLibraryEntry> GradientLibraryNotifier::build(Ref& ref) {
    if (!_storage) _storage = ref.read(gradientLibraryStorageProvider);
    if (!_started) {
        _started = true;
        _inBuild = true;
        static_cast<void>(load());
        _inBuild = false;
        // A store that answers at once has finished the load inside build.
        return std::exchange(_loadedInBuild, {});
    }
    return {};
}

Task<void> GradientLibraryNotifier::load() {
    auto alive = _alive;
    auto loaded = _loaded;
    std::vector<GradientLibraryEntry> entries;
    std::exception_ptr failure;
    try {
        Json file;
        if (_storage && _storage->read) file = co_await _storage->read();
        if (file.is_object()) {
            const auto list = file.find("gradients");
            if (list != file.end() && list->is_array())
                for (const auto& element : *list)
                    if (auto entry = GradientLibraryEntry::fromJson(element)) entries.push_back(std::move(*entry));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (*alive && !failure && _inBuild) {
        _loadedInBuild = std::move(entries);
    } else if (*alive && !failure) {
        // Entries added before the load finished stay, after the loaded ones.
        for (const auto& added : state())
            if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.id == added.id; }))
                entries.push_back(added);
        setState(entries);
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            logDebug("GradientLibrary", std::string("gradient library load failed: ") + error.what());
        } catch (...) {
            logDebug("GradientLibrary", "gradient library load failed: unknown error");
        }
    }
    loaded->done = true;
    for (auto handle : std::exchange(loaded->waiters, {})) handle.resume();
}

std::string GradientLibraryNotifier::add(const GradientFill& gradient) {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    GradientLibraryEntry entry;
    entry.id = "grad_" + std::to_string(micros) + "_" + std::to_string(_counter++);
    entry.name = "Gradient " + std::to_string(state().size() + 1);
    entry.gradient = GradientFill{};
    entry.gradient.stops = gradient.stops;
    auto next = state();
    next.push_back(entry);
    setState(next);
    requestSave();
    return entry.id;
}

void GradientLibraryNotifier::remove(const std::string& id) {
    auto next = state();
    std::erase_if(next, [&](const auto& entry) { return entry.id == id; });
    setState(next);
    requestSave();
}

void GradientLibraryNotifier::requestSave() {
    _save->wanted = true;
    if (!_save->running) static_cast<void>(saveLoop());
}

Task<void> GradientLibraryNotifier::saveLoop() {
    auto alive = _alive;
    auto loaded = _loaded;
    auto save = _save;
    save->running = true;
    LoadWait wait{loaded, &loaded->done, &loaded->waiters};
    co_await wait;
    while (*alive && save->wanted) {
        save->wanted = false;
        if (!_storage || !_storage->write) break;
        Json file = Json::object();
        file["version"] = 1;
        file["gradients"] = Json::array();
        for (const auto& entry : state()) file["gradients"].push_back(entry.toJson());
        auto write = _storage->write;
        try {
            co_await write(std::move(file));
        } catch (const std::exception& error) {
            logDebug("GradientLibrary", std::string("gradient library save failed: ") + error.what());
        } catch (...) {
            logDebug("GradientLibrary", "gradient library save failed: unknown error");
        }
    }
    save->wanted = false;
    save->running = false;
}

}  // namespace vd
