// What the random-icon builder hands the studio launch besides the new document: the tile border
// and mask kind of the design it generated, which start the studio.
#pragma once

#include "core/geometry/app_icon_mask.h"
#include "services/studio/appicon_border.h"

#include <cstdint>
#include <optional>

namespace vd {

struct GeneratedAppIconDesign {
    AppIconBorder border{};
    AppIconMaskKind maskKind = AppIconMaskKind::squircle;
    std::optional<uint32_t> seed{};  // the seed the builder was given, when one was

    bool operator==(const GeneratedAppIconDesign& other) const = default;
    size_t hash() const;
};

}  // namespace vd
