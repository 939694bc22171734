// The studio localisation as the editor document carries it, and as a project archive stores it
// (under "localization", when it has two locales or more).
#pragma once

#include "layers/document/document_seams.h"
#include "services/studio/studio_localization.h"

namespace vd {

class DocumentStudioLocalization : public DocumentLocalization {
  public:
    explicit DocumentStudioLocalization(StudioLocalization value) : _value(std::move(value)) {}

    const StudioLocalization& value() const { return _value; }
    bool equals(const DocumentLocalization& other) const override;
    size_t hash() const override { return _value.hash(); }

  private:
    StudioLocalization _value;
};

// The stored "localization" with its layer identifiers moved to the ones the loaded layers got;
// none when the value is not a localisation. Throws where an override's reader does.
DocumentLocalizationPtr readDocumentLocalization(const Json& stored, const std::map<std::string, std::string>& idMap);

}  // namespace vd
