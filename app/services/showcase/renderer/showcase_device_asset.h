// The device model and how its nodes map to the screens, the fold and the lid.
#pragma once

#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/scene/showcase_fold_geometry.h"
#include "services/showcase/scene/showcase_laptop_lid.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ShowcaseDeviceAsset {
    std::string id{};
    QByteArray modelBytes{};  // glTF binary
    std::string screenNode = "Screen";
    std::vector<std::string> screenNodes{};  // empty: the screen node alone
    std::optional<std::string> outerScreenNode{};
    std::optional<std::string> foldNode{};
    std::optional<ShowcaseHinge> hinge{};
    std::optional<std::string> spineNode{};
    std::optional<ShowcaseUiPlane> innerUiPlane{};
    std::optional<ShowcaseUiPlane> screenUiPlane{};
    std::optional<ShowcaseLaptopLid> laptopLid{};
    std::optional<ShowcaseUiPlane> lidScreenPlane{};

    bool operator==(const ShowcaseDeviceAsset&) const = default;
};

}  // namespace vd
