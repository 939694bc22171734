#include "layers/effects/effect_enums.h"

#include <array>

namespace vd {
namespace {

template <typename E>
struct EnumNames;

#define VD_ENUM_NAMES(Type, ...)                                                      \
    template <>                                                                       \
    struct EnumNames<Type> {                                                          \
        static constexpr std::string_view type = #Type;                               \
        static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
    };

VD_ENUM_NAMES(EffectCategory, "outer", "inner", "fill", "border")
VD_ENUM_NAMES(GlowSource, "edge", "center")
VD_ENUM_NAMES(StrokePosition, "inside", "outside", "center")
VD_ENUM_NAMES(StrokeDashStyle, "solid", "dashed", "dotted")
VD_ENUM_NAMES(BevelStyle, "inner", "outer", "emboss", "pillow", "strokeEmboss")
VD_ENUM_NAMES(BevelTechnique, "smooth", "chiselHard", "chiselSoft")
VD_ENUM_NAMES(BevelDirection, "up", "down")
VD_ENUM_NAMES(ReflectionStyle, "mirror", "water", "ripple")

#undef VD_ENUM_NAMES

template <typename E>
std::string_view nameOf(E value) {
    return EnumNames<E>::names[static_cast<size_t>(value)];
}

}  // namespace

std::string_view enumName(EffectCategory value) {
    return nameOf(value);
}
std::string_view enumName(GlowSource value) {
    return nameOf(value);
}
std::string_view enumName(StrokePosition value) {
    return nameOf(value);
}
std::string_view enumName(StrokeDashStyle value) {
    return nameOf(value);
}
std::string_view enumName(BevelStyle value) {
    return nameOf(value);
}
std::string_view enumName(BevelTechnique value) {
    return nameOf(value);
}
std::string_view enumName(BevelDirection value) {
    return nameOf(value);
}
std::string_view enumName(ReflectionStyle value) {
    return nameOf(value);
}

template <typename E>
std::optional<E> enumFromName(std::string_view name) {
    const auto& names = EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

template <typename E>
std::string enumToString(E value) {
    // Appending in place: GCC 12 warns falsely on chains of string temporaries.
    std::string text(EnumNames<E>::type);
    return text.append(".").append(nameOf(value));
}

#define VD_ENUM_INSTANTIATE(Type)                                           \
    template std::optional<Type> enumFromName<Type>(std::string_view name); \
    template std::string enumToString<Type>(Type value);

VD_ENUM_INSTANTIATE(EffectCategory)
VD_ENUM_INSTANTIATE(GlowSource)
VD_ENUM_INSTANTIATE(StrokePosition)
VD_ENUM_INSTANTIATE(StrokeDashStyle)
VD_ENUM_INSTANTIATE(BevelStyle)
VD_ENUM_INSTANTIATE(BevelTechnique)
VD_ENUM_INSTANTIATE(BevelDirection)
VD_ENUM_INSTANTIATE(ReflectionStyle)

#undef VD_ENUM_INSTANTIATE

}  // namespace vd
