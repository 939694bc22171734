#include "state/library/composite_color_sampler.h"

#include "engine/flatten/document_flatten.h"

#include <QImage>

#include <cstring>

namespace vd {
namespace {

std::optional<StraightComposite> straightBytesOf(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    const QImage straight = image.convertToFormat(QImage::Format_RGBA8888);
    const qsizetype rowBytes = qsizetype(straight.width()) * 4;
    StraightComposite composite{QByteArray(rowBytes * straight.height(), Qt::Uninitialized), straight.size()};
    for (int y = 0; y < straight.height(); ++y)
        std::memcpy(composite.rgba.data() + rowBytes * y, straight.constScanLine(y), std::size_t(rowBytes));
    return composite;
}

}  // namespace

CompositeColorSampler::CompositeColorSampler(DocumentSource document, Flatten flatten)
    : _document(std::move(document)), _flatten(std::move(flatten)) {
    if (!_flatten) _flatten = [](EditorDocumentState state) { return flattenLayers(std::move(state)); };
}

void CompositeColorSampler::refreshComposite() {
    const std::int64_t generation = ++_generation;
    static_cast<void>(refresh(generation, _document ? _document() : EditorDocumentState{}));
}

Task<void> CompositeColorSampler::refresh(std::int64_t generation, EditorDocumentState document) {
    const std::weak_ptr<bool> alive = _alive;
    std::optional<StraightComposite> result;
    // A failed flatten or read leaves the last composite: sampling goes on from what there is.
    try {
        const QImage image = co_await _flatten(std::move(document));
        result = straightBytesOf(image);
    } catch (...) {
        co_return;
    }
    if (alive.expired() || generation != _generation || !result) co_return;
    _composite = std::move(result);
}

}  // namespace vd
