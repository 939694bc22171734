// The canvas colour sampler: a composite of the current document, flattened without waiting,
// as straight (not premultiplied) 8-bit RGBA bytes. A newer refresh always wins: a composite
// that lands after the next refresh started is dropped, and so is one that failed. UI thread.
#pragma once

#include "layers/document/editor_document_state.h"
#include "state/library/canvas_color_sampler.h"

#include "framework/async/task.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>

namespace vd {

struct StraightComposite {
    QByteArray rgba;  // width x height x 4 bytes, straight alpha
    QSize size;
};

class CompositeColorSampler : public CanvasColorSampler {
  public:
    using DocumentSource = std::function<EditorDocumentState()>;
    using Flatten = std::function<Task<QImage>(EditorDocumentState document)>;

    // The document read at each refresh; flatten defaults to the export's flattenLayers.
    explicit CompositeColorSampler(DocumentSource document, Flatten flatten = {});

    void refreshComposite() override;

    std::int64_t generation() const { return _generation; }
    const std::optional<StraightComposite>& composite() const { return _composite; }

  private:
    Task<void> refresh(std::int64_t generation, EditorDocumentState document);

    DocumentSource _document;
    Flatten _flatten;
    std::int64_t _generation = 0;
    std::optional<StraightComposite> _composite;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vd
