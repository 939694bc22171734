// One override of a text layer's base character format over a range of its text.
#pragma once

#include "framework/values/json.h"
#include "core/fill/fill_style.h"

#include <QFont>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace vd {

enum class TextRunProperty : uint8_t {
    fontFamily,
    fontSize,
    fontWeight,
    fontStyle,
    fill,
    letterSpacing,
    underline,
    lineThrough
};

using TextRunProperties = std::set<TextRunProperty>;

struct TextStyleRun {
    qsizetype s = 0;  // first UTF-16 offset of the range
    qsizetype e = 0;  // one past the range
    std::optional<std::string> fontFamily{};
    std::optional<double> fontSize{};
    std::optional<QFont::Weight> fontWeight{};  // 100 to 900
    std::optional<QFont::Style> fontStyle{};    // normal or italic
    std::optional<FillStyle> fill{};
    std::optional<double> letterSpacing{};
    std::optional<bool> underline{};
    std::optional<bool> lineThrough{};

    // The one flat colour of the fill: a solid fill's colour, a gradient's first stop.
    std::optional<uint32_t> color() const;
    bool hasAnyProperty() const;
    // All eight properties equal; the range is not compared.
    bool sameStyleAs(const TextStyleRun& other) const;
    TextStyleRun withRange(qsizetype start, qsizetype end) const;
    // The named properties set to none.
    TextStyleRun without(const TextRunProperties& properties) const;

    bool operator==(const TextStyleRun& other) const;
    size_t hash() const;
    // "TextStyleRun(0..4, weight: 700, underline)".
    std::string toString() const;

    Json toJson() const;
    // None for an entry that is not a map or lacks "s" or "e"; a wrong type under any other key
    // throws std::invalid_argument. An unreadable "fill" falls back to "color".
    static std::optional<TextStyleRun> fromJson(const Json& json);
};

}  // namespace vd
