/*
 * Holds two pairs of lists, widgets and their keys, in one shared registry. cover and avoid both
 * go through track, which appends to the pair chosen by member pointers and ties the removal to
 * the widget's destroyed signal.
 */
#include "ui/widgets/tour_anchor_registry.h"

#include <algorithm>

namespace vd {

TourAnchorRegistry& TourAnchorRegistry::instance() {
    static TourAnchorRegistry registry;
    return registry;
}

void TourAnchorRegistry::cover(QWidget* widget, const QString& key) {
    track(widget, key, &TourAnchorRegistry::_covers, &TourAnchorRegistry::_coverKeys);
}

void TourAnchorRegistry::avoid(QWidget* widget, const QString& key) {
    track(widget, key, &TourAnchorRegistry::_avoids, &TourAnchorRegistry::_avoidKeys);
}

void TourAnchorRegistry::track(QWidget* widget, const QString& key, Anchors TourAnchorRegistry::*list,
                               Keys TourAnchorRegistry::*keys) {
    (instance().*list).emplace_back(widget);
    (instance().*keys).push_back(key);
    // The anchor and one occurrence of its key leave when the widget goes.
    QObject::connect(widget, &QObject::destroyed, [list, keys, key](QObject* gone) {
        Anchors& current = instance().*list;
        // Qt clears QPointers before it emits destroyed, so the null test already matches the
        // dying widget.
        std::erase_if(current, [gone](const QPointer<QWidget>& anchor) {
            return anchor.isNull() || static_cast<QObject*>(anchor.data()) == gone;
        });
        removeOne(instance().*keys, key);
    });
}

std::vector<QWidget*> TourAnchorRegistry::live(const Anchors& anchors) {
    std::vector<QWidget*> widgets;
    for (const QPointer<QWidget>& anchor : anchors)
        if (anchor) widgets.push_back(anchor.data());
    return widgets;
}

void TourAnchorRegistry::removeOne(Keys& keys, const QString& key) {
    // Duplicate keys are legal, so just the first match goes: removing a from a, b, a leaves b, a.
    const auto found = std::ranges::find(keys, key);
    if (found != keys.end()) keys.erase(found);
}

}  // namespace vd
