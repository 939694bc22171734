// A rendered before-image of each page of each open document session, for comparing the page
// with its earlier state. Keys are the session id, "|" and the page id. Canvas remaps after the
// capture are accumulated as a transform instead of rendering again. Before-images outlive a
// document reset: only `release` of their session lets them go. UI thread only.
#pragma once

#include "framework/async/task.h"
#include "framework/async/work_cancel.h"
#include "framework/notify/change_notifier.h"
#include "layers/document/editor_document_state.h"

#include <QImage>
#include <QSizeF>
#include <glm/mat4x4.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vd {

class CompareBeforeImageCache : public ChangeNotifier {
  public:
    using ImagePtr = std::shared_ptr<const QImage>;
    // Renders a page's document at its canvas size; a failure is thrown.
    using Renderer = std::function<Task<QImage>(EditorDocumentState document)>;

    static CompareBeforeImageCache& instance();

    // The default renderer flattens the document at scale 1.
    explicit CompareBeforeImageCache(Renderer renderer = {});

    static std::string keyFor(const std::string& sessionId, const std::string& pageId);

    // Renders the document and keeps it as the key's before-image, unless a newer capture or a
    // release of the session came first; a failed rendering is logged and changes nothing else.
    Task<void> capture(std::string key, EditorDocumentState document);
    // Nothing when the key is registered, even while its first capture is still rendering.
    Task<void> captureIfAbsent(std::string key, EditorDocumentState document);
    // Applies `matrix` after the key's transform; nothing for a key never captured.
    void remap(const std::string& key, const glm::dmat4& matrix);
    // remap for every key of the session, telling the listeners once.
    void remapSession(const std::string& sessionId, const glm::dmat4& matrix);
    // Forgets every key of the session, stopping the renderings still on their way (a page of a
    // closed document is never compared); a session whose id merely begins with this one keeps its own.
    void release(const std::string& sessionId);

    bool isRegistered(const std::string& key) const { return _generations.contains(key); }
    ImagePtr image(const std::string& key) const;
    // Identity when no remap followed the capture.
    glm::dmat4 transform(const std::string& key) const;
    std::optional<QSizeF> canvasSize(const std::string& key) const;

  private:
    Renderer _render;
    std::map<std::string, ImagePtr> _images;
    std::map<std::string, glm::dmat4> _transforms;
    std::map<std::string, QSizeF> _sizes;
    std::map<std::string, uint64_t> _generations;
    // The rendering on its way for each key: a newer capture or the release stops it.
    std::map<std::string, WorkCancelToken> _renderings;
};

}  // namespace vd
