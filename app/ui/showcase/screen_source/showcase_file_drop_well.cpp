#include "ui/showcase/screen_source/showcase_file_drop_well.h"

#include "services/showcase/media/showcase_screen_media.h"
#include "ui/file_panels/sandboxed_file_picker.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace vd {

std::vector<std::string> showcaseAcceptedDropPaths(const std::vector<std::string>& paths,
                                                   const std::set<std::string>& extensions) {
    std::vector<std::string> accepted;
    for (const std::string& path : paths)
        if (extensions.count(showcaseExtensionOf(path))) accepted.push_back(path);
    return accepted;
}

ShowcaseFileDropWell::ShowcaseFileDropWell(Options options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)) {
    setAcceptDrops(true);
}

ShowcaseFileDropWell* ShowcaseFileDropWell::forOneFile(std::set<std::string> extensions,
                                                       const std::function<void(const std::string&)>* onFile,
                                                       const std::function<void()>* onRefused, QWidget* parent) {
    Options options{.extensions = std::move(extensions),
                    .onFiles =
                        [onFile](const std::vector<std::string>& paths) {
                            if (!paths.empty() && *onFile) (*onFile)(paths.front());
                        },
                    .onRefused =
                        [onRefused] {
                            if (*onRefused) (*onRefused)();
                        },
                    .maxFiles = 1,
                    .enabled = true};
    return new ShowcaseFileDropWell(std::move(options), parent);
}

ShowcaseFileDropWell::~ShowcaseFileDropWell() {
    if (_claim) ModalDropScope::release(_claim);
    if (_released) ModalDropScope::release(_released);
}

void ShowcaseFileDropWell::setContent(QWidget* content) {
    _content = content;
    if (!content) return;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void ShowcaseFileDropWell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (_content) _content->setGeometry(rect());
}

void ShowcaseFileDropWell::setEnabledForDrops(bool enabled) {
    if (_options.enabled == enabled) return;
    const bool before = hovering();
    _options.enabled = enabled;
    if (before != hovering() && _onHoverChanged) _onHoverChanged(hovering());
}

void ShowcaseFileDropWell::setHovering(bool hovering) {
    const bool before = this->hovering();
    _hovering = hovering;
    if (before != this->hovering() && _onHoverChanged) _onHoverChanged(this->hovering());
}

void ShowcaseFileDropWell::hold() {
    if (!_claim) _claim = ModalDropScope::claim();
    if (!_hovering) setHovering(true);
}

void ShowcaseFileDropWell::release() {
    if (!_claim) return;
    _released = _claim;
    _claim = nullptr;
    // Removed one turn later, so that the other receivers of this same event still see the claim.
    QPointer<ShowcaseFileDropWell> self(this);
    ModalDropScope::TokenPtr token = _released;
    QTimer::singleShot(0, [self, token] {
        ModalDropScope::release(token);
        if (self && self->_released == token) self->_released = nullptr;
    });
}

void ShowcaseFileDropWell::dragEntered() {
    if (!ModalDropScope::isClaimedExcept(_claim)) hold();
}

void ShowcaseFileDropWell::dragMoved() {
    dragEntered();
}

void ShowcaseFileDropWell::dragLeft() {
    release();
    if (_hovering) setHovering(false);
}

void ShowcaseFileDropWell::dropped(const std::vector<std::string>& paths) {
    const ModalDropScope::TokenPtr token = _claim ? _claim : _released;
    const bool blocked = !token || ModalDropScope::isClaimedExcept(token);
    release();
    _released = nullptr;
    if (_hovering) setHovering(false);
    if (blocked || !_options.enabled) return;

    std::vector<std::string> accepted = showcaseAcceptedDropPaths(paths, _options.extensions);
    if (!accepted.empty()) {
        if (_options.maxFiles && accepted.size() > *_options.maxFiles) accepted.resize(*_options.maxFiles);
        QPointer<ShowcaseFileDropWell> self(this);
        const std::vector<std::string> usable = SandboxedFilePicker::bookmarkDroppedPaths(accepted);
        if (self && !usable.empty() && _options.onFiles) _options.onFiles(usable);
        return;
    }
    if (!paths.empty() && _options.onRefused) _options.onRefused();
}

namespace {
std::vector<std::string> localPaths(const QMimeData* mime) {
    std::vector<std::string> paths;
    if (!mime) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    return paths;
}
}  // namespace

void ShowcaseFileDropWell::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData() || !event->mimeData()->hasUrls()) return event->ignore();
    event->acceptProposedAction();
    dragEntered();
}

void ShowcaseFileDropWell::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
    dragMoved();
}

void ShowcaseFileDropWell::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
    dragLeft();
}

void ShowcaseFileDropWell::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    dropped(localPaths(event->mimeData()));
}

}  // namespace vd
