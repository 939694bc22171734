// The layer that floats above a window's content: tooltips, notices, dialogs, menus and
// popovers are widgets inserted here. Entries are children of the target widget kept above its
// own children in a fixed order of layers; an entry covers only its own rectangle, so what lies
// around it keeps receiving the pointer. Installed once per window on its central widget.
#pragma once

#include "framework/lifetime/subscription.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QMouseEvent;

namespace vd {

// Back to front. Routes (modal dialogs) and popups (menus, popovers, floating panels) share one
// band in the order they were opened, so a dialog stands above every panel open before it and a
// menu opened from the dialog above the dialog; notices and tooltips float above that band.
enum class OverlayLayer { routes, popups, notices, tooltips };

class OverlayHost : public QObject {
    Q_OBJECT
  public:
    // The host over target, made on first call and owned by target.
    static OverlayHost* install(QWidget* target);
    // The host of widget's window, or nullptr when none was installed.
    static OverlayHost* of(const QWidget* widget);

    QWidget* target() const { return _target; }

    // Makes entry a child of the target in layer (above earlier entries of the same layer) and
    // shows it; the host does not own the entry beyond Qt parenting.
    void insert(QWidget* entry, OverlayLayer layer);
    void remove(QWidget* entry);
    // Re-applies the stacking order, after the target gained children of its own.
    void restack();

    // Calls onOutside for every press of a mouse button outside all region widgets (anywhere in
    // the application). The press still reaches its receiver: it is seen, not consumed.
    [[nodiscard]] static Subscription watchOutsidePresses(std::vector<QPointer<QWidget>> region,
                                                          std::function<void(QMouseEvent&)> onOutside);

  signals:
    // The target was resized; full-size entries follow it.
    void resized(QSize size);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit OverlayHost(QWidget* target);

    struct Entry {
        QPointer<QWidget> widget;
        OverlayLayer layer;
    };
    QWidget* _target;
    std::vector<Entry> _entries;
};

}  // namespace vd
