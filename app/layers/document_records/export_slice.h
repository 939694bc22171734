// A named region of the canvas that is exported on its own.
#pragma once

#include "framework/values/json.h"

#include <QRectF>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ExportSlice {
    std::string id;  // not empty
    std::string name;
    QRectF rect{};  // width and height above 0

    // Exact comparison of the rectangle (QRectF's own == is fuzzy).
    bool operator==(const ExportSlice& other) const;
    size_t hash() const;
    // "ExportSlice(id: s1, name: Hero, rect: Rect(0.0, 0.0, 10.0, 20.0))" (left, top, right, bottom).
    std::string toString() const;

    // {"id", "name", "x", "y", "w", "h"}.
    Json toJson() const;
    // None unless "id" is a non-empty text, "name" a text and "x", "y", "w", "h" finite numbers
    // with "w" and "h" above 0.
    static std::optional<ExportSlice> fromJson(const Json& value);
};

// Not a list: no slices; otherwise the readable ones in order, a repeated id dropped.
std::vector<ExportSlice> exportSlicesFromJson(const Json& value);

}  // namespace vd
