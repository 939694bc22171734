// The picture bytes of an element named by id: its description from the backend (or, offline,
// from the description cache), then its verified file. Only png and jpeg pictures qualify.
#pragma once

#include "framework/async/task.h"
#include "services/elements/element_models.h"

#include <QByteArray>

#include <string>

namespace vd {

class ElementAssetStore;
class ElementCatalogSource;
class ElementTreeCache;

// Throws ElementInsertException: offline, not_found, unsupported_kind or asset_unavailable.
// cache may be null.
Task<QByteArray> fetchElementImageBytesById(ElementTreeCache* cache, ElementAssetStore& store, std::string id,
                                            ElementCatalogSource& source);

}  // namespace vd
