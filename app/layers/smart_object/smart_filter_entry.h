// One step of a smart object's smart filter stack: a registered filter with its values, an
// adjustment, or auto tone. An entry this program cannot read is held as the map it was read
// from and written back unchanged.
#pragma once

#include "framework/values/json.h"
#include "layers/adjustment_layer/adjustment_kind.h"
#include "layers/adjustments/image_adjustments.h"

#include <nlohmann/json.hpp>

#include <QByteArray>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vd {

enum class SmartFilterKind : uint8_t { filter, adjust, autoTone, unknown };
enum class AutoToneMode : uint8_t { tone, contrast, color };

std::string_view autoToneModeName(AutoToneMode mode);
std::optional<AutoToneMode> autoToneModeFromName(std::string_view name);

struct SmartFilterEntry {
    SmartFilterKind kind = SmartFilterKind::unknown;
    std::string id;  // never empty
    bool enabled = true;
    // A filter entry: its filter and its values in their checked wire form.
    std::string specId{};
    Json values = Json::object();
    // An adjust entry.
    AdjustmentKind adjustmentKind = AdjustmentKind::brightnessContrast;
    ImageAdjustments adjustments{};
    // An auto tone entry.
    AutoToneMode mode = AutoToneMode::tone;
    // An unknown entry: the map as read.
    Json raw = Json::object();
    // The map pictures the entry's values name, by SHA-1 digest, as found in the archive; kept
    // with the entry so a save writes them back even when no store holds them.
    std::map<std::string, std::shared_ptr<const QByteArray>> maps{};

    // Keys in the stored order; an unknown entry writes its map as read.
    Json toJson() const;
    bool operator==(const SmartFilterEntry& other) const;
    size_t hash() const;
};

}  // namespace vd
