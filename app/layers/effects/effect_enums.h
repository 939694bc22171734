// The enumerations of the effect kinds. Value orders are fixed: the renderer passes the
// positions of several of them to its shaders. JSON holds the bare value name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class EffectCategory : uint8_t { outer, inner, fill, border };
enum class GlowSource : uint8_t { edge, center };
enum class StrokePosition : uint8_t { inside, outside, center };
enum class StrokeDashStyle : uint8_t { solid, dashed, dotted };
enum class BevelStyle : uint8_t { inner, outer, emboss, pillow, strokeEmboss };
enum class BevelTechnique : uint8_t { smooth, chiselHard, chiselSoft };
enum class BevelDirection : uint8_t { up, down };
enum class ReflectionStyle : uint8_t { mirror, water, ripple };

std::string_view enumName(EffectCategory value);
std::string_view enumName(GlowSource value);
std::string_view enumName(StrokePosition value);
std::string_view enumName(StrokeDashStyle value);
std::string_view enumName(BevelStyle value);
std::string_view enumName(BevelTechnique value);
std::string_view enumName(BevelDirection value);
std::string_view enumName(ReflectionStyle value);

// The value whose name equals the text exactly, else none.
template <typename E>
std::optional<E> enumFromName(std::string_view name);

// "BevelStyle.pillow" and the like.
template <typename E>
std::string enumToString(E value);

}  // namespace vd
