// The dash of a stroked line or path: lengths of the drawn dashes and of the gaps between them.
#pragma once

namespace vd {

struct DashPattern {
    double dashLength = 0;
    double dashGap = 0;
    bool operator==(const DashPattern& other) const = default;
};

}  // namespace vd
