/*
 * Writes, compares and hashes one filter entry using only the fields that belong to its kind.
 * toJson and operator== each switch on the kind, so a new kind needs a case in both and a name in
 * the table. The pictures in `maps` take no part in any of the three.
 */
#include "layers/smart_object/smart_filter_entry.h"

#include "framework/values/hash_combine.h"

#include <array>

namespace vd {
namespace {

constexpr std::array<std::string_view, 3> kModes{"tone", "contrast", "color"};
// Has no name for `unknown`, whose value 3 would lie past the end; toJson returns before indexing
// in that case.
constexpr std::array<std::string_view, 3> kKinds{"filter", "adjust", "autoTone"};

}  // namespace

std::string_view autoToneModeName(AutoToneMode mode) {
    return kModes[static_cast<size_t>(mode)];
}

std::optional<AutoToneMode> autoToneModeFromName(std::string_view name) {
    for (size_t i = 0; i < kModes.size(); ++i)
        if (kModes[i] == name) return static_cast<AutoToneMode>(i);
    return std::nullopt;
}

Json SmartFilterEntry::toJson() const {
    if (kind == SmartFilterKind::unknown) return raw;
    Json json = Json::object();
    json["id"] = id;
    json["kind"] = std::string(kKinds[static_cast<size_t>(kind)]);
    // Written only when false, so a missing key stands for an enabled entry.
    if (!enabled) json["enabled"] = false;
    switch (kind) {
        case SmartFilterKind::filter:
            json["specId"] = specId;
            json["values"] = values;
            break;
        case SmartFilterKind::adjust:
            json["adjustmentKind"] = std::string(adjustmentKindName(adjustmentKind));
            json["adjustments"] = adjustments.toJson();
            break;
        case SmartFilterKind::autoTone:
            json["mode"] = std::string(autoToneModeName(mode));
            break;
        case SmartFilterKind::unknown:
            break;
    }
    return json;
}

bool SmartFilterEntry::operator==(const SmartFilterEntry& o) const {
    // Fields of other kinds are ignored: two filter entries that differ only in `mode` are equal.
    if (kind != o.kind || id != o.id || enabled != o.enabled) return false;
    switch (kind) {
        case SmartFilterKind::filter:
            return specId == o.specId && values == o.values;
        case SmartFilterKind::adjust:
            return adjustmentKind == o.adjustmentKind && adjustments == o.adjustments;
        case SmartFilterKind::autoTone:
            return mode == o.mode;
        case SmartFilterKind::unknown:
            return raw == o.raw;
    }
    return false;
}

size_t SmartFilterEntry::hash() const {
    // Hashes the written JSON text, so whatever toJson leaves out is left out here too. For an
    // unknown entry that means only `raw` counts, while operator== also looks at `id` and
    // `enabled`.
    return hashCombine(static_cast<size_t>(kind), std::hash<std::string>{}(toJson().dump()));
}

}  // namespace vd
