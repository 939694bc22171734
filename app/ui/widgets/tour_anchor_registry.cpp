#include "ui/widgets/tour_anchor_registry.h"

#include <algorithm>

namespace vd {

TourAnchorRegistry& TourAnchorRegistry::instance() {
    static TourAnchorRegistry registry;
    return registry;
}

void TourAnchorRegistry::cover(QWidget* widget) {
    track(widget, &TourAnchorRegistry::_covers);
}

void TourAnchorRegistry::avoid(QWidget* widget) {
    track(widget, &TourAnchorRegistry::_avoids);
}

void TourAnchorRegistry::track(QWidget* widget, Anchors TourAnchorRegistry::*list) {
    Anchors& anchors = instance().*list;
    anchors.emplace_back(widget);
    // The key leaves the list when its widget goes.
    QObject::connect(widget, &QObject::destroyed, [list](QObject* gone) {
        Anchors& current = instance().*list;
        std::erase_if(current, [gone](const QPointer<QWidget>& anchor) {
            return anchor.isNull() || static_cast<QObject*>(anchor.data()) == gone;
        });
    });
}

std::vector<QWidget*> TourAnchorRegistry::live(const Anchors& anchors) {
    std::vector<QWidget*> widgets;
    for (const QPointer<QWidget>& anchor : anchors)
        if (anchor) widgets.push_back(anchor.data());
    return widgets;
}

}  // namespace vd
