// A prop's model as the scene places it.
#pragma once

#include "services/showcase/scene/showcase_catalog_entry.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

struct ShowcasePropModel {
    std::string id{};
    QByteArray modelBytes{};  // glTF binary
    std::optional<ShowcaseFinish> finish{};
    std::optional<uint32_t> tint{};  // sRGB ARGB

    bool operator==(const ShowcasePropModel&) const = default;
};

}  // namespace vd
