// Where a guided tour can find the floating parts of the interface: the mounted floating panels
// (covers) and the popovers and menus (areas a tour's own bubbles avoid). Each anchor is kept as
// its widget and under a key; a key appears as many times as it was added (a panel reopened
// while its old copy is still going) and leaves one occurrence at a time. The tour itself is not
// part of this application; the anchors are kept whether or not anyone reads them.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace vd {

class TourAnchorRegistry {
  public:
    static TourAnchorRegistry& instance();

    // The mounted anchors, oldest first.
    std::vector<QWidget*> covers() const { return live(_covers); }
    std::vector<QWidget*> avoids() const { return live(_avoids); }
    // Their keys, oldest first, one entry per occurrence.
    const std::vector<QString>& coverKeys() const { return _coverKeys; }
    const std::vector<QString>& avoidKeys() const { return _avoidKeys; }

    // Registers widget under key for as long as the widget lives.
    static void cover(QWidget* widget, const QString& key);
    static void avoid(QWidget* widget, const QString& key);

    void addCoverKey(const QString& key) { _coverKeys.push_back(key); }
    void addAvoidKey(const QString& key) { _avoidKeys.push_back(key); }
    // Removes the oldest occurrence of key; nothing when it is not registered.
    void removeCoverKey(const QString& key) { removeOne(_coverKeys, key); }
    void removeAvoidKey(const QString& key) { removeOne(_avoidKeys, key); }

  private:
    using Anchors = std::vector<QPointer<QWidget>>;
    using Keys = std::vector<QString>;
    static void track(QWidget* widget, const QString& key, Anchors TourAnchorRegistry::*list,
                      Keys TourAnchorRegistry::*keys);
    static std::vector<QWidget*> live(const Anchors& anchors);
    static void removeOne(Keys& keys, const QString& key);

    Anchors _covers;
    Anchors _avoids;
    Keys _coverKeys;
    Keys _avoidKeys;
};

}  // namespace vd
