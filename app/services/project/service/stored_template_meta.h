// The template a document was made from, as a project archive stores it. The templates
// subsystem installs a reader that builds its own value; until then the stored object is kept
// as it was read, so opening and saving a file never drops it.
#pragma once

#include "framework/values/json.h"
#include "layers/document/document_seams.h"

#include <functional>
#include <memory>

namespace vd {

class StoredTemplateMeta : public DocumentTemplateMeta {
  public:
    explicit StoredTemplateMeta(Json object);

    bool equals(const DocumentTemplateMeta& other) const override;
    size_t hash() const override;
    Json toJson() const override;

  private:
    std::shared_ptr<const Json> _object;
};

using TemplateMetaReader = std::function<DocumentTemplateMetaPtr(const Json&)>;

// Replaces how the "template" object is read; an empty reader restores the default.
void setTemplateMetaReader(TemplateMetaReader reader);
DocumentTemplateMetaPtr readTemplateMeta(const Json& stored);

}  // namespace vd
