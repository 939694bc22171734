/*
 * Decodes a stored entry's values against the declared filter and encodes the result again, so
 * what a caller keeps comes from the decoded values and not from the input map.
 */
#include "engine/filters/wire/stored_filter_values.h"

#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/wire/filter_map_presence.h"
#include "engine/filters/wire/filter_wire_codec.h"

namespace vd {

std::optional<Json> checkStoredFilterValues(const std::string& specId, const Json& values,
                                            const std::function<bool(std::string_view digest)>& mapHeld) {
    const FilterSpec* spec = filterSpecById(specId);
    if (!spec) return std::nullopt;
    const FilterMapHolds stored = FilterMapPresence::installed();
    // The entry's own pictures are asked first; an empty mapHeld is skipped, since calling it
    // would throw.
    const FilterMapHolds holds = [mapHeld, stored](std::string_view digest) {
        return (mapHeld && mapHeld(digest)) || stored(digest);
    };
    const WireResult result = valuesFromWire(*spec, values, holds);
    const auto* ok = std::get_if<WireOk>(&result);
    if (!ok) return std::nullopt;
    return valuesToWire(*spec, ok->values);
}

}  // namespace vd
