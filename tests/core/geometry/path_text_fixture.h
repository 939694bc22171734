// Writes a path's elements as text ("M0,0 L10,0 C1,1 2,2 3,3") so tests can compare paths
// with a table of expected forms.
#pragma once

#include <QPainterPath>

#include <string>

namespace vd::test {

// Coordinates are rounded to three decimals; a cubic takes its three points.
std::string pathText(const QPainterPath& path);

}  // namespace vd::test
