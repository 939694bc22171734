/*
 * Shows the CMYK fields of one profile once the proof cache holds its transform. A cache change
 * leads to rebuild(), which passes the colour to the present fields or replaces them, and requests
 * the profile while there is no transform. The row keeps the colour itself, so one set while the
 * fields are absent is used when they are built.
 */
#include "ui/cmyk_fields/cmyk_row.h"

#include "framework/widgets_binding/widget_binding.h"
#include "engine/color/cmyk/cmyk_proof_cache.h"
#include "engine/color/cmyk/cmyk_proof_warmer.h"
#include "state/documents/document/editor_document_notifier.h"
#include "ui/cmyk_fields/cmyk_inputs.h"

#include <QVBoxLayout>

namespace vd {

CmykRow::CmykRow(ProviderContainer& container, CmykProofCache& cache, CmykProfileRef profile, uint32_t color,
                 std::function<void(uint32_t)> onColor, QWidget* parent)
    : CmykFieldsRow(parent), _container(container), _cache(cache), _profile(std::move(profile)), _color(color),
      _onColor(std::move(onColor)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    watchListenable(*this, _cache, [this] { rebuild(); });
}

void CmykRow::setColor(uint32_t color) {
    _color = color;
    if (_inputs) _inputs->setColor(color);
}

void CmykRow::rebuild() {
    const CmykProofEntryPtr entry = _cache.get(_profile);
    // With an unchanged transform the fields stay, and passing them the same colour keeps the
    // numbers being typed.
    if (entry && _inputs && entry->transform == _transform) return _inputs->setColor(_color);
    // An empty row shows nothing and takes no space.
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (QLayoutItem* item = column->takeAt(0)) delete item;
    // Deleting a layout item leaves its widget alive, so the fields are removed separately, once
    // control returns to the event loop.
    if (_inputs) _inputs->deleteLater();
    _transform.reset();
    if (!entry || !entry->transform) return _cache.request(_profile);
    _transform = entry->transform;
    _inputs = new CmykInputs(_container, _color, _transform, _onColor, this);
    column->addWidget(_inputs);
    column->addSpacing(10);
    _inputs->show();
}

CmykFieldsBuilder cmykFieldsBuilder(CmykProofCache& cache) {
    // The cache is captured by reference and must outlive the builder and the rows it makes.
    return [&cache](ProviderContainer& container, uint32_t color,
                    std::function<void(uint32_t)> onColor) -> CmykFieldsRow* {
        const EditorDocumentState document = container.read(editorDocumentProvider);
        if (document.colorMode != DocumentColorMode::cmyk) return nullptr;
        return new CmykRow(container, cache, cmykProfileOf(document), color, std::move(onColor));
    };
}

}  // namespace vd
