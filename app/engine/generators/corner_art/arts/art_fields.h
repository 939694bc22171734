// What the arts share while drawing: typed reads of an art's stored fields, the ramp colours
// they pick, and the smooth curve through a list of points.
#pragma once

#include "engine/generators/corner_art/art_style.h"
#include "layers/generator/params_schema.h"

#include <QPainterPath>
#include <QPointF>

#include <cstdint>
#include <string>
#include <vector>

namespace vd::art {

double number(const ParamValues& art, size_t field);
int64_t integer(const ParamValues& art, size_t field);
bool flag(const ParamValues& art, size_t field);
// The index of an enumeration field's stored name among the field's values.
size_t choice(const ParamValues& art, size_t field);
std::vector<double> numbers(const ParamValues& art, size_t field);

// Clamps, with NaN counting as the low end, so that no stored value can reach a loop bound or
// a geometry unclamped.
double clamped(double value, double low, double high);

// Throws when the ramp is empty: an art that needs a colour cannot paint without one.
void requireRamp(const ArtStyle& style, const char* art);
// ramp[min(index, size - 1)].
uint32_t rampAt(const ArtStyle& style, size_t index);
// The colour with its alpha multiplied by factor, the factor and the product clamped to 0..1.
inline uint32_t atFactor(uint32_t color, double factor) { return applyOpacity(color, factor); }

// The uniform Catmull-Rom curve through points, ends repeated, appended to a path that already
// stands at points[0].
void appendCatmullRom(QPainterPath& path, const std::vector<QPointF>& points);
// The same curve as a new path that moves to points[0] first; empty for no points.
QPainterPath catmullRom(const std::vector<QPointF>& points);

// A seed of 0 stands for the art's own constant.
inline int64_t seedOr(int64_t seed, int64_t substitute) { return seed == 0 ? substitute : seed; }

}  // namespace vd::art
