#include "services/export/appicon/appicon_playback.h"

#include "services/export/appicon/appicon_export_service.h"
#include "engine/image/animated/animated_export_frames.h"

namespace vd {

AppIconPlayback::AppIconPlayback(EditorDocumentState document, int sizePx, AppIconVariant variant)
    : _document(std::move(document)), _sizePx(sizePx), _variant(variant) {}

bool AppIconPlayback::moves(const EditorDocumentState& document) {
    return AnimatedExportFrames::anyPlaying(document.layers);
}

Task<std::optional<QImage>> AppIconPlayback::iconAt(int64_t tMs) {
    const auto at = static_cast<double>(tMs);
    if (!_frames) {
        Task<std::shared_ptr<AnimatedExportFrames>> preparing = AnimatedExportFrames::prepare(_document.layers, at);
        _frames = co_await std::move(preparing);
    } else {
        Task<bool> stepping = _frames->seekTo(at);
        if (!co_await std::move(stepping)) co_return std::nullopt;
    }
    const AppIconExportService service;
    Task<QImage> rendering = service.renderComposite(_document, _sizePx, _variant, AppIconMoment{at, _frames});
    QImage icon = co_await std::move(rendering);
    co_return icon;
}

}  // namespace vd
