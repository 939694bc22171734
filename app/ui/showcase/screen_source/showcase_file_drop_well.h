// A place that takes files dragged in from the desktop. Several receivers can lie under one drag
// (wells, the viewport, the window's project drop, a modal), and exactly one may act on a drop:
// the well claims the process-wide drop scope while a drag is over it and nobody else holds a
// claim, acts on a drop only when no other claim is held, and gives its claim back one event-loop
// turn after the drag leaves or drops, so the other receivers of the same event still see it.
#pragma once

#include "ui/widgets/modal_drop_scope.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vd {

// The paths of the dropped files whose extension is in extensions, in drop order.
std::vector<std::string> showcaseAcceptedDropPaths(const std::vector<std::string>& paths,
                                                   const std::set<std::string>& extensions);

class ShowcaseFileDropWell : public QWidget {
    Q_OBJECT
  public:
    struct Options {
        std::set<std::string> extensions;
        std::function<void(const std::vector<std::string>&)> onFiles;
        std::function<void()> onRefused;
        std::optional<size_t> maxFiles;
        bool enabled = true;
    };

    explicit ShowcaseFileDropWell(Options options, QWidget* parent = nullptr);
    // A well taking one file: the first accepted path goes to onFile. The callbacks are read when
    // a drop happens, so they may be empty.
    static ShowcaseFileDropWell* forOneFile(std::set<std::string> extensions,
                                            const std::function<void(const std::string&)>* onFile,
                                            const std::function<void()>* onRefused, QWidget* parent);
    ~ShowcaseFileDropWell() override;

    // The view inside the well; it fills the well.
    void setContent(QWidget* content);
    QWidget* content() const { return _content; }

    // Called with the new value each time hovering changes.
    void setOnHoverChanged(std::function<void(bool)> onHoverChanged) { _onHoverChanged = std::move(onHoverChanged); }
    void setEnabledForDrops(bool enabled);
    void setExtensions(std::set<std::string> extensions) { _options.extensions = std::move(extensions); }

    // A drag is held by this well and the well is enabled.
    bool hovering() const { return _hovering && _options.enabled; }
    bool holdsClaim() const { return _claim != nullptr; }

    // The four events of the platform's drop target, public so that a host can forward them.
    void dragEntered();
    void dragMoved();
    void dragLeft();
    void dropped(const std::vector<std::string>& paths);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void hold();
    void release();
    void setHovering(bool hovering);

    Options _options;
    QWidget* _content = nullptr;
    std::function<void(bool)> _onHoverChanged;
    ModalDropScope::TokenPtr _claim;
    ModalDropScope::TokenPtr _released;
    bool _hovering = false;
};

}  // namespace vd
