// The mode-switch reveal cascade of a screen. A screen that animates its change of mode puts a
// cascade on the widget that bounds it (the anchor); each member inside fades and moves by
// what the cascade says for its vertical place in the anchor. At rest, and where no cascade
// encloses it, a member paints exactly as it would on its own.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace vd {

class ModeCascade : public QObject {
    Q_OBJECT
  public:
    struct Presentation {
        double opacity = 1.0;
        double dy = 0.0;

        bool atRest() const { return opacity >= 1.0 && dy == 0.0; }
        bool operator==(const Presentation&) const = default;
    };

    // Becomes the cascade of anchor's subtree; the anchor owns it.
    explicit ModeCascade(QWidget* anchor);
    // The nearest cascade enclosing item, or none.
    static ModeCascade* of(const QWidget* item);
    QWidget* anchor() const { return _anchor; }
    // Where item's top lies in the anchor: 0 at the anchor's top, 1 at its bottom.
    double placeOf(const QWidget* item) const;
    // What item shows now; a screen's cascade overrides this while it plays.
    virtual Presentation presentationOf(const QWidget* item) const;

  signals:
    // Emitted on each frame of a cascade, and when it comes to rest.
    void changed();

  private:
    QPointer<QWidget> _anchor;
};

// Makes item a member of the cascade that encloses it (found again whenever it moves to another
// parent). The member's whole box, children included, is faded and moved while the cascade plays;
// onPresentation hears each change, for what the member draws outside its box (its shadow).
void joinModeCascade(QWidget* item, std::function<void(const ModeCascade::Presentation&)> onPresentation = nullptr);

}  // namespace vd
