// What a document carries for subsystems that define it elsewhere: the template it was made
// from, its design watermark and its per-locale text overrides. The document compares and
// hashes them; the owners implement them.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace vd {

class DocumentTemplateMeta {
  public:
    virtual ~DocumentTemplateMeta() = default;
    virtual bool equals(const DocumentTemplateMeta& other) const = 0;
    virtual size_t hash() const = 0;
    // The object a project archive stores under "template".
    virtual Json toJson() const = 0;
};

// Absent means the default, disabled watermark.
class DocumentWatermark {
  public:
    virtual ~DocumentWatermark() = default;
    virtual bool equals(const DocumentWatermark& other) const = 0;
    virtual size_t hash() const = 0;
};

class DocumentLocalization {
  public:
    virtual ~DocumentLocalization() = default;
    virtual bool equals(const DocumentLocalization& other) const = 0;
    virtual size_t hash() const = 0;
};

using DocumentTemplateMetaPtr = std::shared_ptr<const DocumentTemplateMeta>;
using DocumentWatermarkPtr = std::shared_ptr<const DocumentWatermark>;
using DocumentLocalizationPtr = std::shared_ptr<const DocumentLocalization>;

// Implemented by the smart object kind: the layers of its source.
class SmartObjectContent {
  public:
    virtual ~SmartObjectContent() = default;
    virtual const std::vector<std::shared_ptr<const class EditorLayer>>& contentLayers() const = 0;
};

}  // namespace vd
