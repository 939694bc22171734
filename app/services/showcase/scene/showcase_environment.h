// The environment the renderer lights a scene with.
#pragma once

#include "services/showcase/timeline/showcase_key_light.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace vd {

struct ShowcaseEnvironment {
    std::string id{};
    QByteArray bytes{};  // the prefiltered environment's KTX bytes
    double intensity = 30000;
    double rotation = 0;  // radians about the vertical axis
    double backdropGain = 1;
    std::optional<ShowcaseKeyLight> keyLight{};

    bool operator==(const ShowcaseEnvironment&) const = default;
};

}  // namespace vd
