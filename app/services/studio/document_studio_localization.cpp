/*
 * Compares studio localisations through the document's base type, and builds one from stored JSON
 * by parsing it and then renaming its layer ids.
 */
#include "services/studio/document_studio_localization.h"

namespace vd {

bool DocumentStudioLocalization::equals(const DocumentLocalization& other) const {
    // The pointer cast gives null for another kind of localisation, which then counts as unequal
    // instead of throwing.
    const auto* studio = dynamic_cast<const DocumentStudioLocalization*>(&other);
    return studio != nullptr && studio->_value == _value;
}

DocumentLocalizationPtr readDocumentLocalization(const Json& stored, const std::map<std::string, std::string>& idMap) {
    std::optional<StudioLocalization> value = StudioLocalization::fromJson(stored);
    if (!value) return nullptr;
    return std::make_shared<DocumentStudioLocalization>(remapLocalizationIds(*value, idMap));
}

}  // namespace vd
