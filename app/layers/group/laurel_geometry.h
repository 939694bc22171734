// The laurel wreath's geometry: two mirrored leafy branches beside the text inside a group, sized
// from the text's height, generated whenever needed and remembered per text box and wreath.
#pragma once

#include "layers/group/group_records.h"

#include <QPainterPath>
#include <QRectF>

#include <memory>
#include <optional>

namespace vd {

class GroupLayer;

struct LaurelPaths {
    QPainterPath left;
    QPainterPath right;
    QRectF bounds;
};

// The wreath of a group, or none without a wreath or without visible, non-blank text.
std::shared_ptr<const LaurelPaths> laurelPathsOf(const GroupLayer& group);

// The box, in the group's coordinates, of the visible text layers with non-blank content at any
// depth inside the group; none when there are none.
std::optional<QRectF> laurelTextInk(const GroupLayer& group);

// The branches for a text box and a wreath, shared with every earlier request for an equal pair.
// The memo holds at most 65 pairs: a miss finding more than 64 empties it first.
std::shared_ptr<const LaurelPaths> laurelBranchPaths(const QRectF& ink, const LaurelSpec& spec);

// How many pairs the branch memo holds now.
size_t laurelMemoSize();

}  // namespace vd
