/*
 * Answers what the native services can do by asking each over its method channel and keeping the
 * replies in a process-wide map. warmUp() fills the map; statusOf() reads it and falls back to a
 * prediction for whatever is not recorded. The vision answer alone also passes through the
 * preference store, so a later start can skip its probe. Failures end as a status or as no answer,
 * and a failing store only costs the cache.
 */
#include "core/capabilities/device_capabilities.h"

#include "framework/async/timeout.h"
#include "framework/channels/method_channel.h"
#include "framework/logging/log.h"
#include "framework/prefs/preference_store.h"

#include <QSysInfo>
#include <QUrl>

#include <map>
#include <regex>

namespace vd {

namespace {

struct Settings {
    BinaryMessenger* messenger = nullptr;
    std::shared_ptr<PreferenceStore> preferences;
    std::string osVersionText;
    std::chrono::milliseconds limit = DeviceCapabilities::probeLimit;
};

Settings& settings() {
    static Settings s;
    return s;
}

std::map<DeviceCapability, CapabilityStatus>& resolved() {
    static std::map<DeviceCapability, CapabilityStatus> map;
    return map;
}

// The product name comes first, so that macOsMajorVersion() meets its number before the digits of
// the architecture, such as the 64 in arm64.
std::string osVersionText() {
    if (!settings().osVersionText.empty()) return settings().osVersionText;
    return (QSysInfo::prettyProductName() + " " + QSysInfo::currentCpuArchitecture()).toStdString();
}

std::string statusText(const CapabilityStatus& status) {
    if (std::holds_alternative<CapabilityAvailable>(status)) return "available";
    if (std::holds_alternative<CapabilityNeedsUpgrade>(status)) return "needsUpgrade";
    return "unsupported:" + unsupportedReasonName(std::get<CapabilityUnsupported>(status).reason);
}

// Reverses statusText() for the vision cache. The requirement isn't stored, so it is rebuilt for
// visionForeground, which makes this unfit for other capabilities. Unknown text gives none and
// leads to a new probe.
std::optional<CapabilityStatus> statusFromText(const std::string& text) {
    if (text == "available") return CapabilityAvailable{};
    if (text == "needsUpgrade") return CapabilityNeedsUpgrade{requirementText(DeviceCapability::visionForeground)};
    for (auto reason : {UnsupportedReason::platform, UnsupportedReason::hardware, UnsupportedReason::notPorted})
        if (text == "unsupported:" + unsupportedReasonName(reason)) return CapabilityUnsupported{reason};
    return std::nullopt;
}

bool isPlatformUnsupported(const CapabilityStatus& status) {
    const auto* unsupported = std::get_if<CapabilityUnsupported>(&status);
    return unsupported && unsupported->reason == UnsupportedReason::platform;
}

}  // namespace

// Replaces all settings at once but leaves recorded answers alone. The messenger is a plain
// pointer and must outlive the probes.
void DeviceCapabilities::configure(BinaryMessenger* messenger, std::shared_ptr<PreferenceStore> preferences,
                                   std::string osVersion, std::chrono::milliseconds limit) {
    settings() = Settings{messenger, std::move(preferences), std::move(osVersion), limit};
}

void DeviceCapabilities::reset() {
    resolved().clear();
}

// Takes the first run of digits: "macOS 14.5 arm64" gives 14. Text without digits, or a number too
// large for int, gives 0.
int DeviceCapabilities::macOsMajorVersion() {
    static const std::regex digits("[0-9]+");
    const std::string text = osVersionText();
    std::smatch match;
    if (!std::regex_search(text, match, digits)) return 0;
    try {
        return std::stoi(match.str());
    } catch (...) {
        return 0;
    }
}

// The system version is part of the key, so an upgrade leads to a new probe instead of reusing an
// old needsUpgrade.
std::string DeviceCapabilities::visionCacheKey() {
    return "tessaryn_capability_v1_visionForeground_" +
           QUrl::toPercentEncoding(QString::fromStdString(osVersionText())).toStdString();
}

CapabilityStatus DeviceCapabilities::prediction(DeviceCapability capability) {
    if (capability != DeviceCapability::visionForeground) return CapabilityAvailable{};
#if defined(Q_OS_MACOS)
    // The processor is tested before the version, as no upgrade helps the wrong hardware: "macOS
    // 13.6 x86_64" is unsupported, while "macOS 13.6 arm64" needs an upgrade.
    if (osVersionText().find("arm64") == std::string::npos) return CapabilityUnsupported{UnsupportedReason::hardware};
    if (macOsMajorVersion() >= 14) return CapabilityAvailable{};
    return CapabilityNeedsUpgrade{requirementText(capability)};
#else
    // The vision services exist only on the other desktop platform.
    return CapabilityUnsupported{UnsupportedReason::platform};
#endif
}

CapabilityStatus DeviceCapabilities::statusOf(DeviceCapability capability) {
    const auto it = resolved().find(capability);
    return it != resolved().end() ? it->second : prediction(capability);
}

bool DeviceCapabilities::isAvailable(DeviceCapability capability) {
    return std::holds_alternative<CapabilityAvailable>(statusOf(capability));
}

// None means only that the time ran out. A missing messenger, an unimplemented method, an error or
// a reply that isn't a map all give the capability's missing-channel reason.
Task<std::optional<CapabilityStatus>> DeviceCapabilities::probe(DeviceCapability capability) {
    const UnsupportedReason missing = missingChannelReason(capability);
    try {
        if (!settings().messenger) co_return CapabilityUnsupported{missing};
        MethodChannel channel(*settings().messenger, capabilityChannel(capability));
        Task<MethodResponse> call = channel.invoke("probe", EncodableValue());
        auto answer = co_await withTimeout(std::move(call), settings().limit);
        if (!answer) co_return std::nullopt;  // the prediction stays in force
        const MethodResponse& response = *answer;
        if (response.isNotImplemented()) co_return CapabilityUnsupported{missing};
        // Thrown to reach the handler below, so an error reply is logged and answered like a
        // failed call.
        if (response.kind == MethodResponse::Kind::Error)
            throw std::runtime_error(response.errorCode + ": " + response.errorMessage.value_or(""));
        const auto* map = response.result.getIf<EncodableMap>();
        if (!map) co_return CapabilityUnsupported{missing};
        const EncodableValue* available = map->find("available");
        // Only a boolean true counts as available. Otherwise the reason decides: "osVersion" asks
        // for an upgrade, and anything else, even no reason, is put down to hardware.
        if (available && available->getIf<bool>() && *available->getIf<bool>()) co_return CapabilityAvailable{};
        const EncodableValue* reason = map->find("reason");
        if (reason && reason->getIf<std::string>() && *reason->getIf<std::string>() == "osVersion")
            co_return CapabilityNeedsUpgrade{requirementText(capability)};
        co_return CapabilityUnsupported{UnsupportedReason::hardware};
    } catch (const std::exception& error) {
        logDebug("DeviceCapabilities",
                 "Capability probe failed for " + capabilityName(capability) + ": " + error.what());
    }
    co_return CapabilityUnsupported{missing};
}

Task<std::optional<CapabilityStatus>> DeviceCapabilities::probeVision() {
    // Held in a local so the store lives through the wait, even if configure() replaces it
    // meanwhile.
    const auto preferences = settings().preferences;
    const std::string key = visionCacheKey();
    if (preferences) {
        try {
            if (const auto text = preferences->getString(key)) {
                const auto cached = statusFromText(*text);
                // A platform refusal is neither accepted from the store nor written to it, so each
                // start asks again.
                if (cached && !isPlatformUnsupported(*cached)) co_return cached;
            }
        } catch (...) {
        }
    }
    auto status = co_await probe(DeviceCapability::visionForeground);
    // A probe that timed out has no status and stores nothing, leaving the next start to try
    // again.
    if (status && !isPlatformUnsupported(*status) && preferences) {
        try {
            preferences->setString(key, statusText(*status));
        } catch (...) {
        }
    }
    co_return status;
}

// Each probe has its own time limit, so five silent services at the default 15 seconds take 75
// seconds; statusOf() keeps predicting meanwhile.
Task<void> DeviceCapabilities::warmUp() {
    for (const DeviceCapability capability : allDeviceCapabilities) {
        std::optional<CapabilityStatus> status;
        if (capability == DeviceCapability::visionForeground)
            status = co_await probeVision();
        else
            status = co_await probe(capability);
        // Recorded at once, so an answer is in use while later probes still run.
        if (status) resolved()[capability] = *status;
    }
}

}  // namespace vd
