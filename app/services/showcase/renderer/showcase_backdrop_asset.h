// The backdrop model and the node that takes the backdrop colour.
#pragma once

#include <QByteArray>

#include <string>

namespace vd {

struct ShowcaseBackdropAsset {
    std::string id{};
    QByteArray modelBytes{};  // glTF binary
    std::string tintNode = "Cyclorama";

    bool operator==(const ShowcaseBackdropAsset&) const = default;
};

}  // namespace vd
