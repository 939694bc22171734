/*
 * Reads a stored template object through the installed reader or, without one, keeps the JSON
 * itself in an immutable shared value that writes back unchanged.
 */
#include "services/project/service/stored_template_meta.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

TemplateMetaReader& installedReader() {
    static TemplateMetaReader reader;
    return reader;
}

}  // namespace

StoredTemplateMeta::StoredTemplateMeta(Json object) : _object(std::make_shared<const Json>(std::move(object))) {}

Json StoredTemplateMeta::toJson() const {
    return *_object;
}

bool StoredTemplateMeta::equals(const DocumentTemplateMeta& other) const {
    // A value of another type fails the cast and compares unequal, even when its JSON is the same.
    const auto* stored = dynamic_cast<const StoredTemplateMeta*>(&other);
    return stored != nullptr && *stored->_object == *_object;
}

size_t StoredTemplateMeta::hash() const {
    return std::hash<std::string>{}(_object->dump());
}

void setTemplateMetaReader(TemplateMetaReader reader) {
    installedReader() = std::move(reader);
}

DocumentTemplateMetaPtr readTemplateMeta(const Json& stored) {
    if (installedReader()) return installedReader()(stored);
    return std::make_shared<StoredTemplateMeta>(stored);
}

}  // namespace vd
