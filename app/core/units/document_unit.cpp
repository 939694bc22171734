/*
 * Maps document units to and from their names and replaces unusable DPI values with the default.
 * Parsing searches the names that documentUnitName returns, so both directions share one spelling.
 */
#include "core/units/document_unit.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace vd {
namespace {

// A new unit must be added here as well as to the switch, or its name could be written but not
// parsed back.
constexpr std::array<DocumentUnit, 5> kUnits = {DocumentUnit::px, DocumentUnit::inch, DocumentUnit::cm,
                                                DocumentUnit::mm, DocumentUnit::pt};

}  // namespace

std::string_view documentUnitName(DocumentUnit unit) {
    switch (unit) {
        case DocumentUnit::px:
            return "px";
        case DocumentUnit::inch:
            return "inch";
        case DocumentUnit::cm:
            return "cm";
        case DocumentUnit::mm:
            return "mm";
        case DocumentUnit::pt:
            return "pt";
    }
    return "px";
}

std::optional<DocumentUnit> documentUnitFromName(std::string_view name) {
    for (DocumentUnit unit : kUnits)
        if (documentUnitName(unit) == name) return unit;
    return std::nullopt;
}

std::string toString(DocumentUnit unit) {
    return "DocumentUnit." + std::string(documentUnitName(unit));
}

double sanitizeDocumentDpi(const Json& value) {
    // A number held as a JSON string, such as "300", is not converted and gives the default.
    if (!value.is_number()) return kDefaultDocumentDpi;
    const double dpi = value.get<double>();
    // Out-of-range values are replaced, not clamped: 0.5 and 20000 both give 96.
    return std::isfinite(dpi) && dpi >= 1.0 && dpi <= 10000.0 ? dpi : kDefaultDocumentDpi;
}

}  // namespace vd
