// The fifteen simple geometric marks of decoy apps, in the 100 x 100 design box.
#pragma once

#include "core/constants/layered_art.h"

#include <QPainterPath>

namespace vd::decoy_marks {

QPainterPath dot(const ArtCtx&);
QPainterPath pill(const ArtCtx&);
QPainterPath twoDiscs(const ArtCtx&);
QPainterPath threeDots(const ArtCtx&);
QPainterPath arcs(const ArtCtx&);  // open, for stroking
QPainterPath square(const ArtCtx&);
QPainterPath plus(const ArtCtx&);
QPainterPath corner(const ArtCtx&);
QPainterPath ring(const ArtCtx&);
QPainterPath bars(const ArtCtx&);
QPainterPath diamond(const ArtCtx&);
QPainterPath halfDisc(const ArtCtx&);
QPainterPath wave(const ArtCtx&);  // open, for stroking
QPainterPath triangle(const ArtCtx&);
QPainterPath disc(const ArtCtx&);

}  // namespace vd::decoy_marks
