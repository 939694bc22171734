// Layers, entries and pictures the smart object suites build.
#pragma once

#include "layers/smart_object/smart_object_layer.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace vd::test {

inline SmartFilterEntry filterEntry(std::string id, std::string specId, Json values = Json::object()) {
    SmartFilterEntry entry;
    entry.kind = SmartFilterKind::filter;
    entry.id = std::move(id);
    entry.specId = std::move(specId);
    entry.values = std::move(values);
    return entry;
}

inline SmartFilterEntry gaussian(std::string id, double radius) {
    return filterEntry(std::move(id), "gaussian_blur", Json{{"radius", radius}});
}

inline std::shared_ptr<const SmartObjectLayer> smartLayer(std::string id, QSizeF source, QRectF bounds,
                                                          std::vector<SmartFilterEntry> filters = {},
                                                          SmartObjectFit fit = SmartObjectFit::stretch,
                                                          std::vector<LayerPtr> content = {}) {
    LayerCommon common;
    common.id = std::move(id);
    common.bounds = bounds;
    SmartObjectFields fields;
    fields.source.size = source;
    fields.source.content = std::move(content);
    fields.fit = fit;
    fields.smartFilters = std::move(filters);
    return std::make_shared<SmartObjectLayer>(common, fields);
}

inline std::shared_ptr<const QImage> solid(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return std::make_shared<const QImage>(std::move(image));
}

}  // namespace vd::test
